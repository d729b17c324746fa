#!/bin/bash
# A simulated learner (learner.py) takes the course through piped dorva
# course, day after day with the clock frozen each day: the course reaches
# the last character with the learner strong on nearly all of them; a learner
# who misses the newest character 30 % of the time is never given the next
# one; characters the learner confuses are sent side by side more often than
# chance would put them there; a day's first lesson reviews.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

if [ -n "$ON_WINE" ]; then
  # Hundreds of starts: under wine each costs most of a second. The Windows
  # build's lessons are tested by cli.course.
  skip "course_learner" "hundreds of lessons under wine"
  finish
  exit
fi
printf 'pcm.!default { type null }\n' >"$SCRATCH/alsa.conf"
export ALSA_CONFIG_PATH="$SCRATCH/alsa.conf"
learner() { python3 "$CLI_DIR/learner.py" "$1" "$DORVA" --folder "$SCRATCH/$2" "${@:3}" >"$SCRATCH/$2.jsonl"; }

# The whole course: the last character is added, and when it is, at most
# three characters are still missed more than 10 % of the time (the usual
# whole-lesson gate leaves about seventeen: bench/course_outcome).
learner drive even --model even --seed 3 --until-last --max-lessons 600
check "even learner reaches the last character" "yes" \
  "$(python3 -c '
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
end = [l for l in lines if "last_added" in l]
print("yes" if end and len(end[0]["weak"]) <= 3 else "no: %s" % lines[-1])' "$SCRATCH/even.jsonl")"
check "no lesson ends in trouble" "" "$(grep -v '"status": [01]' "$SCRATCH/even.jsonl" | grep -v last_added)"
# A day's first lesson says it reviews; a later one that day does not.
check "first lessons of a day review" "yes" \
  "$(python3 -c '
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if "\"lesson\"" in l]
first = [l["review"] for l in lines[2:] if l["first_of_day"]]
later = [l["review"] for l in lines[2:] if not l["first_of_day"]]
print("yes" if first and all(first) and not any(later) else "no")' "$SCRATCH/even.jsonl")"

# The newest character missed 30 % of the time: 50 lessons, none adds one.
learner drive held --seed 5 --newest-miss 0.30 --max-lessons 50
check "30 % on the newest is held back" "50 0" \
  "$(grep -c '"lesson"' "$SCRATCH/held.jsonl") $(grep -c '"decision": "add"' "$SCRATCH/held.jsonl")"

# A learner who writes E for I: once the course has sent both, I and E stand
# side by side in the lessons' groups more often than their shares would put
# them there by chance.
learner drive confused --model confusions --seed 7 --max-lessons 110
check "confused pairs sent together" "yes" \
  "$(python3 -c '
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if "\"lesson\"" in l]
lessons = [l for l in lines if l["learned"] >= 13]
together = expected = 0.0
for lesson in lessons:
    text = "".join(lesson["groups"])
    share = {c: text.count(c) / len(text) for c in "IE"}
    for group in lesson["groups"]:
        for a, b in zip(group, group[1:]):
            together += {a, b} == {"I", "E"}
            expected += 2 * share["I"] * share["E"]
print("yes" if lessons and together > 1.5 * expected else "no: %d against %.1f" % (together, expected))
' "$SCRATCH/confused.jsonl")"
finish
