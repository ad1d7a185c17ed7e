#!/usr/bin/env bash
# The options that set flags or end the run, end to end: -i/+i, -w, -GN, -G, -d, -K, -g with one match,
# -gd without a name, -V/--version, -L, the usage text, option words read by their first two characters,
# and words too long for a path.
source "$(dirname "$0")/lib.sh"
scanned_tree "$H/projects/Lib"

# Case: ignored by default, regarded after +i, ignored again after a later -i.
run -od LIB
check_run "case ignored" 0 "$H/projects/Lib
$H/projects/src/lib
" ""
run +i LIB
check_run "+i" 0 "" "$(no_match LIB)
"
run -od +i Lib
check_run "+i Lib" 0 "$H/projects/Lib
" ""
run -od +i -i LIB
check "+i -i" 2 "$(printf '%s' "$OUT" | wc -l)"

# -w: wild matches only, also where a perfect one exists.
run -od -w rock
check_run "-w" 0 "$H/music/rock
" ""
run -od src
check_run "perfect only" 0 "$H/projects/src
$H/work/src
" ""
run -od -w src
check_run "-w src" 0 "$H/projects/src
$H/work/src
$H/work/srcold
" ""

# The go script: written by a change (without BASH in the environment, one cd line), none with -GN, the
# last -G wins, and its directory is made when missing.
run_direct jazz
check "go script" "cd $H/music/jazz
" "$GO"
run_direct -GN jazz
check "-GN: no go script" none "$GO"
check "-GN: still changes and pushes" "$H/music/jazz" "$(tail -n 1 "$H/stack.zib")"
run_direct -G "$T/go2" rock
check "-G twice: stderr" "Zib: creating directory $T/go2
" "$ERR"
check_file "-G twice: the last one" "$T/go2/zib.go" "cd $H/music/rock
"
check "-G twice: not the first" none "$GO"
# A relative -G directory, or a relative home, names the go script and the stack file from where the run
# started, not from the directory it changed into.
mkdir -p "$T/start/rel" "$T/start/h/proj"
(cd "$T/start" && "$ZIB" -G . -q rock && "$ZIB" -G rel -q jazz)
check_file "-G .: in the start directory" "$T/start/zib.go" "cd $H/music/rock
"
check_file "-G rel: in the start directory" "$T/start/rel/zib.go" "cd $H/music/jazz
"
check "-G relative: nothing in the directories reached" "" "$(find "$H/music" -name zib.go)"
(cd "$T/start" && ZIBHOME=h "$ZIB" -G "$T/go4" -q proj >/dev/null 2>&1)
check_file "relative home: stack file" "$T/start/h/stack.zib" "0 0
$T/start/h/proj
"
check_file "relative home: go script" "$T/go4/zib.go" "cd $T/start/h/proj
"
(cd "$H" && BASH=/bin/bash "$ZIB" -G "$T/go3" -q rock 2>/dev/null)
check_file "BASH set: first line" "$T/go3/zib.go" "#!/bin/bash
cd $H/music/rock
"

# -d takes its word and changes nothing on Linux; -K alone changes nothing in the choice; -g with one match
# changes without a tree; -N only numbers the full screen.
for options in "-d x" "-K" "-g" "-N" "-c"; do
  cd "$H"
  # shellcheck disable=SC2086
  run $options jazz
  check_run "$options jazz" 0 "-> $H/music/jazz
" ""
  check "$options jazz: where" "$H/music/jazz" "$WHERE"
done

# -gd without a name prints the tree of all tree-data files and changes nothing.
cd "$H"
run -gd
check "-gd: status" 0 "$STATUS"
check "-gd: stderr" "" "$ERR"
check "-gd: where" "$H" "$WHERE"
check "-gd: the tree names every leaf" "Lib docs jazz lib rock src srcold" \
  "$(grep -o -w -E 'Lib|docs|jazz|lib|rock|src|srcold' <<<"$OUT" | sort -u | tr '\n' ' ' | sed 's/ $//')"

# -V and --version print the version report, -L the licence; each writes the idle go script and ends the
# run, so a name after them is not looked at.
for word in -V --version -L; do
  run_direct "$word" jazz
  check "$word: status" 0 "$STATUS"
  check "$word: idle go script" "$idle" "$GO"
  check "$word: banner" 1 "$(head -n 1 <<<"$OUT" | grep -c -E '^zib [0-9]+\.[0-9]+\.[0-9]+ \(.+\) - Ombrel$')"
done
ZIBLOCALEDIR=$T/locale//here/ run_direct -V
check "-V: catalogue line" "LOCALEDIR=$T/locale/here" "$(grep '^LOCALEDIR=' <<<"$OUT")"
run_direct -version jazz
check "-version is -v" "-> $H/music/jazz
" "$OUT"
run_direct -L
check "-L: second line" "Chdir for Dos and Unix." "$(sed -n 2p <<<"$OUT")"

# The usage text: -h, --help, -t, any unknown option, a word of two dashes; the same text every time.
run_direct -h
usage=$OUT
check "-h: idle go script" "$idle" "$GO"
check "-h: options text" 49 "$(sed -n '/^options:$/,/^  =/p' <<<"$usage" | wc -l)"
check "-h: first line" 1 "$(head -n 1 <<<"$usage" | grep -c -E '^zib  [0-9.]+  \(.+\) - Ombrel$')"
for word in --help -t -y -Q -- --helpme -% -é; do
  run_direct "$word" jazz
  check_run "usage for $word" 0 "$usage" ""
  check "usage for $word: idle go script" "$idle" "$GO"
done

# Options are read by their first two characters (a third where it counts): -lfoo is no -l, so bar is the
# name; -sfoo scans.
run_direct -lfoo jazz
check "-lfoo jazz" "-> $H/music/jazz
" "$OUT"
check_file "-lfoo: no alias" "$H/alias.zib" missing
run_direct -sfoo
check "-sfoo scans" "Zib: Please wait. Scanning disk. Building treedata-file from $H
" "$OUT"
# An option that takes a word gets none when the next word is an option.
run_direct -f -od jazz
check "-f -od jazz" "$H/music/jazz
" "$OUT"
# -x with a path and nothing else: no action, so the request without a name goes home.
cd "$H/music"
run -x "$H/work"
check_run "-x alone goes home" 0 "-> $H
" ""

# Words too long for a path are refused and do nothing; a name that long ends the run.
long=/$(printf 'a%.0s' {1..1100})
cd "$H"
run "$long"
check_run "long name" 0 "" "Zib: error: The directory name is longer than 1027 characters and is ignored.
"
check "long name: where" "$H" "$WHERE"
cp "$H/treedata.zib" "$T/before"
run_direct -S "$long"
check "long -S" "Zib: error: The argument of -S is longer than 1027 characters and is ignored.
" "$ERR"
check "long -S: tree-data file unchanged" "$(cat "$T/before")" "$(cat "$H/treedata.zib")"
check "long -S: idle go script" "$idle" "$GO"
run_direct -G "$long" jazz
check "long -G: stderr" "Zib: error: The argument of -G is longer than 1027 characters and is ignored.
" "$ERR"
check "long -G: the go script stays where it was" "cd $H/music/jazz
" "$GO"
run_direct +S "/$(printf 'b%.0s' {1..1020})"
check "+S whose file name would be too long" "Zib: error: The argument of +S is longer than 1027 characters and is ignored.
" "$ERR"

finish
