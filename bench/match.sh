#!/usr/bin/env bash
# Times `zib -od NAME` on a tree-data file of 1,000,000 deep paths (about 120 MB) against
# `grep -i -F NAME` on the same file, alternately, and prints the median times and their ratios.
#
#   bench/match.sh [path/to/zib] [rounds] [path/to/other/zib]
#
# With a second program (say, one built from the code before a change) each of its runs follows the
# same run of the first, and its medians and the first's ratio to them are printed too.
#
# The file is made in a temporary directory that serves as ZIBHOME, so the default tree-data file is
# the one matched. Output goes to a file, not /dev/null, where grep would stop at the first match.
set -euo pipefail

zib=${1:-${ZIB:-$(dirname "$0")/../build/zib}}
rounds=${2:-9}
other=${3:-}
lines=${LINES_IN_FILE:-1000000}
export LC_ALL=${LC_ALL:-C.UTF-8}
name=zibbench

[ -x "$zib" ] || { echo "no zib binary at $zib" >&2; exit 2; }
[ -z "$other" ] || [ -x "$other" ] || { echo "no zib binary at $other" >&2; exit 2; }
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
run_other() { ZIBHOME="$work" HOME="$work" "$other" -od "$1"; }

# A first pass of each, untimed, so that every command finds the file in the page cache.
grep -i -F "$name" "$work/treedata.zib" > "$work/out" || true
run_zib "$name" > "$work/out" || true
echo "perfect matches of $name: $(wc -l < "$work/out")"
run_zib "zibb*nch" > "$work/out" || true
echo "wild matches of zibb*nch: $(wc -l < "$work/out")"
[ -z "$other" ] || run_other "$name" > "$work/out" || true

# One timed run of the first program for PATTERN into $work/KIND.ms and one of the other program, if
# any, into $work/KIND.other.ms; which of them goes first changes from round to round, as the run
# right after grep's comes out a little slower.
time_both() {
  if [ -n "$other" ] && ((round % 2)); then
    millis run_other "$1" >> "$work/$2.other.ms"
    millis run_zib "$1" >> "$work/$2.ms"
    return
  fi
  millis run_zib "$1" >> "$work/$2.ms"
  [ -z "$other" ] || millis run_other "$1" >> "$work/$2.other.ms"
}

: > "$work/grep.ms"
for kind in perfect wild star; do : > "$work/$kind.ms"; : > "$work/$kind.other.ms"; done
for ((round = 0; round < rounds; round++)); do
  millis grep -i -F "$name" "$work/treedata.zib" >> "$work/grep.ms"
  time_both "$name" perfect
  millis grep -i -F "$name" "$work/treedata.zib" >> "$work/grep.ms"
  time_both "zibb*nch" wild
  millis grep -i -F "$name" "$work/treedata.zib" >> "$work/grep.ms"
  time_both "*bench" star
done

grep_ms=$(median < "$work/grep.ms")
report() {
  local ms
  ms=$(median < "$work/$2.ms")
  awk -v label="$1" -v ms="$ms" -v g="$grep_ms" \
    'BEGIN { printf "%-28s %6d ms   ratio to grep %.2f\n", label, ms, (g > 0 ? ms / g : 0) }'
  [ -n "$other" ] || return 0
  local before
  before=$(median < "$work/$2.other.ms")
  awk -v label="  other program" -v ms="$before" -v g="$grep_ms" -v first="$ms" \
    'BEGIN { printf "%-28s %6d ms   ratio to grep %.2f   first / other %.3f\n", label, ms,
             (g > 0 ? ms / g : 0), (ms > 0 ? first / ms : 0) }'
}
printf "%-28s %6d ms\n" "grep -i -F $name" "$grep_ms"
report "zib -od $name" perfect
report "zib -od 'zibb*nch'" wild
report "zib -od '*bench'" star
