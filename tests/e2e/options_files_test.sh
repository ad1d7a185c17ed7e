#!/usr/bin/env bash
# The options that act on the data files, end to end: scans (-s -S +S -A -E), appends (-a -aa -b -e -ee),
# making and removing directories (-m -M -r -rmtree), exclusions (-x -xf) and the tree-data files of a
# request (-f +f -n +n -u +u). An action without a name changes nothing and leaves the idle go script.
source "$(dirname "$0")/lib.sh"
make_tree

# check_idle NAME: the last direct run was an action without a name.
check_idle() {
  check "$1: status" 0 "$STATUS"
  check "$1: idle go script" "$idle" "$GO"
}

# An action without a name on a first run: the default tree-data file is built after it, then the run ends
# with the idle go script.
run_direct +S "$H/projects"
check "+S on a first run: stdout" "Zib: Please wait. Scanning disk. Building treedata-file from $H/projects
Zib: Please wait. Scanning disk. Building treedata-file from $H
" "$OUT"
check_idle "+S on a first run"
check "+S on a first run: default file" 12 "$(wc -l <"$H/treedata.zib")"
rm "$H/projects/rtdata.zib"

run_direct -s
check "-s: stdout" "Zib: Please wait. Scanning disk. Building treedata-file from $H
" "$OUT"
check_idle "-s"
check "-s: lines" 12 "$(wc -l <"$H/treedata.zib")"

# -a, -aa: the current directory (and its ancestors but the root) at the end of the tree-data file.
RUN_IN=$H/music/rock run_direct -a
check "-a: stdout" "Zib: $H/music/rock added to file $H/treedata.zib
" "$OUT"
check_idle "-a"
check "-a: last line" "$H/music/rock" "$(tail -n 1 "$H/treedata.zib")"
ancestors=()
p=$H/music/rock
while [ -n "$p" ]; do ancestors+=("$p"); p=${p%/*}; done
RUN_IN=$H/music/rock run_direct -aa
check "-aa: appended" "$(lines "${ancestors[@]}")" "$(tail -n ${#ancestors[@]} "$H/treedata.zib")"
check "-aa: messages" "${#ancestors[@]}" "$(grep -c "added to file $H/treedata.zib" <<<"$OUT")"

# -e, -ee: the extra file, matched after the default one.
mkdir "$H/late"
RUN_IN=$H/late run_direct -e
check_file "-e: extra file" "$H/extra.zib" "$H/late
"
check_idle "-e"
cd "$H"
run late
check_run "match from the extra file" 0 "-> $H/late
" ""
RUN_IN=$H/late run_direct -ee
check "-ee: extra file" "$(lines "$H/late" "$H/late" "${ancestors[@]:2}")" "$(cat "$H/extra.zib")"

# -b (and -B): the current directory is banned, with everything below it.
for option in -B -b; do
  rm -f "$H/ban.zib"
  RUN_IN=$H/music run_direct $option
  check "$option: stdout" "Zib: $H/music added to file $H/ban.zib
" "$OUT"
  check_file "$option: ban file" "$H/ban.zib" "$H/music
"
  check_idle "$option"
done
cd "$H"
run rock
check_run "banned" 0 "" "$(no_match rock)
"
rm "$H/ban.zib"

# -m, -M make a directory and record it; -r removes an empty one and its record.
run_direct -m "$H/made"
check "-m: stdout" "Zib: $H/made added to file $H/treedata.zib
" "$OUT"
check_idle "-m"
check "-m: made" yes "$([ -d "$H/made" ] && echo yes)"
run_direct -M "$H/made2"
check "-M: stdout" "Zib: $H/made2 added to file $H/extra.zib
" "$OUT"
run_direct -r "$H/made"
check "-r: stdout" "Zib: Removed directory $H/made
" "$OUT"
check "-r: record gone" 0 "$(grep -c "^$H/made\$" "$H/treedata.zib")"
check "-r: removed" gone "$([ -e "$H/made" ] || echo gone)"

# -rmtree asks first: "n" keeps everything, "y" removes the tree and its records.
mkdir -p "$H/old/a/b"
touch "$H/old/a/file"
printf '%s\n' "$H/old" "$H/old/a" "$H/old/a/b" >>"$H/treedata.zib"
INPUT=$'n\n' run_direct -rmtree "$H/old"
check "-rmtree n: stdout" "Zib: Recursively remove $H/old  Are you sure? y/n :" "$OUT"
check "-rmtree n: kept" yes "$([ -d "$H/old/a/b" ] && echo yes)"
INPUT=$'y\n' run_direct -rmtree "$H/old"
check "-rmtree y: removed" gone "$([ -e "$H/old" ] || echo gone)"
check "-rmtree y: records gone" 0 "$(grep -c "^$H/old" "$H/treedata.zib")"
check_idle "-rmtree"

# -rmtree never offers to remove the root, whatever word leads there, and the run goes on with the next
# word. Run as an unprivileged user and answered "n", so that a fault has nothing to remove.
chmod 755 "$T"
mkdir -m 777 "$T/nobody" "$T/nobody/victim"
printf '%s\n' "$T/nobody/victim" >"$T/nobody/treedata.zib"
chmod 666 "$T/nobody/treedata.zib"
root_words=(
  "/|$H" "|$H" "/.|$H" "//|$H" "/..|$H" "/tmp/..|$H" "$T/../..|$H"
  # relative words, from the directory where they lead to the root
  "..|/tmp" ".|/" "./|/"
)
for row in "${root_words[@]}"; do
  word=${row%|*}
  from=${row##*|}
  out=$(cd "$from" && printf 'n\n' | HOME=$T/nobody setpriv --reuid=65534 --regid=65534 --clear-groups \
    "$ZIB" -G "$T/nobody" -rmtree "$word" -rmtree "$T/nobody/victim" 2>"$T/err")
  check "-rmtree '$word' from $from: only the next word is asked about" \
    "Zib: Recursively remove $T/nobody/victim  Are you sure? y/n :" "$out"
  check_file "-rmtree '$word' from $from: stderr" "$T/err" "Zib: error: refusing to remove the root directory $word
"
done
check "-rmtree of the root: the next word answered n is kept" yes "$([ -d "$T/nobody/victim" ] && echo yes)"

# The rewrite after -r and -rmtree carries a line holding a NUL over whole, byte for byte (the program never
# writes one, a damaged file may hold one): cut at the NUL, a long line that every reader passes over
# would become a shorter one naming a directory.
nul_lines() {
  printf '/long%s\0%s\n/s\0t\n' "$(printf 'x%.0s' {1..600})" "$(printf 'y%.0s' {1..600})"
}
nul_lines >"$T/nul_lines"
cp "$H/treedata.zib" "$T/saved"
mkdir -p "$H/gone" "$H/gone2/a"
{ nul_lines; printf '%s\n' "$H/gone"; } >"$H/treedata.zib"
run_direct -r "$H/gone"
check "-r: the lines holding a NUL are whole" "" "$(cmp "$T/nul_lines" "$H/treedata.zib" 2>&1)"
{ nul_lines; printf '%s\n' "$H/gone2" "$H/gone2/a"; } >"$H/treedata.zib"
INPUT=$'y\n' run_direct -rmtree "$H/gone2"
check "-rmtree: the lines holding a NUL are whole" "" "$(cmp "$T/nul_lines" "$H/treedata.zib" 2>&1)"
mv "$T/saved" "$H/treedata.zib"

# -S scans below a path only; -A appends another scan; -x before a scan leaves a path out.
run_direct -S "$H/work"
check "-S: lines" "$(lines "$H/work" "$H/work/src" "$H/work/srcold")" "$(sort "$H/treedata.zib")"
run_direct -x "$H/music/jazz" -A "$H/music"
check "-x -A: lines" "$(lines "$H/music" "$H/music/rock" "$H/work" "$H/work/src" "$H/work/srcold")" \
  "$(sort "$H/treedata.zib")"
printf '%s\n' "$H/projects/src" "$H/docs/*" >"$T/exclusions"
run_direct -xf "$T/exclusions" -s
check "-xf -s: lines" "$(lines "$H" "$H/docs" "$H/late" "$H/made2" "$H/music" "$H/music/jazz" \
  "$H/music/rock" "$H/projects" "$H/work" "$H/work/src" "$H/work/srcold")" "$(sort "$H/treedata.zib")"
run_direct -s -x "$H/work"
check "-x after a scan does not reach it" 14 "$(wc -l <"$H/treedata.zib")"
run_direct -E "$H/docs"
check "-E: extra file" "$(lines "$H/docs" "$H/docs/my docs")" "$(tail -n 2 "$H/extra.zib")"

# +S writes a relative tree-data file in the scanned directory; -n and +n match it with its directory in
# front; the default tree-data file stays as it was.
cp "$H/treedata.zib" "$T/before"
run_direct +S "$H/projects"
check_file "+S: relative file" "$H/projects/rtdata.zib" "
src
src/lib
"
check "+S: default file unchanged" "$(cat "$T/before")" "$(cat "$H/treedata.zib")"
cd "$H"
run -n "$H/projects" lib
check_run "-n" 0 "-> $H/projects/src/lib
" ""
cd "$H"
run -n "$H/projects" rock
check_run "-n leaves the default file out" 0 "" "$(no_match rock)
"
run -od +n "$H/projects/rtdata.zib" 'r*'
check_run "+n names the file itself" 0 "$H/music/rock
" ""
# In the tree of all files (-gd without a name) the relative lines stand below their directory; a home
# without an extra file keeps the tree to them.
mkdir "$T/fresh"
ZIBHOME=$T/fresh run -gd -n "$H/projects"
check "-gd -n: one branch" 1 "$(printf '%s' "$OUT" | wc -l)"
check "-gd -n: the relative lines below their directory" 1 "$(grep -c ' home --- projects --- src --- lib *$' <<<"$OUT")"
check "-gd -n: where" "$H" "$WHERE"
run -od +n "$H/projects/rtdata.zib" 'r*'
check_run "+n names the file itself" 0 "$H/music/rock
" ""

# -f uses only the named file (and the extra file); +f adds one to the default file.
mkdir -p "$T/elsewhere/rock"
printf '%s\n' "$T/elsewhere/rock" >"$T/other.zib"
run -od -f "$T/other.zib" rock
check_run "-f" 0 "$T/elsewhere/rock
" ""
run -od +f "$T/other.zib" rock
check_run "+f" 0 "$T/elsewhere/rock
$H/music/rock
" ""
run -od -f "$T/missing.zib" rock
check_run "-f with a missing file" 0 "" "Zib: error: Permission denied to open file $T/missing.zib
"

# -u and +u: another user's tree-data file below ZIBUSERSHOME.
mkdir -p "$T/users/bob" "$T/bobs/rock"
printf '%s\n' "$T/bobs/rock" >"$T/users/bob/treedata.zib"
ZIBUSERSHOME=$T/users run -od -u bob rock
check_run "-u" 0 "$T/bobs/rock
" ""
ZIBUSERSHOME=$T/users run -od +u bob rock
check_run "+u" 0 "$T/bobs/rock
$H/music/rock
" ""
ZIBUSERSHOME=/$(printf 'u%.0s' {1..1020}) run -u bob rock
check_run "-u too long" 1 "" "Zib: error: Value of environment variable ZIBUSERSHOME is too long.
"

# A data file that opens but cannot be read (here a directory in its place) is treated as one that cannot
# be opened: the ban and the extra file pass over it in silence, as over a missing one; every other
# tree-data file and the exclusion file of -xf are reported.
U=$T/unread
mkdir -p "$U/home/target" "$U/home/ban.zib" "$U/home/extra.zib" "$U/other/treedata.zib" "$U/dirfile" \
  "$U/users/bob/treedata.zib" "$U/rel/rtdata.zib"
printf '%s\n' "$U/home/target" >"$U/home/treedata.zib"
export ZIBUSERSHOME=$U/users
unreadable() {
  printf 'Zib: error: reading file %s failed: Is a directory\n' "$1"
}
RUN_IN=$U ZIBHOME=$U/home run_direct -od target
check_run "a directory at ban.zib and at extra.zib: matching" 0 "$U/home/target
" ""
RUN_IN=$U ZIBHOME=$U/home run_direct -gd
check "a directory at ban.zib and at extra.zib: the tree, stderr" "" "$ERR"
check "a directory at ban.zib and at extra.zib: the tree holds the target" 1 "$(grep -c ' --- target $' <<<"$OUT")"
RUN_IN=$U ZIBHOME=$U/other run_direct -od target
check_run "a directory at the default tree-data file" 0 "" "$(unreadable "$U/other/treedata.zib")
"
for option in -f +f; do
  RUN_IN=$U ZIBHOME=$U/home run_direct -od $option "$U/dirfile" target
  check "a directory at the file of $option" "$(unreadable "$U/dirfile")
" "$ERR"
done
for option in -u +u; do
  RUN_IN=$U ZIBHOME=$U/home run_direct -od $option bob target
  check "a directory at the file of $option" "$(unreadable "$U/users/bob/treedata.zib")
" "$ERR"
done
for option in -n +n; do
  RUN_IN=$U ZIBHOME=$U/home run_direct -od $option "$U/rel" target
  check "a directory at the file of $option" "$(unreadable "$U/rel/rtdata.zib")
" "$ERR"
done
RUN_IN=$U ZIBHOME=$U/home run_direct -xf "$U/dirfile" -od target
check_run "a directory at the file of -xf" 0 "$U/home/target
" "$(unreadable "$U/dirfile")
"
unset ZIBUSERSHOME

# A data file that cannot grow (a file size limit, its signal ignored, stands for a full disk): every
# option that appends a line reports the failure, announces nothing, leaves the file as it was (the part
# of the line that fitted is taken back) and the run ends as usual. The files are filled to 5 bytes short
# of the limit; the run's own output stays far below it.
full=$T/full
mkdir -p "$full/in"
limit_kib=8
fill_short_of_limit() {
  yes "$2" | head -c $((limit_kib * 1024 - 5)) >"$1"
}
rows=(
  "treedata.zib|-a"
  "treedata.zib|-aa"
  "extra.zib|-e"
  "extra.zib|-ee"
  "ban.zib|-b"
  "alias.zib|-l w"
  "treedata.zib|-m $full/in/made"
  "extra.zib|-M $full/in/made2"
)
for row in "${rows[@]}"; do
  file=$full/${row%%|*}
  words=${row#*|}
  fill_short_of_limit "$full/treedata.zib" /nowhere
  fill_short_of_limit "$full/extra.zib" /nowhere
  fill_short_of_limit "$full/ban.zib" /nowhere
  fill_short_of_limit "$full/alias.zib" 'nowhere /nowhere'
  cp "$file" "$T/before"
  # shellcheck disable=SC2086 # the words of a row are split on purpose
  (cd "$full/in" && trap '' XFSZ && ulimit -f "$limit_kib" && ZIBHOME=$full exec "$ZIB" -GN $words) \
    >"$T/out" 2>"$T/err"
  STATUS=$?
  OUT=$(cat "$T/out")
  ERR=$(cat "$T/err")
  check_run "$words on a full disk" 0 "" "Zib: error: writing file $file failed: File too large"
  check "$words on a full disk: $file unchanged" "" "$(cmp "$T/before" "$file" 2>&1)"
done

# A scan appended to a file that fills up leaves the file as it was: no piece of a line, which would read
# back as another directory.
for row in "treedata.zib|-A" "extra.zib|-E"; do
  file=$full/${row%%|*}
  option=${row#*|}
  fill_short_of_limit "$file" /nowhere
  cp "$file" "$T/before"
  (cd "$full/in" && trap '' XFSZ && ulimit -f "$limit_kib" && ZIBHOME=$full exec "$ZIB" -GN "$option" "$full/in") \
    >"$T/out" 2>"$T/err"
  STATUS=$?
  OUT=$(cat "$T/out")
  ERR=$(cat "$T/err")
  check_run "$option on a full disk" 0 "Zib: Please wait. Scanning disk. Building treedata-file from $full/in" \
    "Zib: error: writing file $file failed: File too large"
  check "$option on a full disk: $file unchanged" "" "$(cmp "$T/before" "$file" 2>&1)"
done

# The failure is named by the write that failed, also when the walk goes on to directories it may not open
# (each such open fails with a cause of its own). An unprivileged user scans more lines than the output
# holds in memory, so that the write fails in the middle of the walk.
chmod 755 "$T"
wide=$T/wide
mkdir -m 777 "$wide" "$wide/home"
long=$(printf 'n%.0s' $(seq 120))
for i in $(seq 2100); do echo "$wide/tree/d${i}_$long/locked"; done | xargs mkdir -p
chmod 000 "$wide"/tree/d*/locked
fill_short_of_limit "$wide/home/treedata.zib" /nowhere
chmod 666 "$wide/home/treedata.zib"
cp "$wide/home/treedata.zib" "$T/before"
(cd "$wide" && trap '' XFSZ && ulimit -f "$limit_kib" && ZIBHOME=$wide/home \
  exec setpriv --reuid=65534 --regid=65534 --clear-groups "$ZIB" -GN -A "$wide/tree") >/dev/null 2>"$T/err"
check "-A past directories it may not open: the cause of the failed write" \
  "Zib: error: writing file $wide/home/treedata.zib failed: File too large" "$(cat "$T/err")"
check "-A past directories it may not open: the file unchanged" "" \
  "$(cmp "$T/before" "$wide/home/treedata.zib" 2>&1)"

finish
