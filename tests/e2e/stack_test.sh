#!/usr/bin/env bash
# The directory stack end to end: every change pushes the directory reached; -, -N, +, +N and = move on the
# ring, write the stack file and a go script for the entry reached, and the calling bash lands there.
source "$(dirname "$0")/lib.sh"
d1=$H/d1
d2=$H/d2
d3=$H/d3
mkdir -p "$d1" "$d2" "$d3" "$H/empty"
: >"$H/treedata.zib"
for d in "$d1" "$d2" "$d3"; do run -c "$d"; done
check_file "three pushes" "$H/stack.zib" "2 2
$d1
$d2
$d3
"

# move WORDS EXPECTED-DIR HEADER: one stack move from wherever the last one left the shell.
move() {
  run $1
  check_run "zib $1" 0 "-> $2
" ""
  check "zib $1: where" "$2" "$WHERE"
  check "zib $1: stack header" "$3" "$(head -n 1 "$H/stack.zib")"
}
move - "$d2" "2 1"
move - "$d1" "2 0"
move - "$d3" "2 2"
move + "$d1" "2 0"
move -5 "$d2" "2 1"
move +3 "$d2" "2 1"
move -0 "$d2" "2 1"
move +1 "$d3" "2 2"
move "- -" "$d1" "2 0"
check_file "moves keep the entries" "$H/stack.zib" "2 0
$d1
$d2
$d3
"

# = with -o: the ring in order, the current entry marked, the typed number chooses; -od only prints; an
# empty answer writes the single empty line.
cd "$H"
INPUT=$'3\n' run -o =
check_run "-o =" 0 " 1 $d1 *
 2 $d2
 3 $d3

Please choose one (<Enter> to abort): -> $d3
" ""
check "-o =: where" "$d3" "$WHERE"
check "-o =: header" "2 2" "$(head -n 1 "$H/stack.zib")"
cd "$H"
run -od =x
check_run "-od =x" 0 "$d1
$d2
$d3 *
" ""
check "-od =: where" "$H" "$WHERE"
run_direct -o =
check "= aborted: go script" "$idle" "$GO"

# -j with a stack move prints the entry instead of the arrow line.
cd "$H"
run -j -
check_run "-j -" 0 "$d2
" ""

# The 11th push wraps to slot 0 and replaces the oldest entry.
for i in 1 2 3 4 5 6 7; do mkdir -p "$H/e$i"; run -c "$H/e$i"; done
check "ten entries" "9 9" "$(head -n 1 "$H/stack.zib")"
run -c "$H/empty"
check "11th push: header" "0 0" "$(head -n 1 "$H/stack.zib")"
check "11th push: slot 0" "$H/empty" "$(sed -n 2p "$H/stack.zib")"
check "11th push: still ten" 11 "$(wc -l <"$H/stack.zib")"

# -z before the stack is read: -z 0 reads and writes nothing, so "-" finds an empty stack and the request
# without a name goes home; -z after a stack move is ignored.
cp "$H/stack.zib" "$T/stack.before"
cd "$d1"
run -z 0 -
check_run "-z 0 -" 0 "-> $H
" ""
check "-z 0: stack file untouched" "$(cat "$T/stack.before")" "$(cat "$H/stack.zib")"
run -z 2 -
check_run "-z 2 -" 0 "-> $d2
" ""
check "-z 2: two entries written" 3 "$(wc -l <"$H/stack.zib")"

# A missing stack file: "-" chooses nothing and the run goes home; a header without two numbers is
# reported, and the next change writes a sound file.
rm "$H/stack.zib"
cd "$d1"
run -
check_run "- without a stack file" 0 "-> $H
" ""
check_file "the change home pushed it" "$H/stack.zib" "0 0
$H
"
printf 'x\n%s\n' "$d1" >"$H/stack.zib"
cd "$d1"
run -
check_run "- on a bad stack file" 0 "-> $H
" "Zib: Error parsing stack
"
check_file "bad stack file rewritten" "$H/stack.zib" "0 0
$H
"

# While the ring has free slots a push replaces no entry: not after a smaller ring was written with -z,
# nor after a hand-made header whose slot is not the last entry.
rm "$H/stack.zib"
for i in 1 2 3 4 5 6 7 8 9 10; do mkdir -p "$H/s/$i"; done
for i in 1 2 3 4 5 6 7 8; do run -q -c "$H/s/$i"; done
run -z 3 -q -c "$H/s/9"
check_file "-z 3: three slots" "$H/stack.zib" "1 1
$H/s/1
$H/s/9
$H/s/3
"
run -q -c "$H/s/10"
check_file "ten slots again: s/3 kept" "$H/stack.zib" "3 3
$H/s/1
$H/s/9
$H/s/3
$H/s/10
"
for header in "0 0" "1 -3" "99999999999 2"; do
  printf '%s\n%s\n%s\n%s\n' "$header" "$H/s/1" "$H/s/2" "$H/s/3" >"$H/stack.zib"
  run -q -c "$H/s/10"
  check_file "push after the header $header" "$H/stack.zib" "3 3
$H/s/1
$H/s/2
$H/s/3
$H/s/10
"
done

finish
