#!/bin/bash
# The exam mode end to end: the practice file for each kind of digit-group
# count, byte for byte against the reference model and slot by slot against
# the placement rules, and the counts on the closing summary.
CLI_DIR=$(cd "$(dirname "$0")" && pwd)
source "$CLI_DIR/../lib.sh"
source "$CLI_DIR/common.bash"

# The model must still give the published figures before it is trusted.
if model selfcheck >/dev/null; then pass; else fail "the reference model misses its fixed figures"; fi


# answer | expected pattern of the 48 slots ("" = not fixed, see rule) | rule
# | letter count | digit count on the summary
cases=(
  "0|||40|8"
  "8|||40|8"
  "2|||46|2"
  "26|$(rep D 25)$(rep L 23)||22|26"
  "48|$(rep D 47)L||0|48"
  "49|$(rep D 48)||-1|49"
  "100|$(rep D 48)||-52|100"
  "-3|$(rep _ 48)||51|-3"
  "-32768|$(rep D 48)||-32720|-32768"
  "1|||47|1"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r n pattern _ letters digits <<<"$entry"
  in_fresh_dir "exam_$n"
  printf '\n\n%s\n' "$n" | frozen "$NOON" >stream
  check_status "N=$n" 0 $?
  model exam "$n" "$NOON" >expected
  check_same "N=$n file" expected ESAME
  got=$(slot_pattern ESAME)
  check "N=$n slot count" 48 "${#got}"
  if [ -n "$pattern" ]; then check "N=$n slots" "$pattern" "$got"; fi
  case "$n" in
    0 | 8)
      # K = 6: at least one and at most eight digit groups, the rest letters.
      d=$(count_of D "$got")
      if [ "$d" -ge 1 ] && [ "$d" -le 8 ] && [ "$(count_of L "$got")" -eq $((48 - d)) ]; then pass
      else fail "N=$n: $d digit groups in $got"; fi ;;
    2)
      # K = 48: at most one drawn and one forced digit group.
      d=$(count_of D "$got")
      if [ "$d" -le 2 ] && [ "$(count_of L "$got")" -eq $((48 - d)) ]; then pass
      else fail "N=2: $d digit groups in $got"; fi ;;
    1)
      # No division: 47 letter groups, then the forced digit group in the
      # last slot unless that slot drew R = 0 (then a letter group).
      check "N=1 first 47 slots" "$(rep L 47)" "${got:0:47}"
      if [[ "${got:47}" =~ ^[DL]$ ]]; then pass; else fail "N=1 last slot: ${got:47}"; fi
      if grep -q -a "Divisione per zero" stream; then fail "N=1 reported a division by zero"; else pass; fi ;;
    -3)
      check "N=-3 size" 77 "$(wc -c <ESAME)" ;;
  esac
  # The whole dialogue after the menu, and the summary's counts from N.
  { printf '\r\n\r\n%s\r\n\r\n\r\n%s%s\r\n' "$FILE_PROMPT" "$NUMBER_PROMPT" "$n"
    exam_summary "$letters" "$digits" ESAME; } >expected_stream
  after_menu stream >got_stream
  check_same "N=$n stream" expected_stream got_stream
done

# At N=1 the last slot's group: at noon the model says which one it is, and
# dorva agreed above; make sure the case that gives a digit group is reached
# at some clock reading, so the forced group is really shown.
forced_seen=no
for at in 12:00:00 12:00:01 09:30:00 17:45:12.335 00:00:00 23:59:59.995; do
  last=$(model exam 1 "$at" | tail -c 20 | tr -d '\r\n ' | tail -c 5)
  if [[ "$last" =~ ^[0-9]{5}$ ]]; then forced_seen="$at"; break; fi
done
if [ "$forced_seen" != no ]; then
  in_fresh_dir exam_forced
  printf '\n\n1\n' | frozen "$forced_seen" >stream
  model exam 1 "$forced_seen" >expected
  check_same "N=1 at $forced_seen (forced digit group)" expected ESAME
  check "N=1 at $forced_seen slots" "$(rep L 47)D" "$(slot_pattern ESAME)"
else
  fail "no clock reading tried gives N=1 its forced digit group"
fi

# Other frozen clock readings, with hundredths (5 ms more than the reading).
for at in 00:00:00 04:33:03.995 09:06:08.005 12:34:56.785 18:12:16.505 23:59:59.995; do
  for n in 0 5 13; do
    in_fresh_dir "exam_${at}_$n"
    printf '\n\n%s\n' "$n" | frozen "$at" >/dev/null
    model exam "$n" "$at" >expected
    check_same "N=$n at $at" expected ESAME
  done
done

finish
