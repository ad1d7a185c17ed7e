#!/usr/bin/env bash
# Times `zib -od NAME` on a tree-data file of 1,000,000 deep paths (about 120 MB) against
# `grep -i -F NAME` on the same file, alternately, and prints the median times and their ratios.
#
#   bench/match.sh [path/to/zib] [rounds]
#
# The file is made in a temporary directory that serves as ZIBHOME, so the default tree-data file is
# the one matched. Output goes to a file, not /dev/null, where grep would stop at the first match.
set -euo pipefail

zib=${1:-${ZIB:-$(dirname "$0")/../build/zib}}
rounds=${2:-9}
lines=${LINES_IN_FILE:-1000000}
export LC_ALL=${LC_ALL:-C.UTF-8}
name=zibbench

[ -x "$zib" ] || { echo "no zib binary at $zib" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Deep paths from a word list, some words numbered or capitalised; NAME is the last component of a
# few lines (perfect matches), part of a longer name and a middle component in a few more.
awk -v lines="$lines" -v name="$name" '
BEGIN {
  srand(42)
  n = split("src lib include docs test tests build bin share local node_modules vendor pkg internal cmd " \
            "assets images css js api core util utils common config scripts tools android ios app main java " \
            "com org net example module modules plugin plugins resources static templates views models " \
            "controllers services handlers data cache tmp logs backup archive release debug x86_64 linux " \
            "python3 site-packages dist-packages go github.com golang.org kernel drivers firmware fonts", words, " ")
  split("/home/alice /home/bob /srv/www /usr/share /opt", roots, " ")
  for (i = 0; i < lines; i++) {
    path = roots[int(rand() * 5) + 1]
    depth = 7 + int(rand() * 12)
    for (d = 0; d < depth; d++) {
      w = words[int(rand() * n) + 1]
      r = rand()
      if (r < 0.3) w = w "-" int(rand() * 1000)
      else if (r < 0.4) w = toupper(substr(w, 1, 1)) substr(w, 2) "_v" int(rand() * 50)
      path = path "/" w
    }
    if (i % 200000 == 17) path = path "/" name
    else if (i % 250000 == 33) path = path "/" toupper(substr(name, 1, 1)) substr(name, 2) "/more"
    else if (i % 300000 == 51) path = path "/" name "mark"
    print path
  }
}' > "$work/treedata.zib"

size=$(wc -c < "$work/treedata.zib")
echo "file: $(wc -l < "$work/treedata.zib") lines, $((size / 1000000)) MB; LC_ALL=$LC_ALL; $rounds rounds"

# Milliseconds the command takes, its output in $work/out.
millis() {
  local start end
  start=$(date +%s%N)
  "$@" > "$work/out" 2>/dev/null || true
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

run_zib() { ZIBHOME="$work" HOME="$work" "$zib" -od "$1"; }

# A first pass of each, untimed, so that every command finds the file in the page cache.
grep -i -F "$name" "$work/treedata.zib" > "$work/out" || true
run_zib "$name" > "$work/out" || true
echo "perfect matches of $name: $(wc -l < "$work/out")"
run_zib "zibb*nch" > "$work/out" || true
echo "wild matches of zibb*nch: $(wc -l < "$work/out")"

: > "$work/grep.ms"; : > "$work/perfect.ms"; : > "$work/wild.ms"; : > "$work/star.ms"
for ((round = 0; round < rounds; round++)); do
  millis grep -i -F "$name" "$work/treedata.zib" >> "$work/grep.ms"
  millis run_zib "$name" >> "$work/perfect.ms"
  millis grep -i -F "$name" "$work/treedata.zib" >> "$work/grep.ms"
  millis run_zib "zibb*nch" >> "$work/wild.ms"
  millis grep -i -F "$name" "$work/treedata.zib" >> "$work/grep.ms"
  millis run_zib "*bench" >> "$work/star.ms"
done

grep_ms=$(median < "$work/grep.ms")
report() {
  local ms
  ms=$(median < "$work/$2.ms")
  awk -v label="$1" -v ms="$ms" -v g="$grep_ms" \
    'BEGIN { printf "%-28s %6d ms   ratio to grep %.2f\n", label, ms, (g > 0 ? ms / g : 0) }'
}
printf "%-28s %6d ms\n" "grep -i -F $name" "$grep_ms"
report "zib -od $name" perfect
report "zib -od 'zibb*nch'" wild
report "zib -od '*bench'" star
