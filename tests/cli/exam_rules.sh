#!/bin/bash
# dorva exam with standard input piped: the Italian test's text is the
# dialogue's exam at the seed's time of day, sent at the rule's speed before
# the copy is read; the copy is marked by the rule, named on the sheet, in the
# JSON and in the history, and stats tallies it. The refusals of exam and of
# --rules.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

fresh_history
in_fresh_dir exam_rules
# The sound goes to ALSA's file plugin, which takes it as fast as it comes.
sound_into_file "$SCRATCH/exam_rules/captured.raw"
# dorva.exe's sound plays in real time under wine, and a test's minutes are
# too long to wait for there: no device, so the copy is marked at once.
if [ -n "$ON_WINE" ]; then
  printf 'pcm.!default { type hw card 99 }\n' >"$SCRATCH/alsa.conf"
fi
NOON_SEED=4320000

# The dialogue's exam at noon: the text the test sends for the noon seed.
printf '\n\n\n' | frozen "$NOON" >/dev/null
groups() { tail -c +10 ESAME | tr -d '\r'; }

# exam_of INPUT ARGS...: dorva exam ARGS with INPUT piped in.
exam_of() {
  local input=$1
  shift
  printf '%s' "$input" | "${DORVA_RUN[@]}" exam "$@" >"$SCRATCH/out" 2>"$SCRATCH/err"
  echo $? >"$SCRATCH/status"
  tr -d '\r' <"$SCRATCH/out" >"$SCRATCH/out.lf"
}

rm -f captured.raw
exam_of "$(groups)" --seed "$NOON_SEED" it
check "the exam copied right: status" 0 "$(cat "$SCRATCH/status")"
check "the exam copied right: the rule's verdict" \
  "Errori come li conta la regola 0, ammessi 12: prova SUPERATA" "$(grep '^Errori come' "$SCRATCH/out.lf")"
check "the rule named on the sheet" "Regola it, l'esame di ricezione italiano" "$(grep '^Regola' "$SCRATCH/out.lf")"
check "the sheet's heading names the test" 1 "$(grep -c '«exam it»' "$SCRATCH/out.lf")"
# Sent at the rule's 8 words a minute: the samples of dorva play's WAV of
# the same text at that speed.
if [ -z "$ON_WINE" ]; then
  "${DORVA_RUN[@]}" play --wpm 8 --wav expected.wav ESAME
  python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); sys.stdout.buffer.write(w.readframes(w.getnframes()))' expected.wav >expected.raw
  if [ -e captured.raw ] && cmp -s expected.raw captured.raw; then pass; else
    fail "exam it's sound: $(wc -c <captured.raw 2>/dev/null) bytes, not the $(wc -c <expected.raw) of play --wpm 8"
  fi
fi
check "history: the test's name, its verdict and its rule" "exam it	8	240	0	pass	it" \
  "$(tail -1 "$HISTORY" | cut -f 2,3,4,5,12,14)"

# Three errors in the first group count two; the copy passes by the rule.
first=$(groups | head -c 5)
wrong=$(printf '%s' "$first" | tr 'A-Z0-9' 'B-ZA1-90' | head -c 3)${first:3}
exam_of "$wrong$(groups | tail -c +6)" --seed "$NOON_SEED" --json it
check "three errors in a group: status" 0 "$(cat "$SCRATCH/status")"
rule=$(python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); print(d["errors"], json.dumps(d["rule"], separators=(",", ":")))' "$SCRATCH/out")
check "three errors in a group: the plain errors and the rule object" \
  '3 {"name":"it","errors":2,"passed":true,"max_errors":12,"capped_groups":[{"group":1,"errors":3}],"extra_groups":0}' "$rule"

# Seven groups missed whole count fourteen: not passed.
exam_of "$(groups | tr -s ' \n' '  ' | cut -d ' ' -f 1-41)" --seed "$NOON_SEED" --no-history it
check "seven groups missed: status" 1 "$(cat "$SCRATCH/status")"
check "seven groups missed: the rule's count" \
  "Errori come li conta la regola 14, ammessi 12: prova NON superata" "$(grep '^Errori come' "$SCRATCH/out.lf")"

# The first seven missed: each counts two, none of its characters read into
# the copy of the groups after it.
exam_of "$(groups | tr -s ' \n' '  ' | cut -d ' ' -f 8-)" --seed "$NOON_SEED" --no-history it
check "the first seven groups missed: the rule's count" \
  "Errori come li conta la regola 14, ammessi 12: prova NON superata" "$(grep '^Errori come' "$SCRATCH/out.lf")"

# check --rules marks a file by a rule too; nzart allows four errors.
printf 'THE QUICK BROWN FOX JUMPS\r\n' >plain
printf 'THX QXICK BXOWN FXX JUMPS' >four
printf 'THX QXICK BXOWN FXX JXMPS' >five
"${DORVA_RUN[@]}" check --rules nzart --no-history plain four >"$SCRATCH/out"
check "nzart, four errors: status" 0 $?
"${DORVA_RUN[@]}" check --rules NZART --json --no-history plain five >"$SCRATCH/out"
check "nzart, five errors: status" 1 $?
check "nzart, five errors: the rule object" ',"rule":{"name":"nzart","errors":5,"passed":false,"max_errors":4}}' \
  "$(tr -d '\r' <"$SCRATCH/out" | grep -o ',"rule":.*')"

# The marks by a rule on stats' line of their own.
"${DORVA_RUN[@]}" stats >"$SCRATCH/out"
check "stats: the mock tests" "Prove d'esame (superate/sostenute): it 2/2" \
  "$(tr -d '\r' <"$SCRATCH/out" | grep '^Prove')"

# The same seed, the same text; nothing is shown before the copy is read.
exam_of "" --seed 9 --json --no-history fcc13
sent1=$(python3 -c 'import json, sys; print(" ".join(g["sent"] for g in json.load(open(sys.argv[1]))["groups"]))' "$SCRATCH/out")
exam_of "" --seed 9 --json --no-history fcc13
sent2=$(python3 -c 'import json, sys; print(" ".join(g["sent"] for g in json.load(open(sys.argv[1]))["groups"]))' "$SCRATCH/out")
check "fcc13: the same seed, the same contact" "$sent1" "$sent2"
if [ "${#sent1}" -gt 250 ]; then pass; else fail "fcc13: a contact of ${#sent1} characters is no 5 minutes at 13 wpm"; fi
check "fcc13: a contact from its CQ to its <SK>" "CQ CQ CQ DE <SK>" \
  "$(printf '%s' "$sent1" | grep -oE '^CQ CQ CQ DE|<SK>' | tr '\n' ' ' | sed 's/ $//')"
# The contact copied whole is solid copy from its first group to its last.
exam_of "$sent1" --seed 9 --json --no-history fcc13
check "fcc13: copied whole: status" 0 "$(cat "$SCRATCH/status")"
check "fcc13: copied whole: one run through it all" "True" \
  "$(python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); r = d["rule"]["longest_run"]; print(r["first_group"] == 1 and r["last_group"] == len(d["groups"]))' "$SCRATCH/out")"

# args | status | the line on standard error
refusals=(
  "exam|2|dorva exam: NAME is needed: it, fcc1, fcc13, fcc20, rsgb or nzart; see 'dorva exam --help'"
  "exam fcc|2|dorva exam: there is no test 'fcc': NAME is it, fcc1, fcc13, fcc20, rsgb or nzart; see 'dorva exam --help'"
  "exam --seed 8640000 it|2|dorva exam: --seed wants a whole number from 0 to 8639999, not '8640000'; see 'dorva exam --help'"
  "exam --wpm 20 it|2|dorva exam: --wpm is not for the test 'it': it is sent at its own speed; see 'dorva exam --help'"
  "exam --wpm 31 rsgb|2|dorva exam: --wpm wants a whole number from 5 to 30 for the test 'rsgb', not '31'; see 'dorva exam --help'"
  "exam --max-errors 3 it|2|dorva exam: unknown option '--max-errors'; see 'dorva exam --help'"
  "check --rules it --max-errors 3 plain four|2|dorva check: --rules and --max-errors cannot go together: the rule sets what passes; see 'dorva check --help'"
  "copy --max-errors 3 --rules it plain|2|dorva copy: --rules and --max-errors cannot go together: the rule sets what passes; see 'dorva copy --help'"
  "check --rules us plain four|2|dorva check: --rules wants it, fcc1, fcc13, fcc20, rsgb or nzart, not 'us'; see 'dorva check --help'"
)
for entry in "${refusals[@]}"; do
  IFS='|' read -r args expected line <<<"$entry"
  # shellcheck disable=SC2086  # the arguments are words
  "${DORVA_RUN[@]}" $args </dev/null >"$SCRATCH/out" 2>"$SCRATCH/err"
  check "[$args] status" "$expected" $?
  check "[$args] line" "$line" "$(tr -d '\r' <"$SCRATCH/err")"
done
check "the refusals added no mark" 2 "$(wc -l <"$HISTORY")"

finish
