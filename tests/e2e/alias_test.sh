#!/usr/bin/env bash
# Aliases end to end: -l writes one, a pattern equal to the word (less one leading '/') finds it with case,
# -w makes it a wild match, and words that could not be read back are refused.
source "$(dirname "$0")/lib.sh"
scanned_tree
mkdir -p "$T/far/away"

RUN_IN=$T/far/away run_direct -l fa
check "-l: stdout" "Zib: $T/far/away added to aliasfile $H/alias.zib
" "$OUT"
check "-l: idle go script" "$idle" "$GO"
check_file "-l: alias file" "$H/alias.zib" "fa $T/far/away
"
# Words after the alias word are not looked at.
RUN_IN=$H/music run_direct -l mu jazz
check "-l ends the run" "Zib: $H/music added to aliasfile $H/alias.zib
" "$OUT"
check "-l ends the run: idle go script" "$idle" "$GO"

cd "$H"
run fa
check_run "alias" 0 "-> $T/far/away
" ""
check "alias: where" "$T/far/away" "$WHERE"
cd "$H"
run /fa
check_run "alias with a leading /" 0 "-> $T/far/away
" ""
cd "$H"
run FA
check_run "alias words keep their case" 0 "" "$(no_match FA)
"
# The alias joins the perfect matches; with -w the wild ones.
run -od -w fa
check_run "-w alias" 0 "$T/far/away
" ""
RUN_IN=$H/work run_direct -l src
run -od src
check_run "alias among perfect matches, once" 0 "$H/projects/src
$H/work
$H/work/src
" ""
RUN_IN=$H/work/src run_direct -l src
run -od src
check_run "alias already a perfect match" 0 "$H/projects/src
$H/work
$H/work/src
" ""

# Refused: a word with white space, an empty word, a word longer than 255 characters, a current directory
# holding a line break. Nothing is written, the idle go script is.
cp "$H/alias.zib" "$T/aliases"
for word in "two words" $'tab\there' ""; do
  run_direct -l "$word"
  check "-l [$word]: stderr" "Zib: error: An alias must be one word without white space: \"$word\"
" "$ERR"
  check "-l [$word]: idle go script" "$idle" "$GO"
done
run_direct -l "$(printf 'w%.0s' {1..256})"
check "-l with 256 characters" "Zib: error: An alias must not be longer than 255 characters.
" "$ERR"
run_direct -l "$(printf 'w%.0s' {1..255})"
check "-l with 255 characters" "" "$ERR"
head -n -1 "$H/alias.zib" >"$T/alias.tmp" && mv "$T/alias.tmp" "$H/alias.zib"
mkdir "$T/line"$'\n'"break"
RUN_IN=$T/line$'\n'break run_direct -l nl
check "-l in a directory with a line break" "Zib: error: $T/line
break holds a line break and cannot be stored in a file.
" "$ERR"
check "refusals wrote nothing" "$(cat "$T/aliases")" "$(cat "$H/alias.zib")"

finish
