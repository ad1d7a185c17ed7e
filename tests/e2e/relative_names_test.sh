#!/usr/bin/env bash
# Relative names on the command line and in the environment mean what they meant in the directory the run
# started in, also where the run reads or writes them after it has gone elsewhere (a scan's walk ends in
# the parent of the scanned directory, -m appends from inside the directory it made, the go script and the
# stack file follow the change into the chosen directory), and where a tree shows them: +S words, a
# relative home, -n and +n words.
source "$(dirname "$0")/lib.sh"
scanned_tree

# Every file below $T with its checksum, but the run's own output and the files named.
files_but() {
  local skip=() name
  for name in "$@"; do skip+=(! -path "./${name#"$T"/}"); done
  (cd "$T" && find . \( -path ./go -o -path ./out -o -path ./err \) -prune -o -type f "${skip[@]}" -print0 |
    LC_ALL=C sort -z | xargs -0 md5sum)
}

# --- +S: the relative file lands in the scanned directory, as the absolute word puts it there -------------
w=$T/w
mkdir -p "$w/parent/child/x/y" "$w/parent/child/z" "$w/a/b/c/d"
# Run in | word | the directory it names
plus_s_rows=(
  "$w/parent/child|.|$w/parent/child"
  "$w/parent/child|..|$w/parent"
  "$w|a/b|$w/a/b"
  "$w/a/b/c|../../b/|$w/a/b"
)
for row in "${plus_s_rows[@]}"; do
  IFS='|' read -r run_in word scanned <<<"$row"
  name="+S $word in ${run_in#"$T"/}"
  find "$T" -name rtdata.zib -delete
  RUN_IN=$T run_direct +S "$scanned"
  reference=$(cat "$scanned/rtdata.zib"; echo .)
  check "$name: the absolute word's file" "$(echo; cd "$scanned" && find . -mindepth 1 -type d | sed 's|^\./||' |
    LC_ALL=C sort)" "$(head -n 1 "$scanned/rtdata.zib"; tail -n +2 "$scanned/rtdata.zib" | LC_ALL=C sort)"
  rm "$scanned/rtdata.zib"
  # Whatever the faulty commit could replace holds a file of its own.
  while read -r dir; do
    [ "$dir" = "$scanned" ] || printf 'sentinel\n' >"$dir/rtdata.zib"
  done < <(find "$T" -type d)
  before=$(files_but "$scanned/rtdata.zib")
  RUN_IN=$run_in run_direct +S "$word"
  check "$name: status" 0 "$STATUS"
  check "$name: stderr" "" "$ERR"
  check "$name: idle go script" "$idle" "$GO"
  check_file "$name: the file, byte for byte" "$scanned/rtdata.zib" "${reference%.}"
  check "$name: no other file touched" "$before" "$(files_but "$scanned/rtdata.zib")"
done
find "$T" -name rtdata.zib -delete

# --- A relative home: first run, a run without a rescan, -m, -a, -l and the stack -----------------------
# Variable | value | the run's directory below the row's own base | the home it names below the base
home_rows=(
  "ZIBHOME|cfg/zib|start|start/cfg/zib"
  "ZIBHOME|.|start|start"
  "HOME|../sib/h|start|sib/h"
  "HOME|./cfg//zib/|start|start/cfg/zib"
)
# rel_run ARGS...: the program with the row's home ($variable set to $value), run in $run_in.
rel_run() {
  if [ "$variable" = ZIBHOME ]; then
    ZIBHOME=$value RUN_IN=$run_in run_direct "$@"
  else
    HOME=$value RUN_IN=$run_in run_direct "$@"
  fi
}
i=0
for row in "${home_rows[@]}"; do
  IFS='|' read -r variable value run_in home <<<"$row"
  i=$((i + 1))
  base=$T/home-rows/$i
  run_in=$base/$run_in
  home=$base/$home
  name="$variable=$value"
  mkdir -p "$run_in" "$home/music/rock" "$home/music/jazz"
  sentinels=()
  while read -r dir; do
    case $dir/ in "$home"/*) continue ;; esac
    printf 'sentinel\n' >"$dir/treedata.zib"
    sentinels+=("$dir/treedata.zib")
  done < <(find "$base" -type d)

  rel_run rock
  check_run "$name, first run" 0 "Zib: Please wait. Scanning disk. Building treedata-file from $home
-> $home/music/rock
" ""
  check "$name, first run: go script" "cd $home/music/rock
" "$GO"
  check "$name, first run: the home's tree-data file" "$(lines "$home" "$home/music" "$home/music/jazz" \
    "$home/music/rock")" "$(LC_ALL=C sort "$home/treedata.zib")"
  rel_run jazz
  check_run "$name, second run: no rescan" 0 "-> $home/music/jazz
" ""
  rel_run -m newdir
  check_run "$name, -m" 0 "Zib: $run_in/newdir added to file $home/treedata.zib
" ""
  check "$name, -m: the record" "$run_in/newdir" "$(tail -n 1 "$home/treedata.zib")"
  rel_run -a
  check_run "$name, -a" 0 "Zib: $run_in added to file $home/treedata.zib
" ""
  check "$name, -a: the record" "$run_in" "$(tail -n 1 "$home/treedata.zib")"
  rel_run -l w
  check_run "$name, -l" 0 "Zib: $run_in added to aliasfile $home/alias.zib
" ""
  check_file "$name, -l: the alias file" "$home/alias.zib" "w $run_in
"
  rel_run w
  check_run "$name, the alias" 0 "-> $run_in
" ""
  check_file "$name: the stack" "$home/stack.zib" "2 2
$home/music/rock
$home/music/jazz
$run_in
"
  rel_run -
  check "$name, a step back on the stack" "cd $home/music/jazz
" "$GO"
  for sentinel in "${sentinels[@]}"; do check_file "$name: $sentinel" "$sentinel" "sentinel
"; done
  check "$name: the data files are the home's" "$(lines "$home/alias.zib" "$home/stack.zib" \
    "$home/treedata.zib" "${sentinels[@]}" | LC_ALL=C sort)" \
    "$(find "$base" \( -name '*.zib' -o -name zib.go \) | LC_ALL=C sort)"
done

# --- -gd with a relative -n or +n: the tree names the directory the word names ------------------------
g=$T/g
mkdir -p "$g/home" "$g/start/rel/rdir/a/x" "$g/start/rel/rdir/b/x"
: >"$g/home/treedata.zib"
printf '\na\na/x\nb\nb/x\n' >"$g/start/rel/rdir/rtdata.zib"
chain=${g#/}/start/rel/rdir
top=" / --- ${chain//\// --- }"
pad=$(printf '%*s' $((${#top} + 2)) '')
tree_of_rdir="$(lines "$top -+- a --- x " "$pad\`- b --- x ")
"
# Run in | option | word
gd_rows=(
  "$g/start/rel|-n|rdir"
  "$g/start/rel|+n|rdir"
  "$g/start|-n|rel/rdir/rtdata.zib"
  "$g/start/rel/rdir/a|+n|../../rdir/"
  "$g/start/rel/rdir|-n|."
)
for row in "${gd_rows[@]}"; do
  IFS='|' read -r run_in option word <<<"$row"
  name="-gd $option $word in ${run_in#"$g"/}"
  ZIBHOME=$g/home RUN_IN=$run_in run_direct -gd "$option" "$word"
  check_run "$name" 0 "$tree_of_rdir" ""
  check "$name: idle go script" "$idle" "$GO"
done

finish
