#!/usr/bin/env bash
# The road of one request, through the bash function: first-run scan, one perfect match, several matches
# chosen with a typed number, wild matches, no match, an existing directory no file holds, -c, -od, -q, -j,
# and a change that fails.
source "$(dirname "$0")/lib.sh"
make_tree
cd "$H"

# -c on a first run: nothing is scanned or matched, the directory reached is pushed.
run -c "$H/music/rock"
check_run "-c" 0 "-> $H/music/rock
" ""
check "-c: where" "$H/music/rock" "$WHERE"
check_file "-c: no tree-data file" "$H/treedata.zib" missing
check_file "-c: stack" "$H/stack.zib" "0 0
$H/music/rock
"

# The first request scans the home directory, then takes its one perfect match.
cd "$H"
run lib
check_run "first run" 0 "Zib: Please wait. Scanning disk. Building treedata-file from $H
-> $H/projects/src/lib
" ""
check "first run: where" "$H/projects/src/lib" "$WHERE"
check "first run: tree-data file" "$(lines "$H" "$H/docs" "$H/docs/my docs" "$H/music" "$H/music/jazz" \
  "$H/music/rock" "$H/projects" "$H/projects/src" "$H/projects/src/lib" "$H/work" "$H/work/src" \
  "$H/work/srcold")" "$(sort "$H/treedata.zib")"
check_file "first run: stack" "$H/stack.zib" "1 1
$H/music/rock
$H/projects/src/lib
"

# Several perfect matches: the numbered list on standard output, the typed number chooses (also without a
# line end); wild matches are ignored while a perfect one exists.
for answer in $'2\n' 2; do
  cd "$H"
  INPUT=$answer run -o src
  check_run "-o src, typed $answer" 0 "1  $H/projects/src
2  $H/work/src

Perfect match for 2 directories.
Please choose one (<Enter> to abort): -> $H/work/src
" ""
  check "-o src: where" "$H/work/src" "$WHERE"
done

# An empty answer and a number out of range choose nothing.
for answer in "" $'3\n' $'0\n' $'x\n'; do
  cd "$H"
  INPUT=$answer run -o src
  check "-o src, answer [$answer]: status" 0 "$STATUS"
  check "-o src, answer [$answer]: stderr" "" "$ERR"
  check "-o src, answer [$answer]: where" "$H" "$WHERE"
done

# Wild matches: one is taken at once, several are offered.
cd "$H"
run srco
check_run "one wild match" 0 "-> $H/work/srcold
" ""
check "one wild match: where" "$H/work/srcold" "$WHERE"
cd "$H"
INPUT=$'3\n' run -o sr
check_run "wild matches" 0 "1  $H/projects/src
2  $H/work/src
3  $H/work/srcold

Wild match for 3 directories.
Please choose one (<Enter> to abort): -> $H/work/srcold
" ""

# A pattern with wildcards gives wild matches only; quoted, it reaches the program unexpanded.
cd "$H"
run 'm*c'
check_run "pattern m*c" 0 "-> $H/music
" ""
run '*y d*'
check_run "pattern with a blank" 0 "-> $H/docs/my docs
" ""
check "pattern with a blank: where" "$H/docs/my docs" "$WHERE"

# No match: the message, no change.
cd "$H"
run nothing
check_run "no match" 0 "" "$(no_match nothing)
"
check "no match: where" "$H" "$WHERE"

# A directory that no tree-data file holds, named by its path.
mkdir -p "$T/outside/xyz"
run "$T/outside/xyz"
check_run "existing directory" 0 "-> $T/outside/xyz
" ""
check "existing directory: where" "$T/outside/xyz" "$WHERE"
cd "$T/outside/xyz"
run ../xyz
check_run "relative existing directory" 0 "-> ../xyz
" ""
check "relative existing directory: where" "$T/outside/xyz" "$WHERE"

# No name: the home directory.
run
check_run "no name" 0 "-> $H
" ""
check "no name: where" "$H" "$WHERE"

# -od prints and changes nothing; -q keeps quiet.
cd "$H"
run -od lib
check_run "-od one match" 0 "$H/projects/src/lib
" ""
check "-od: where" "$H" "$WHERE"
run -od src
check_run "-od several" 0 "$H/projects/src
$H/work/src
" ""
run -od nothing
check_run "-od no match" 0 "" ""
run -q lib
check_run "-q" 0 "" ""
check "-q: where" "$H/projects/src/lib" "$WHERE"

# -j: the next match after the current directory, in sorted order, printed escaped.
cd "$H"
for expected in "$H/projects/src" "$H/work/src" "$H/projects/src"; do
  run -j src
  check_run "-j src" 0 "$expected
" ""
  check "-j src: where" "$expected" "$WHERE"
done
# A single match is taken as it is, wherever the shell stands.
for start in "$H" "$H/projects/src/lib"; do
  cd "$start"
  run -j lib
  check_run "-j lib from $start" 0 "$H/projects/src/lib
" ""
  check "-j lib from $start: where" "$H/projects/src/lib" "$WHERE"
done

# An alias naming a directory the scan found too (also with a trailing slash) is listed once, and -j -w
# steps on to the next directory rather than staying where it is.
printf 'src %s\nsrc %s/\n' "$H/work/src" "$H/work/src" >"$H/alias.zib"
cd "$H"
run -od -w src
check_run "-od -w src with an alias" 0 "$(lines "$H/projects/src" "$H/work/src" "$H/work/srcold")
" ""
cd "$H/projects/src"
for expected in "$H/work/src" "$H/work/srcold" "$H/projects/src"; do
  run -j -w src
  check_run "-j -w src with an alias" 0 "$expected
" ""
  check "-j -w src with an alias: where" "$expected" "$WHERE"
done
rm "$H/alias.zib"

# -c with -od prints the name and changes nothing; with -j the escaped directory stands in for the arrow line.
cd "$H"
run -c -od "$H/docs/my docs"
check_run "-c -od" 0 "$H/docs/my docs
" ""
check "-c -od: where" "$H" "$WHERE"
run -c -j "$H/docs/my docs"
check_run "-c -j" 0 "$H/docs/my\\ docs
" ""
check "-c -j: where" "$H/docs/my docs" "$WHERE"
read -r last _ <"$H/stack.zib"
check "-c -j: pushed" "$H/docs/my docs" "$(sed -n "$((last + 2))p" "$H/stack.zib")"

# A change that fails because the directory is gone drops it and its subtree from the tree-data file; -k
# keeps them.
cd "$H"
printf '%s\n' "$H/gone" "$H/gone/sub" "$H/goner" >>"$H/treedata.zib"
run -k gone
check_run "-k gone" 0 "" "Zib: Cannot change to $H/gone
"
check "-k gone: records kept" 3 "$(grep -c "^$H/gone" "$H/treedata.zib")"
run gone
check_run "gone" 0 "" "Zib: Cannot change to $H/gone
"
check "gone: records dropped" "$H/goner" "$(grep "^$H/gone" "$H/treedata.zib")"
check "gone: where" "$H" "$WHERE"

# A directory that only cannot be entered keeps its records.
chmod 755 "$T"
mkdir -m 777 "$T/shared"
mkdir -m 700 "$T/shared/locked"
printf '%s\n' "$T/shared/locked" >"$T/shared/treedata.zib"
chmod 666 "$T/shared/treedata.zib"
out=$(cd "$T/shared" && ZIBHOME=$T/shared setpriv --reuid=65534 --regid=65534 --clear-groups \
  "$ZIB" -G "$T/shared" locked 2>&1)
check "locked: message" "Zib: Cannot change to $T/shared/locked" "$out"
check_file "locked: records kept" "$T/shared/treedata.zib" "$T/shared/locked
"
check_file "locked: idle go script" "$T/shared/zib.go" "
"

finish
