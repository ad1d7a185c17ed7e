#!/usr/bin/env bash
# Relative names on the command line mean what they meant in the directory the run started in, also where
# the run writes them after it has gone elsewhere: a scan's walk ends in the parent of the scanned
# directory, where the relative file of +S is committed.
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

finish
