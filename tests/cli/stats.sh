#!/bin/bash
# dorva stats: with no history it says so and how to start one; a history
# with a damaged line still loads, the line skipped with a note and left in
# the file; the characters ranked weakest first; --json read back whole;
# a later dorva's lines read, a long history read whole, and a history that
# cannot be read said so with status 2.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

export XDG_DATA_HOME="$SCRATCH/data"
HISTORY=$(history_file "$XDG_DATA_HOME")
if [ -n "$ON_WINE" ]; then
  skip "dorva stats" "the history of dorva.exe is in the prefix's APPDATA, which cli/check.sh tests"
  finish
  exit
fi
stats() { "${DORVA_RUN[@]}" stats "$@" >"$SCRATCH/out" 2>"$SCRATCH/err"; echo $? >"$SCRATCH/status"; }

stats
check "no history: status" 0 "$(cat "$SCRATCH/status")"
check "no history: says so" 1 "$(grep -c '^Nessuna correzione nella storia' "$SCRATCH/out")"
check "no history: how to start one" 1 "$(grep -c 'dorva check ESAME copia.txt' "$SCRATCH/out")"
check "no history: nothing made" "" "$(ls -A "$SCRATCH/data" 2>/dev/null)"

mkdir -p "$XDG_DATA_HOME/dorva"
{
  printf '2026-12-20T10:00:00\tESAME\t20\t240\t12\t10\t2\t0\tH:30:9 S:30:3 E:30:0 5:2:2\n'
  printf 'a line another program wrote\n'
  printf '2026-12-21T10:00:00\tESAME\t-\t240\t6\t6\t0\t0\tH:30:3 S:30:0 E:30:0\n'
} >"$HISTORY"
cp "$HISTORY" "$SCRATCH/before"
stats
check "damaged line: status" 0 "$(cat "$SCRATCH/status")"
check "damaged line: one note naming it" "dorva stats: line 2 of the history cannot be read; it is skipped" "$(cat "$SCRATCH/err")"
check_same "damaged line: the history left as it was" "$SCRATCH/before" "$HISTORY"
check "the marks read, the first one's date in words" 1 "$(grep -c '^Progressi: 2 correzioni dal 20 dicembre 2026$' "$SCRATCH/out")"
check "the last marks: day, month, speed, verdict" "20 dic 10:00 ESAME         20   5,0 % superata" \
  "$(grep -o '^20 dic 10:00 .* superata' "$SCRATCH/out")"
check "weakest first, 5 not ranked" "H S E" "$(sed -n '/dal più debole/,/^$/p' "$SCRATCH/out" | awk 'NF >= 3 && $1 != "I" {printf "%s%s", sep, $1; sep = " "}')"
check "the learning set" 1 "$(grep -c 'Da ripassare.*: HS$' "$SCRATCH/out")"
check "no line wider than 80 columns" "" "$(LC_ALL=C.UTF-8 python3 -c 'import sys; [print(l) for l in open(sys.argv[1], encoding="utf-8") if len(l.rstrip("\n")) > 80]' "$SCRATCH/out")"
LC_ALL=C stats
check "a locale without UTF-8: bars of #" 0 "$(grep -c '█' "$SCRATCH/out")"
check "a locale without UTF-8: # bars shown" 1 "$(grep -c '##' "$SCRATCH/out" | awk '{print ($1 > 0)}')"
stats --json
check "--json: json.tool reads it" 0 "$(python3 -m json.tool "$SCRATCH/out" >/dev/null; echo $?)"
check "--json: the learning set" "HS" "$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["learning_set"])' "$SCRATCH/out")"
stats --bogus
check "a bad argument: status" 2 "$(cat "$SCRATCH/status")"
check "no course: no course in --json" "False" \
  "$(stats --json; python3 -c 'import json,sys; print("course" in json.load(open(sys.argv[1])))' "$SCRATCH/out")"
check "no course: no course in the picture" 0 "$(stats; grep -c '^Corso' "$SCRATCH/out")"

# A course beside the history: where it stands after the marks, and in
# --json; a damaged line of the drills noted; --goal-ms marks the times over it.
COURSE="$(dirname "$HISTORY")/course.tsv"
DRILLS="$(dirname "$HISTORY")/drill.tsv"
ORDER="KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X"
{
  printf '2027-01-01T18:00:00\t1\t2\t20\t10\t150\t9\tadd\tK:75:3 M:75:6\tM>K:4\t%s\n' "$ORDER"
  printf '2027-01-02T09:00:00\t2\t3\t22\t10\t300\t20\tstay\tK:100:5 M:100:5 U:100:10\tU>K:2 M>K:1\t%s\n' "$ORDER"
} >"$COURSE"
printf '2027-01-02T10:00:00\t20\t4\t60000\tK:2:0:400,600 U:2:1:1200,1400\nnot a drill\n' >"$DRILLS"
course_stats() { TZ=UTC faketime -f '2027-01-02 12:00:00' "${DORVA_RUN[@]}" stats "$@" >"$SCRATCH/out" 2>"$SCRATCH/err"; echo $? >"$SCRATCH/status"; }
course_stats
check "a course: status" 0 "$(cat "$SCRATCH/status")"
check "a course: the drills' damaged line noted" "dorva stats: line 2 of the drills cannot be read; it is skipped" "$(grep drills "$SCRATCH/err")"
check "a course: after the marks" 1 "$(sed -n '/^Da ripassare/,$p' "$SCRATCH/out" | grep -c '^Corso: lezione 2, 3 caratteri imparati: KMU$')"
check "a course: the next" 1 "$(grep -c '^Il prossimo carattere: R$' "$SCRATCH/out")"
check "a course: the speeds" 1 "$(grep -c '^Velocità: caratteri a 22 parole al minuto, spazi a 10\.$' "$SCRATCH/out")"
check "a course: U over the goal" "  U    3/30     1300 ms *" "$(grep -E '^  U +[0-9]+/' "$SCRATCH/out")"
check "a course: the weakest pair first" 1 "$(grep -A1 '^Le coppie più deboli' "$SCRATCH/out" | grep -c '^  M preso per K: 5$')"
check "a course: no line wider than 80 columns" "" "$(LC_ALL=C.UTF-8 python3 -c 'import sys; [print(l) for l in open(sys.argv[1], encoding="utf-8") if len(l.rstrip("\n")) > 80]' "$SCRATCH/out")"
course_stats --goal-ms 1500
check "--goal-ms 1500: none over it" 0 "$(grep -c ' \*$' "$SCRATCH/out")"
course_stats --json
check "a course in --json" "3 R 1300 True 3.0,7.0" "$(python3 -c '
import json, sys
course = json.load(open(sys.argv[1]))["course"]
u = [c for c in course["characters"] if c["character"] == "U"][0]
print(len(course["learned"]), course["next"], u["median_ms"], u["over_goal"], ",".join(str(m) for m in course["minutes_per_day"][-2:]))' "$SCRATCH/out")"
course_stats --goal-ms 0
check "--goal-ms 0: refused" 2 "$(cat "$SCRATCH/status")"
rm "$COURSE" "$DRILLS"

# A line of a later dorva, with fields after the ones read here, counts.
printf '2026-12-22T10:00:00\tESAME\t15\t240\t20\t20\t0\t0\tH:30:3\t25\t24\tpass\tlesson 4\tseed 7\n' >>"$HISTORY"
stats
check "a later line: read" 1 "$(grep -c '^Progressi: 3 correzioni' "$SCRATCH/out")"
check "a later line: both speeds and its verdict" 1 "$(grep -c '^22 dic 10:00 ESAME      25/15   8,3 % superata ' "$SCRATCH/out")"

# Years of marks: all of them read, from the first one's date, with no note.
python3 - "$HISTORY" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    for n in range(36000):
        out.write(f"{2025 + n // 18000}-01-02T12:02:00\tESAME\t20\t240\t{n % 20}\t{n % 20}\t0\t0\t"
                  "A:20:1 B:40:0 C:30:2 D:10:0 E:50:1 F:20:3 G:10:0 H:30:1 I:30:2\n")
PY
stats
check "36000 marks: status" 0 "$(cat "$SCRATCH/status")"
check "36000 marks: every one counted, from the first" 1 "$(grep -c '^Progressi: 36000 correzioni dal 2 gennaio 2025$' "$SCRATCH/out")"
check "36000 marks: no note" "" "$(cat "$SCRATCH/err")"

# A history that cannot be read is trouble, said so, never "no history yet".
rm "$HISTORY"
mkdir "$HISTORY"
stats
check "a folder in its place: status" 2 "$(cat "$SCRATCH/status")"
check "a folder in its place: says so" "dorva stats: the history '$HISTORY' cannot be read: it is a folder, not a file" \
  "$(cat "$SCRATCH/err")"
check "a folder in its place: nothing on standard output" "" "$(cat "$SCRATCH/out")"
rmdir "$HISTORY"
if [ "$(id -u)" = 0 ]; then
  skip "a history without read permission" "root reads it all the same"
else
  printf '2026-12-20T10:00:00\tESAME\t20\t240\t12\t10\t2\t0\tH:30:9\n' >"$HISTORY"
  chmod 000 "$HISTORY"
  stats
  check "no read permission: status" 2 "$(cat "$SCRATCH/status")"
  check "no read permission: says so" 1 "$(grep -c "cannot be read: Permission denied" "$SCRATCH/err")"
  chmod 600 "$HISTORY"
fi
finish
