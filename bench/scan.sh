#!/usr/bin/env bash
# Disk scan against `find DIR -type d` on the same generated tree, run alternately.
#
#   bench/scan.sh [ZIB] [RUNS]
#
# ZIB is the built program (default: build/zib beside this script's project), RUNS the number of
# timed runs of each (default 7). The tree (about 200,000 directories with some files, names of
# varied length, a few with blanks and non-ASCII letters) is made in a temporary directory and
# removed at the end. Prints the median time of each and the ratio scan / find.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
zib=${1:-$here/build/zib}
runs=${2:-7}
[[ -x $zib ]] || { echo "scan.sh: no program at $zib" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zib-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree" "$work/home"

# Paths in pre-order, so that a plain mkdir finds every parent made: 20 x 10 x 10 x 10 x 10.
awk -v root="$tree" '
  BEGIN {
    srand(20261227)
    split("src lib docs build test node_modules assets Photos cache include share config", words, " ")
    split("Ünïcödé|with blank|Überschrift Ärger|日本語|two  blanks", odd, "|")
    fanout[1] = 20; fanout[2] = 10; fanout[3] = 10; fanout[4] = 10; fanout[5] = 10
    walk(root, 1)
  }
  function name(level, i,    w, n) {
    if (rand() < 0.002) return odd[1 + int(rand() * 5)] " " level "-" i
    w = words[1 + int(rand() * 12)]
    n = int(rand() * 4)
    if (n == 0) return w i
    if (n == 1) return w "-" level "-" i
    if (n == 2) return "a-rather-longer-directory-name-for-" w "-" i
    return substr("abcdefghijklmnopqrstuvwxyz", 1, 1 + int(rand() * 20)) "." i
  }
  function walk(parent, level,    i, child) {
    if (level > 5) return
    for (i = 0; i < fanout[level]; i++) {
      child = parent "/" name(level, i)
      print child
      walk(child, level + 1)
    }
  }
' >"$work/dirs"
xargs -d '\n' mkdir <"$work/dirs"
# Some files: one in every seventh directory, so the listings hold more than directories.
awk 'NR % 7 == 0 { print $0 "/file-" NR ".txt" }' "$work/dirs" | xargs -d '\n' touch
count=$(wc -l <"$work/dirs")
echo "tree: $((count + 1)) directories below $tree"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", e - s }'
}
runScan() { ZIBHOME=$work/home "$zib" -S "$tree" >/dev/null; }
runFind() { find "$tree" -type d >"$work/find.out"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One untimed run of each warms the caches alike.
runScan
runFind
scanLines=$(wc -l <"$work/home/treedata.zib")
findLines=$(wc -l <"$work/find.out")
[[ $scanLines -eq $findLines ]] || echo "warning: scan wrote $scanLines lines, find $findLines" >&2

: >"$work/scan.times"
: >"$work/find.times"
for ((i = 0; i < runs; i++)); do
  seconds runScan >>"$work/scan.times"
  seconds runFind >>"$work/find.times"
done
scanMedian=$(median <"$work/scan.times")
findMedian=$(median <"$work/find.times")
echo "scan (zib -S): median ${scanMedian} s over $runs runs"
echo "find -type d:  median ${findMedian} s over $runs runs"
awk -v s="$scanMedian" -v f="$findMedian" 'BEGIN { printf "ratio scan/find: %.3f\n", s / f }'
