#!/usr/bin/env bash
# Disk scan against `find DIR -type d` and, where it is installed, `bfs DIR -type d` (single-threaded:
# `bfs -j1` from version 3 on) on the same generated tree, run alternately.
#
#   bench/scan.sh [ZIB] [RUNS]
#
# ZIB is the built program (default: build/zib beside this script's project), RUNS the number of
# timed runs of each (default 7). The tree (about 200,000 directories with some files, names of
# varied length, a few with blanks and non-ASCII letters) is made in a temporary directory and
# removed at the end. find and bfs write their lists beside the scan's database, as the scan does,
# not to /dev/null. Prints the median time of each and the ratios scan / find and scan / bfs.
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
runFind() { find "$tree" -type d >"$work/home/find.list"; }

# bfs walks with several threads from version 3 on; -j1 keeps it to one, as the scan is.
bfs=()
if command -v bfs >/dev/null; then
  bfsMajor=$(bfs --version | awk 'NR == 1 { split($2, v, "."); print v[1] + 0 }')
  if ((bfsMajor >= 3)); then bfs=(bfs -j1); else bfs=(bfs); fi
else
  echo "bfs is not installed: only find is timed"
fi
runBfs() { "${bfs[@]}" "$tree" -type d >"$work/home/bfs.list"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The others' lists hold the start as typed, the scan's its canonical path: with the bench's own
# tree (no links on the way) both have one line per directory.
checkLines() {
  local lines
  lines=$(wc -l <"$work/home/$2")
  [[ $lines -eq $scanLines ]] || echo "warning: scan wrote $scanLines lines, $1 $lines" >&2
}

# One untimed run of each warms the caches alike.
tools=(Scan Find)
((${#bfs[@]})) && tools+=(Bfs)
for tool in "${tools[@]}"; do "run$tool"; : >"$work/$tool.times"; done
scanLines=$(wc -l <"$work/home/treedata.zib")
checkLines find find.list
((${#bfs[@]})) && checkLines bfs bfs.list

for ((i = 0; i < runs; i++)); do
  for tool in "${tools[@]}"; do seconds "run$tool" >>"$work/$tool.times"; done
done
scanMedian=$(median <"$work/Scan.times")
findMedian=$(median <"$work/Find.times")
echo "scan (zib -S): median ${scanMedian} s over $runs runs"
echo "find -type d:  median ${findMedian} s over $runs runs"
if ((${#bfs[@]})); then
  bfsMedian=$(median <"$work/Bfs.times")
  echo "${bfs[*]} -type d: median ${bfsMedian} s over $runs runs"
fi
awk -v s="$scanMedian" -v f="$findMedian" 'BEGIN { printf "ratio scan/find: %.3f\n", s / f }'
if ((${#bfs[@]})); then
  awk -v s="$scanMedian" -v b="$bfsMedian" 'BEGIN { printf "ratio scan/bfs:  %.3f\n", s / b }'
fi
