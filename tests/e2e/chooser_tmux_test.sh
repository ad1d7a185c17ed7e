#!/usr/bin/env bash
# The full-screen chooser on a real terminal: tmux runs the bash function with `zib src` (and `zib =`) in
# a temporary home; keys are sent to the pane and the screen is read back with capture-pane. Checks the
# exact rows, the status text, the help page, the directory the shell lands in (through the go script),
# the abort keys, -N with digits, a resize, and the fall-back to the numbered list without a usable screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tmux.sh"

# Thirty directories named src: p01/src to p30/src, in that order under LC_ALL=C.
for i in $(seq -w 1 30); do mkdir -p "$H/p$i/src"; done
cd "$H"
run -s
check "scan: status" 0 "$STATUS"

RESULT=$T/pane.result
TMUX_CONF=$T/tmux.conf
printf 'set -g remain-on-exit on\nset -g default-terminal screen\nset -g status off\n' >"$TMUX_CONF"

# The pane's shell: loads the function, runs zib with the arguments given, records status and place.
cat >"$T/pane.sh" <<'EOF'
result=$1
shift
source "$ZIB_FUNCTION"
cd "$HOME" || exit 1
zib "$@"
status=$?
printf '%s\n%s\n' "$status" "$(pwd -P)" >"$result.tmp"
mv "$result.tmp" "$result"
EOF

# start_pane COLUMNS ROWS [env NAME=VALUE...] -- ZIB-ARGUMENTS...: a new server and pane of that size.
start_pane() {
  local columns=$1 rows=$2 command
  shift 2
  local prefix=()
  while [ "$1" != "--" ]; do prefix+=("$1"); shift; done
  shift
  rm -f "$RESULT"
  printf -v command '%q ' "${prefix[@]}" bash --norc --noprofile "$T/pane.sh" "$RESULT" "$@"
  start_terminal "$columns" "$rows" "$command"
}

# wait_result: waits until the pane's shell has recorded its status and directory; sets STATUS, WHERE.
wait_result() {
  if wait_until test -f "$RESULT"; then
    STATUS=$(sed -n 1p "$RESULT")
    WHERE=$(sed -n 2p "$RESULT")
    return 0
  fi
  STATUS=none WHERE=none
  return 1
}

# The expected screen: `blank` empty rows, then the entries first..last (1-based) with labels, then the
# three rows below the list.
screen_of() {
  local blank=$1 first=$2 last=$3 numbers=$4 page=$5 columns=${6:-80} i label row
  for ((i = 0; i < blank; i++)); do echo; done
  for ((i = first; i <= last; i++)); do
    if [ "$numbers" = 1 ]; then
      printf -v label '%2d ' $((i - first + 1))
    else
      label="$(printf "\\$(printf '%03o' $((97 + i - first)))") "
    fi
    printf -v row '%s%s/p%02d/src' "$label" "$H" "$i"
    echo "${row:0:$((columns - 1))}"
  done
  local status=" w=up x=down ?=help  Page $page "
  printf '%*s%s\n' $((columns - ${#status} + 1)) "" "${status:1:$((${#status} - 2))}"
  echo "Perfect match for 30 directories."
  echo "Please choose one (<Enter> to abort):"
}

LAST_PAGE=$(screen_of 0 9 30 0 2/2)
FIRST_PAGE=$(screen_of 14 1 8 0 1/2)

# Letters: the last page first, w and x page, ? shows the help, a letter chooses.
start_pane 80 25 env -- src
wait_screen "Page 2/2"
check "letters: last page" "$LAST_PAGE" "$(screen_text)"
check "letters: cursor after the prompt" "38,24" "$(tm display -p -t zib '#{cursor_x},#{cursor_y}')"
send w
wait_screen "Page 1/2"
check "letters: w shows the first page" "$FIRST_PAGE" "$(screen_text)"
send w
sleep 0.2
check "letters: w on the first page" "$FIRST_PAGE" "$(screen_text)"
send '?'
wait_screen "Type w or x to quit help."
check "help page" "w or <Up>         Page Up.
x or z or <Down>  Page Down.
, or <Left>       Scroll 1 left.
. or <Right>      Scroll 1 right.
< or [            Scroll 10 left.
> or ]            Scroll 10 right.
CTRL-a or <HOME>  Scroll to beginning.
CTRL-e or <END>   Scroll to end.
CTRL-c or <Esc>   Abort.
<Enter>           Abort.

Type w or x to quit help.
$(screen_of 10 1 0 0 1/2 | tail -n 13)" "$(screen_text)"
send x
wait_screen "Page 2/2"
check "x leaves the help" "$LAST_PAGE" "$(screen_text)"
send c
wait_result
check "letter c: status" 0 "$STATUS"
check "letter c: where" "$H/p11/src" "$WHERE"
wait_screen "-> $H/p11/src"

# The sideways keys move every entry; Home brings them back.
start_pane 80 25 env -- src
wait_screen "Page 2/2"
send '>' '.'
wait_screen "a $(printf '%s' "$H/p09/src" | cut -c12-)"
send Home
wait_screen "a $H/p09/src"
check "Home: back at the start" "$LAST_PAGE" "$(screen_text)"
send Escape
wait_result

# Home and End as tmux, screen, rxvt and xterm (in either cursor mode) send them, in a pane whose TERM
# (xterm-256color) lists other sequences for them: each scrolls as Home and End do and the chooser stays.
start_pane 30 25 env TERM=xterm-256color -- src
wait_screen "Page 2/2"
entry=$H/p09/src
end_offset=$(( (${#entry} > 32 ? ${#entry} : 32) - 30 / 2 ))
for home in '1b 5b 31 7e' '1b 5b 37 7e' '1b 5b 48' '1b 4f 48'; do
  send '>'
  wait_screen "a ${entry:10:27}" || break
  send -H $home
  wait_screen "a ${entry:0:27}" || { echo "  after Home sent as $home"; break; }
done
for end in '1b 5b 34 7e' '1b 5b 38 7e' '1b 5b 46' '1b 4f 46'; do
  send -H $end
  wait_screen "a ${entry:$end_offset:27}" || { echo "  after End sent as $end"; break; }
  send C-a
  wait_screen "a ${entry:0:27}" || break
done
check "Home and End: the chooser is still open" "" "$(cat "$RESULT" 2>/dev/null)"
send c
wait_result
check "Home and End, then c: where" "$H/p11/src" "$WHERE"

# Esc, Ctrl-C and Enter abort: the shell stays where it was, the run still ends with status 0.
for key in Escape C-c Enter; do
  start_pane 80 25 env -- src
  wait_screen "Page 2/2"
  send "$key"
  wait_result
  check "$key: status" 0 "$STATUS"
  check "$key: where" "$H" "$WHERE"
  check "$key: no change printed" no "$(grep -qF -- "-> " <<<"$(screen_text)" && echo yes || echo no)"
done

# -N: numbers 1 to 22 on the last page; 1 waits for a second digit, 2 completes 12.
start_pane 80 25 env -- -N src
wait_screen "Page 2/2"
check "numbers: last page" "$(screen_of 0 9 30 1 2/2)" "$(screen_text)"
send 1
wait_screen "Please choose one (<Enter> to abort): 1"
check "numbers: 1 waits" "" "$(cat "$RESULT" 2>/dev/null)"
send 2
wait_result
check "numbers 12: where" "$H/p20/src" "$WHERE"

# -N on the first page of 8 entries: one digit completes at once.
start_pane 80 25 env -- -N src
wait_screen "Page 2/2"
send Up
wait_screen "Page 1/2"
send 7
wait_result
check "numbers 7 on the first page: where" "$H/p07/src" "$WHERE"

# The numeric keypad in application mode: keypad digits type numbers, keypad Enter aborts.
start_pane 80 25 env -- -N src
wait_screen "Page 2/2"
send KP1
wait_screen "Please choose one (<Enter> to abort): 1"
send KP2
wait_result
check "keypad 12: where" "$H/p20/src" "$WHERE"
start_pane 80 25 env -- src
wait_screen "Page 2/2"
send KPEnter
wait_result
check "keypad Enter: status" 0 "$STATUS"
check "keypad Enter: where" "$H" "$WHERE"

# A resize redraws at the new size: 12 rows of list, the page that holds the last entry shown.
start_pane 80 25 env -- src
wait_screen "Page 2/2"
tm resize-window -t zib -x 60 -y 15
wait_screen "Page 3/3"
check "resize: new layout" "$(screen_of 0 19 30 0 3/3 60)" "$(screen_text)"
send b
wait_result
check "resize then b: where" "$H/p20/src" "$WHERE"

# The stack on the full screen: ring order from slot 0 (not full), " *" after the current entry.
printf '2 1\n%s\n%s\n%s\n' "$H/p01/src" "$H/p02/src" "$H/p03/src" >"$H/stack.zib"
start_pane 80 25 env -- =
wait_screen "Page 1/1"
stack_screen() {
  for ((i = 0; i < 19; i++)); do echo; done
  printf 'a %s\nb %s *\nc %s\n' "$H/p01/src" "$H/p02/src" "$H/p03/src"
  printf '%51s%s\n\n' "" "w=up x=down ?=help  Page 1/1"
  echo "Please choose one (<Enter> to abort):"
}
check "stack screen" "$(stack_screen)" "$(screen_text)"
send c
wait_result
check "stack c: where" "$H/p03/src" "$WHERE"

# UTF-8 names in a UTF-8 locale are drawn as characters and cut in display columns: on a screen that
# leaves the text three columns past "$H/e-acute1/", the wide character after it fits and the next does
# not, so the row ends after the first one.
cafe=$'caf\xc3\xa9' wide=$'\xe6\x97\xa5\xe6\x9c\xac'
mkdir -p "$H/${cafe}1/$wide" "$H/${cafe}2/$wide"
run -s
prefix_columns=$(printf '%s' "$H/${cafe}1/" | LC_ALL=C.UTF-8 wc -m)
columns=$((prefix_columns + 6))
start_pane "$columns" 25 env LC_ALL=C.UTF-8 -- "$wide"
wait_screen "Page 1/1"
check "UTF-8: rows cut whole characters" "a $H/${cafe}1/${wide:0:3}
b $H/${cafe}2/${wide:0:3}" "$(screen_text | sed -n 21,22p)"
send b
wait_result
check "UTF-8 b: where" "$H/${cafe}2/$wide" "$WHERE"

# Scrolled sideways into the middle of a two-column character: it shows as a blank and the characters
# after it keep their columns (38 whole ones fit in the 77 columns of text).
suns=$(printf '\xe6\x97\xa5%.0s' $(seq 50))
mkdir -p "$H/w1/$suns" "$H/w2/$suns"
run -s
start_pane 80 25 env LC_ALL=C.UTF-8 -- "$suns"
wait_screen "Page 1/1"
into=$((${#H} + 5))
for ((i = 0; i < into / 10; i++)); do send ']'; done
for ((i = 0; i < into % 10; i++)); do send '.'; done
shown=$(printf '\xe6\x97\xa5%.0s' $(seq 38))
wait_screen "b  $shown"
check "UTF-8: a character cut by the offset" "a  $shown
b  $shown" "$(screen_text | sed -n 21,22p)"
send a
wait_result
check "UTF-8 a after scrolling: where" "$H/w1/$suns" "$WHERE"

# TERM=dumb cannot show the screen: the numbered list on the terminal, the typed number chooses.
start_pane 80 40 env TERM=dumb -- src
wait_screen "Please choose one (<Enter> to abort):"
check "dumb: numbered list" "Zib: error: the terminal type 'dumb' cannot address the cursor.
$(for i in $(seq 1 30); do printf '%d  %s/p%02d/src\n' "$i" "$H" "$i"; done)

Perfect match for 30 directories.
Please choose one (<Enter> to abort):" "$(screen_text)"
send 2 Enter
wait_result
check "dumb: where" "$H/p02/src" "$WHERE"

# A terminal type that the terminal database does not know: the numbered list after its message.
start_pane 80 40 env TERM=zib-unknown-terminal -- src
wait_screen "Please choose one (<Enter> to abort):"
check "unknown type: message first" \
  "Zib: error: cannot use the terminal type 'zib-unknown-terminal' for the screen.
1  $H/p01/src" "$(screen_text | head -n 2)"
send 5 Enter
wait_result
check "unknown type: where" "$H/p05/src" "$WHERE"

# A screen of 3 rows is too small: the numbered list instead.
start_pane 80 3 env -- src
wait_screen "Please choose one (<Enter> to abort):"
check "3 rows: message, then the list" \
  "Zib: error: screen height must be larger than 3 lines.
1  $H/p01/src" "$(screen_text -S -100 | grep -v '^$' | head -n 2)"
send 4 Enter
wait_result
check "3 rows: where" "$H/p04/src" "$WHERE"

tm kill-server 2>/dev/null

# Without any terminal (no controlling terminal at all), the numbered list on standard output.
cd "$H"
setsid -w bash --norc --noprofile -c 'source "$1"; cd "$2"; zib src < <(printf "3\n") >"$3" 2>"$4"; pwd -P >"$5"' \
  _ "$ZIB_FUNCTION" "$H" "$T/out" "$T/err" "$T/where"
check "no terminal: stdout" "$(for i in $(seq 1 30); do printf '%d  %s/p%02d/src\n' "$i" "$H" "$i"; done)

Perfect match for 30 directories.
Please choose one (<Enter> to abort): -> $H/p03/src" "$(cat "$T/out")"
check "no terminal: stderr" "Zib: error: cannot open the terminal /dev/tty: No such device or address" \
  "$(cat "$T/err")"
check "no terminal: where" "$H/p03/src" "$(cat "$T/where")"

finish
