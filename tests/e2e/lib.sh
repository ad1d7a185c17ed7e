# Shared helpers of the end-to-end tests: a temporary home with a small fixture tree, zib run through the
# bash function in this very shell (so its cd is real), and checks that fail loudly with a diff.
set -u
: "${ZIB:?ZIB must name the built zib}"
: "${ZIB_SOURCE_DIR:?ZIB_SOURCE_DIR must name the source tree}"
# The bash function the tests load: the source tree's, or an installed copy's.
export ZIB_FUNCTION=${ZIB_FUNCTION:-$ZIB_SOURCE_DIR/shell/zib.bash}

export LC_ALL=C
unset LANGUAGE ZIBEXCLUDE ZIBBAN ZIBFILTER ZIBUSERSHOME ZIBLOCALEDIR ZIBHOME BASH_ENV CDPATH TEMP TMP
export -n BASH 2>/dev/null
# script and tmux hand the command lines the tests build with printf %q to $SHELL, and that quoting is
# bash's: the caller's SHELL may be sh (as in CI).
export SHELL=$BASH

T=$(mktemp -d)
T=$(cd "$T" && pwd -P)
trap 'cd /; rm -rf "$T"' EXIT
export TMPDIR=$T/tmp
mkdir -p "$TMPDIR" "$T/bin"
export HOME=$T/home
H=$HOME
mkdir -p "$H"
ln -s "$ZIB" "$T/bin/zib"
PATH=$T/bin:$PATH
source "$ZIB_FUNCTION"

failures=0

# The fixture tree below the home directory.
make_tree() {
  mkdir -p "$H/projects/src/lib" "$H/work/src" "$H/work/srcold" "$H/docs/my docs" "$H/music/rock" \
    "$H/music/jazz"
}

# Runs zib through the bash function in this shell with standard input from $INPUT (empty when unset).
# Sets STATUS, OUT and ERR (exact, trailing line breaks kept) and WHERE (pwd -P afterwards).
run() {
  zib "$@" < <(printf '%s' "${INPUT-}") >"$T/out" 2>"$T/err"
  STATUS=$?
  WHERE=$(pwd -P; echo .)
  WHERE=${WHERE%$'\n.'}
  OUT=$(cat "$T/out"; echo .)
  OUT=${OUT%.}
  ERR=$(cat "$T/err"; echo .)
  ERR=${ERR%.}
}

# Runs the program itself with its go script in $T/go/zib.go (removed first), from the directory $RUN_IN
# (the home when unset). Sets STATUS, OUT, ERR and GO (the script, or the word "none" when none was written).
run_direct() {
  rm -rf "$T/go"
  mkdir -p "$T/go"
  (cd "${RUN_IN:-$H}" && "$ZIB" -G "$T/go" "$@" < <(printf '%s' "${INPUT-}") >"$T/out" 2>"$T/err")
  STATUS=$?
  OUT=$(cat "$T/out"; echo .)
  OUT=${OUT%.}
  ERR=$(cat "$T/err"; echo .)
  ERR=${ERR%.}
  if [ -f "$T/go/zib.go" ]; then
    GO=$(cat "$T/go/zib.go"; echo .)
    GO=${GO%.}
  else
    GO=none
  fi
}

# check NAME EXPECTED ACTUAL: exact comparison; a mismatch prints a diff with visible control characters.
check() {
  if [ "$2" != "$3" ]; then
    failures=$((failures + 1))
    echo "FAIL: $1 (at ${BASH_SOURCE[1]}:${BASH_LINENO[0]})"
    diff -u --label expected --label actual <(printf '%s' "$2" | cat -A) <(printf '%s' "$3" | cat -A) | head -40
  fi
}

# check_run NAME STATUS STDOUT STDERR: the last run's status and both streams.
check_run() {
  check "$1: status" "$2" "$STATUS"
  check "$1: stdout" "$3" "$OUT"
  check "$1: stderr" "$4" "$ERR"
}

# check_file NAME FILE EXPECTED: the exact content of a file ("missing" when it does not exist).
check_file() {
  local content=missing
  if [ -e "$2" ]; then
    content=$(cat "$2"; echo .)
    content=${content%.}
  fi
  check "$1" "$3" "$content"
}

# The fixture tree and the directories given, scanned into the default tree-data file; the home is then the
# current directory.
scanned_tree() {
  make_tree
  [ $# -eq 0 ] || mkdir -p "$@"
  cd "$H" || exit 1
  run_direct -s >/dev/null
}

# on_terminal COMMAND...: runs the command with its standard output on a pseudo-terminal (script) and
# nothing to read; sets OUT to what reached the terminal, carriage returns dropped.
on_terminal() {
  local command
  printf -v command '%q ' "$@"
  OUT=$(script -qec "$command </dev/null" /dev/null </dev/null | tr -d '\r'; echo .)
  OUT=${OUT%.}
}

# The idle go script: a single empty line.
idle=$'\n'

# What a run that finds nothing for the name $1 prints on standard error.
no_match() {
  printf 'Zib: No directory found matching %s\nZib: Perhaps you need to rescan the disk or path is banned.\n' "$1"
}

# The lines given, each followed by a line break.
lines() {
  [ $# -eq 0 ] || printf '%s\n' "$@"
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed in $(basename "$0")"
    exit 1
  fi
  echo "all checks passed in $(basename "$0")"
  exit 0
}
