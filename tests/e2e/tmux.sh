# The terminal of the full-screen tests, sourced after lib.sh: a pane of a given size in a tmux server
# of its own, keys sent to it by name or as text, its screen read back, and waits that give a busy
# machine time to draw before a check fails.
if ! command -v tmux >/dev/null; then
  echo "FAIL: tmux is missing (./setup installs it)"
  exit 1
fi

# Each pane gets a server of its own: a server that is still going away never takes the next session.
TMUX_SERVERS=0
TMUX_SOCKET=$T/tmux-0.sock
# The settings each server starts with; a suite may name a file of its own.
TMUX_CONF=/dev/null
tm() { tmux -u -S "$TMUX_SOCKET" "$@"; }
trap 'tm kill-server 2>/dev/null; cd /; rm -rf "$T"' EXIT

# start_terminal COLUMNS ROWS COMMAND: a new server whose one pane, "zib", of that size runs the shell
# command line COMMAND.
start_terminal() {
  tm kill-server 2>/dev/null
  TMUX_SERVERS=$((TMUX_SERVERS + 1))
  TMUX_SOCKET=$T/tmux-$TMUX_SERVERS.sock
  tm -f "$TMUX_CONF" new-session -d -s zib -x "$1" -y "$2" "$3"
}

# send KEY...: tmux key names, or text after -l, one after another.
send() { tm send-keys -t zib "$@"; }

# screen_text [OPTION...]: the pane as tmux shows it, trailing blanks dropped; the options go to
# capture-pane (-e keeps the colours, -S -N starts N rows up in the history).
screen_text() { tm capture-pane -p -t zib "$@"; }

# rows FIRST LAST: the rows FIRST to LAST (1-based) of the pane.
rows() { screen_text | sed -n "$1,$2p"; }

# wait_until COMMAND...: runs COMMAND until it succeeds, for about 20 s at most; its last status.
wait_until() {
  local i
  for ((i = 0; i < 400; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

rows_read() { [ "$(rows "$1" "$2")" = "$3" ]; }

# expect_rows NAME FIRST LAST EXPECTED: waits until the rows read EXPECTED, then checks them, so that a
# screen still being drawn is not taken for a wrong one. Fails when they never did.
expect_rows() {
  wait_until rows_read "$2" "$3" "$4" && return 0
  check "$1" "$4" "$(rows "$2" "$3")"
  return 1
}

screen_shows() { grep -qF -- "$1" <<<"$(screen_text)"; }

# wait_screen TEXT: waits until the pane shows TEXT somewhere. Fails, with the screen, when it never did.
wait_screen() {
  wait_until screen_shows "$1" && return 0
  failures=$((failures + 1))
  echo "FAIL: the screen never showed [$1] (at ${BASH_SOURCE[1]}:${BASH_LINENO[0]})"
  screen_text | cat -A | head -30
  return 1
}

# wait_file FILE: waits until FILE exists and holds something.
wait_file() { wait_until test -s "$1"; }
