#!/usr/bin/env bash
# Directory names holding control bytes: on a terminal the lines of standard output ("-> DIR", the
# numbered list of -o, the print of -od, the stack list) show them as '?', so that a name cannot recolour
# the terminal or set its title; piped, the same lines carry the exact bytes. -j's escaped word is for the
# shell and stays as it is.
source "$(dirname "$0")/lib.sh"
red=$'esc\e[31mRED'
title=$'t\e]0;TITLE\a'
make_tree
mkdir -p "$H/x/$red/deep" "$H/y/$red/deep" "$H/x/$title"
cd "$H"
run_direct -s >/dev/null

# zib_on_terminal ARGS...: the program run from the home on a pseudo-terminal (OUT as on_terminal sets it).
zib_on_terminal() {
  cd "$H" && on_terminal "$ZIB" -G "$T/go" "$@"
}

# -> DIR of a change
zib_on_terminal -c "$H/x/$red"
check "arrow on a terminal" "-> $H/x/esc?[31mRED
" "$OUT"
run_direct -c "$H/x/$red"
check_run "arrow piped" 0 "-> $H/x/$red
" ""

# the window title
zib_on_terminal "$title"
check "title on a terminal" "-> $H/x/t?]0;TITLE?
" "$OUT"

# -od and the numbered list of -o
zib_on_terminal -od deep
check "-od on a terminal" "$H/x/esc?[31mRED/deep
$H/y/esc?[31mRED/deep
" "$OUT"
run_direct -od deep
check_run "-od piped" 0 "$H/x/$red/deep
$H/y/$red/deep
" ""
zib_on_terminal -o deep
check "-o on a terminal" "1  $H/x/esc?[31mRED/deep
2  $H/y/esc?[31mRED/deep

Perfect match for 2 directories.
Please choose one (<Enter> to abort): " "$OUT"

# the stack of = with -od
zib_on_terminal -od =
check "stack on a terminal" "$H/x/esc?[31mRED
$H/x/esc?[31mRED
$H/x/t?]0;TITLE? *
" "$OUT"

# -j prints the escaped word, control bytes in bash's $'\ooo' form, terminal or not
zib_on_terminal -j -c "$H/x/$red"
check "-j on a terminal" "$H/x/esc\$'\\033'\\[31mRED
" "$OUT"

finish
