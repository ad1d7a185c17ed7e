#!/usr/bin/env bash
# Times the tree print (zib -gd) on a tree-data file of a million directories against sort(1) of the
# same file, the least any tree print must do, and reports the ratio and the peak memory of both.
# Usage: bench/tree.sh [path of zib]   (default: $ZIB, else build/zib beside this script's tree)
# Environment: BENCH_LINES (1000000), BENCH_LOCALE (C), BENCH_RUNS (3, the best run counts),
# BENCH_SHAPE (disk: a disk-like tree; wide: one directory holding every other line, the worst case of
# the child lookup).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
zib=${1:-${ZIB:-$here/build/zib}}
lines=${BENCH_LINES:-1000000}
shape=${BENCH_SHAPE:-disk}
runs=${BENCH_RUNS:-3}
export LC_ALL=${BENCH_LOCALE:-C}
[ -x "$zib" ] || { echo "no zib at $zib (give its path as the argument)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A disk-like tree in scan order: a wide top, directories of up to 30 entries near the top and up to 8
# further down, at most 12 levels, names of 3 to 12 characters drawn from a fixed seed.
awk -v target="$lines" -v shape="$shape" 'BEGIN {
  srand(20261227)
  chars = "abcdefghijklmnopqrstuvwxyz0123456789_-."
  common[0] = "src"; common[1] = "lib"; common[2] = "include"; common[3] = "test"; common[4] = "doc"
  n = 0; top = -1
  if (shape == "wide") {
    for (n = 0; n < target; n++) printf "/wide/%08x\n", int(rand() * 4294967296)
    exit
  }
  while (n < target) {
    if (top < 0) { top = 0; stack[0] = "/r" n; depth[0] = 0 }
    parent = stack[top]; d = depth[top]; top--
    count = d == 0 ? 60 : (d >= 12 ? 0 : int(rand() * (d < 3 ? 30 : 8)))
    for (i = 0; i < count && n < target; i++) {
      if (rand() < 0.15) name = common[int(rand() * 5)] i
      else {
        name = ""
        len = 3 + int(rand() * 10)
        for (j = 0; j < len; j++) name = name substr(chars, 1 + int(rand() * 39), 1)
      }
      path = parent "/" name
      print path
      n++
      top++; stack[top] = path; depth[top] = d + 1
    }
  }
}' >"$work/treedata.zib"
echo "tree-data file ($shape): $(wc -l <"$work/treedata.zib") lines, $(du -k "$work/treedata.zib" | cut -f1) KiB, locale $LC_ALL"

# measure COMMAND...: the best elapsed seconds of $runs runs and the peak resident set in KiB of that
# run, as "seconds kib" (kib "n/a" without GNU time).
measure() {
  local best="" best_kib="n/a" i out
  for ((i = 0; i < runs; i++)); do
    if [ -x /usr/bin/time ] && /usr/bin/time -f '%e %M' -o "$work/time" true 2>/dev/null; then
      /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1
      out=$(tail -n 1 "$work/time")
    else
      local TIMEFORMAT=%R
      out="$( { time "$@" >/dev/null 2>&1; } 2>&1 | tail -n 1) n/a"
    fi
    local seconds=${out% *} kib=${out#* }
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$seconds best_kib=$kib
    fi
  done
  echo "$best $best_kib"
}

read -r sort_s sort_kib < <(measure sort "$work/treedata.zib")
# GNU sort sorts in several threads; zib runs in one, so the single-threaded figure is shown as well.
serial_s=""
if sort --parallel=1 /dev/null 2>/dev/null; then
  read -r serial_s serial_kib < <(measure sort --parallel=1 "$work/treedata.zib")
fi
read -r zib_s zib_kib < <(measure env ZIBHOME="$work" "$zib" -gd -GN)

# The print must hold one line per leaf; a quick sanity check that the run did the work.
leaves=$(env ZIBHOME="$work" "$zib" -gd -GN | wc -l)
echo "zib -gd printed $leaves lines"
printf 'sort:    %6.2f s  peak %s KiB\n' "$sort_s" "$sort_kib"
[ -z "$serial_s" ] || printf 'sort --parallel=1: %6.2f s  peak %s KiB\n' "$serial_s" "$serial_kib"
printf 'zib -gd: %6.2f s  peak %s KiB\n' "$zib_s" "$zib_kib"
awk -v z="$zib_s" -v s="$sort_s" 'BEGIN { if (s > 0) printf "ratio zib/sort: %.2f (target <= 3)\n", z / s }'
[ -z "$serial_s" ] ||
  awk -v z="$zib_s" -v s="$serial_s" 'BEGIN { if (s > 0) printf "ratio zib/sort --parallel=1: %.2f\n", z / s }'
