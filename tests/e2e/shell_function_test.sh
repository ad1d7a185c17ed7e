#!/usr/bin/env bash
# The bash function itself: its status when the go script's cd fails, callers under set -e and set -u,
# and Ctrl-C while the program runs (the private go-script directory always goes, the caller's INT trap
# comes back). TMPDIR holds blanks throughout.
source "$(dirname "$0")/lib.sh"
export TMPDIR="$T/tmp dir  x"
mkdir -p "$TMPDIR"
make_tree
cd "$H"
run_direct -s >/dev/null

# What the calls left in TMPDIR: nothing.
leftovers() {
  ls -A "$TMPDIR"
}

# A stack whose entry behind the current one is a directory that no longer exists.
gone_on_stack() {
  printf '1 1\n%s\n%s\n' "$H/gone" "$H/music/jazz" >"$H/stack.zib"
}

# A stack move onto a directory that is gone: the program succeeds, the go script's cd fails, and the
# function says so.
gone_on_stack
cd "$H"
run -
check "gone: status" 1 "$STATUS"
check "gone: stdout" "-> $H/gone
" "$OUT"
check "gone: stderr names the directory" "cd: $H/gone: No such file or directory
" "${ERR#*: line 1: }"
check "gone: where" "$H" "$WHERE"
check "gone: nothing left" "" "$(leftovers)"

# caller SCRIPT: runs SCRIPT in a new bash from the home, the function loaded; sets OUT to its standard
# output and the line "status N".
caller() {
  OUT=$(cd "$H" && bash -c "source \"\$ZIB_FUNCTION\"; $1" 2>/dev/null; echo "status $?")
}

# set -e: a failed call ends the caller (as any failed command does) and still cleans up; handled with
# ||, the caller goes on. set -u: no unset variable in the function.
gone_on_stack
caller 'set -e; zib -q -; echo "not reached"'
check "set -e: the failed call ends the caller" "status 1" "$OUT"
check "set -e: nothing left" "" "$(leftovers)"
gone_on_stack
caller 'set -eu; zib -q - || echo "zib gave $?"; zib -q jazz; pwd'
check "set -eu: handled failure, then a change" "zib gave 1
$H/music/jazz
status 0" "$OUT"
caller 'set -u; zib -q; pwd; zib -q -GN rock; echo "-GN gave $?"; pwd'
check "set -u: home, and -GN changes nothing here" "$H
-GN gave 0
$H
status 0" "$OUT"
check "set -e and -u: nothing left" "" "$(leftovers)"

# Ctrl-C at the numbered list: SIGINT to the caller's whole process group, as the terminal sends it, while
# the program waits for an answer on a FIFO (whose end, when the signal did nothing, aborts the choice). The caller gets status 130 and goes on; its own INT trap (or
# none) is back afterwards.
mkfifo "$T/answer"
interrupted() {
  local shell=$1 setup=$2 pid i
  cat >"$T/caller.sh" <<EOF
source "\$ZIB_FUNCTION"
$setup
zib -o src <"$T/answer" || echo "status \$?"
trap -p INT
echo done
EOF
  : >"$T/caller.out"
  set -m
  $shell "$T/caller.sh" >"$T/caller.out" 2>/dev/null &
  pid=$!
  set +m
  exec 7>"$T/answer"
  for ((i = 0; i < 150; i++)); do
    grep -q 'Please choose one' "$T/caller.out" && break
    sleep 0.1
  done
  kill -INT -- "-$pid"
  sleep 0.2
  exec 7>&-
  wait "$pid"
  # What followed the prompt.
  sed '1,/^Perfect match/d; s/^Please choose one (<Enter> to abort): //' "$T/caller.out"
}
for shell in bash "bash -i"; do
  check "Ctrl-C, $shell, no trap of its own" "status 130
done" "$(interrupted "$shell" "")"
  check "Ctrl-C, $shell: nothing left" "" "$(leftovers)"
  check "Ctrl-C, $shell, its own trap back" "status 130
trap -- 'echo caller trap' SIGINT
done" "$(interrupted "$shell" "trap 'echo caller trap' INT")"
  check "Ctrl-C, $shell, own trap: nothing left" "" "$(leftovers)"
done
# A caller that ignores Ctrl-C keeps ignoring it: the program waits on until its input ends.
check "Ctrl-C ignored by the caller" "trap -- '' SIGINT
done" "$(interrupted bash "trap '' INT")"
check "Ctrl-C ignored: nothing left" "" "$(leftovers)"

finish
