#!/usr/bin/env bash
# The tree browser on a real terminal: zib -g in tmux on a fixture database below the home directory.
# Moves with letters, arrows and the keypad, folds, zooms, searches with a wildcard and repeats, selects;
# checks the exact rows, the status area, the go script and the directory the calling bash lands in; Esc
# and Ctrl-C abort with the idle go script; -ga, -K colours, the help pages and a resize.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tmux.sh"

for d in doc src-old src/app/cli src/app/gui src/lib tmp/a/b; do
  mkdir -p "$H/$d"
  echo "$H/$d"
done >"$H/treedata.zib"

# No history file: a shell that saves it while the test's home is removed would leave the home behind.
printf '%s\n' 'unset HISTFILE' "PS1='\$ '" "source '$ZIB_FUNCTION'" "cd '$H'" >"$T/rc"

# Starts a fresh shell of COLUMNS by LINES in the home directory.
start_shell() {
  start_terminal "$1" "$2" "bash --noprofile --rcfile '$T/rc' -i"
  expect_rows "shell prompt" 1 1 '$'
}

# Runs a shell command line in the tmux shell.
type_line() {
  send -l "$1"
  send Enter
}

# Runs the program itself in the tmux shell with its go script in $T/go; its status goes to $T/status.
browse_direct() {
  rm -rf "$T/go" "$T/status"
  mkdir -p "$T/go"
  type_line "command zib -G '$T/go' $*; echo \$? >'$T/status'"
}

# check_go NAME EXPECTED: the status 0 and the go script after browse_direct ended.
check_go() {
  wait_file "$T/status"
  check "$1: status" "0" "$(cat "$T/status" 2>/dev/null)"
  check_file "$1: go script" "$T/go/zib.go" "$2"
}

hint='/ = search forward,  ? = search backward,  : = help'
dashes=$(printf '%80s' '' | tr ' ' -)

# --- Moving, folding, zooming and selecting through the bash function -------------------------------
start_shell 80 24
type_line 'zib -g'
# The cursor starts on the current directory, the home.
expect_rows "start: status area" 22 24 "$dashes
$H
$hint"
check "start: the home is marked" 1 "$(rows 1 1 | grep -c -- '-<home>-+- doc$')"
send z
expect_rows "zoomed into the home" 1 7 "<home>-+- doc
       |- src-old
       |- src -+- app -+- cli
       |       |       \`- gui
       |       \`- lib
       \`- tmp --- a --- b"
send j Down j
expect_rows "j, down arrow, j: on src" 1 4 " home -+- doc
       |- src-old
       |-<src>-+- app -+- cli
       |       |       \`- gui"
send KP-
expect_rows "keypad minus folds src" 1 5 " home -+- doc
       |- src-old
       |+<src>
       \`- tmp --- a --- b"
send KP+ l Right j
expect_rows "keypad plus unfolds, l and right arrow go in, j down to gui" 3 4 "       |- src -+- app -+- cli
       |       |       \`-<gui>"
expect_rows "the status shows the full path" 23 23 "$H/src/app/gui"
send Z
expect_rows "Z zooms out: the cursor stays on gui" 23 23 "$H/src/app/gui"
check "Z zooms out: the whole tree from /" 1 "$(rows 1 1 | grep -c '^ / --- ')"
send Enter
type_line "pwd -P >'$T/where'"
wait_file "$T/where"
check "the calling bash lands in the chosen directory" "$H/src/app/gui" "$(cat "$T/where" 2>/dev/null)"

# --- Several matches of a name: the tree of the matches alone -----------------------------------------
type_line "cd '$H'"
type_line "zib -g '*i'"
expect_rows "matches: the cursor on the home" 23 23 "$H"
send l
expect_rows "matches: l goes to src" 23 23 "$H/src"
first=$(rows 1 1)
check "matches: src is home's only child, app's children the matches" 1 \
  "$(grep -c -- ' home ---<src>--- app -+- cli$' <<<"$first")"
# The bar below app's connector stands under its '+'.
bar=${first%-+- cli}
check "matches: gui below cli" "$(printf '%*s' $((${#bar} + 1)) '')\`- gui" "$(rows 2 2)"
check "matches: nothing else" "" "$(rows 3 21)"
send e Enter
rm -f "$T/where"
type_line "pwd -P >'$T/where'"
wait_file "$T/where"
check "matches: the calling bash lands in the chosen match" "$H/src/app/cli" "$(cat "$T/where" 2>/dev/null)"

# --- Search with a wildcard, repeat, select with q: the go script -------------------------------------
type_line "cd '$H'"
browse_direct -g
expect_rows "search: start" 23 24 "$H
$hint"
send -l '/*l?'
expect_rows "search forward for *l? lands on cli" 23 24 "$H/src/app/cli
Search: /*l?"
send Escape
expect_rows "Esc ends search mode only" 23 24 "$H/src/app/cli
$hint"
send n
expect_rows "n repeats the search" 23 23 "$H/src/lib"
send -l '?a'
expect_rows "search backward for a" 23 24 "$H/src/app
Search: ?a"
send C-n
# Backward from app over the top of the tree: the next name that begins with a is tmp/a.
expect_rows "Ctrl-N repeats it backward" 23 23 "$H/tmp/a"
send Escape q
check_go "q selects" "cd $H/tmp/a
"

# --- Aborts: the idle go script ------------------------------------------------------------------------
browse_direct -g
expect_rows "Esc: browser shown" 24 24 "$hint"
send j Escape
check_go "Esc aborts" "$idle"
browse_direct -g
expect_rows "Ctrl-C: browser shown" 24 24 "$hint"
send -l '/d'
expect_rows "Ctrl-C: search mode" 24 24 "Search: /d"
send C-c
expect_rows "Ctrl-C in search mode ends it" 24 24 "$hint"
send C-c
check_go "Ctrl-C aborts" "$idle"

# --- Alternative navigation ---------------------------------------------------------------------------
browse_direct -ga
expect_rows "-ga: browser shown" 24 24 "$hint"
send z l j j j j
expect_rows "-ga: j stops at the last sibling" 6 6 "       \`-<tmp>--- a --- b"
send l l l Enter
check_go "-ga: l goes into first children only" "cd $H/tmp/a/b
"

# --- Colours ------------------------------------------------------------------------------------------
browse_direct -g -K
expect_rows "-K: browser shown" 24 24 "$hint"
colours=$(screen_text -e)
tree_row=$(sed -n 1p <<<"$colours")
status_row=$(sed -n 22p <<<"$colours")
check "-K: the tree area is bold white on blue" 1 "$(grep -c $'^\e\\[1m\e\\[37m\e\\[44m' <<<"$tree_row")"
check "-K: the status area is white on red" 1 "$(grep -c $'\e\\[37m\e\\[41m-\\{80\\}' <<<"$status_row")"
check "-K: the current node in reverse video" 1 "$(grep -c $'\e\\[7m<home>' <<<"$tree_row")"
send Escape
check_go "-K: Esc aborts" "$idle"

# --- Help pages ---------------------------------------------------------------------------------------
browse_direct -g
expect_rows "help: browser shown" 24 24 "$hint"
send z :
expect_rows "help page 1" 1 21 "NAVIGATE MODE:
h or <Left>       go left.
j or <Down>       go down.
k or <Up>         go up.
l or <Right>      go right.
* or v or <Space> go forward to dir with same name.
# or p or <BS>    go backward to dir with same name.
^ or a            go to beginning of line.
\$ or e            go to end of line.
1                 go to root dir.
g or G            go to last dir.
f                 go page forward.
b                 go page backward.
u                 go half page up.
d                 go half page down.
<Esc> or q        Abort.
/                 Search forward.
?                 Search backward.
n                 Repeat latest / or ? search.
<Enter>           Select directory.
Press any key."
send Escape
expect_rows "help page 2, turned by Esc" 1 3 "SEARCH MODE with wildcard and subdir support:
<Left>            go left.
<Down>            go down."
expect_rows "help page 2 ends" 18 19 "
Press any key."
send x
expect_rows "help page 3" 1 12 "ZOOMING:
z or i or CTRL-i  zoom in.
Z or o or CTRL-o  zoom out.
c                 condense: fold current level.
C                 condense: fold subdir level.
w                 condense: fold current and sub levels.
y or CTRL-y       uncondense: unfold current and sub levels.
r or CTRL-r       uncondense: unfold all directories.
-                 fold directory.
+ or =            unfold directory.
l or <Right>      unfold and go right.
Press any key."
send x
expect_rows "after the help the tree is back" 1 2 "<home>-+- doc
       |- src-old"
send F1
expect_rows "F1 shows the help" 1 1 "NAVIGATE MODE:"
send x x x Escape
check_go "help: Esc aborts afterwards" "$idle"

# --- A resize redraws at the new size -----------------------------------------------------------------
browse_direct -g
expect_rows "resize: browser shown" 24 24 "$hint"
send z j j j
expect_rows "resize: on src" 3 3 "       |-<src>-+- app -+- cli"
tm resize-window -t zib -x 40 -y 10
expect_rows "resize: the screen at 40 by 10" 1 10 " home -+- doc
       |- src-old
       |-<src>-+- app -+- cli
       |       |       \`- gui
       |       \`- lib
       \`- tmp --- a --- b

$(printf '%40s' '' | tr ' ' -)
$H/src
/ = search forward,  ? = search backward"
send Enter
check_go "resize: Enter selects" "cd $H/src
"

# --- Home and End as tmux, screen, rxvt and xterm send them, in a pane whose TERM lists others ------------
# xterm-256color names only ESC O H and ESC O F; every sequence moves to the first or last node of the line.
start_shell 80 24
rm -rf "$T/go" "$T/status"
mkdir -p "$T/go"
type_line "TERM=xterm-256color command zib -G '$T/go' -g; echo \$? >'$T/status'"
expect_rows "Home and End: browser shown" 23 24 "$H
$hint"
for pair in '1b 5b 34 7e:1b 5b 31 7e' '1b 5b 38 7e:1b 5b 37 7e' '1b 5b 46:1b 5b 48' '1b 4f 46:1b 4f 48'; do
  send -H ${pair%%:*}
  expect_rows "End sent as ${pair%%:*}: the last node of the line" 23 23 "$H/doc" || break
  send -H ${pair#*:}
  expect_rows "Home sent as ${pair#*:}: the first node of the line" 23 23 "/" || break
done
send End Enter
check_go "Home and End: the browser still selects" "cd $H/doc
"

# --- Names in display columns: in a UTF-8 locale e-acute takes one column -------------------------------
cafe=$'caf\xc3\xa9'
printf '%s\n' "$H/$cafe/a" "$H/$cafe/b" >"$H/treedata.zib"
mkdir -p "$H/$cafe/a" "$H/$cafe/b"
start_shell 80 24
rm -rf "$T/go" "$T/status"
mkdir -p "$T/go"
type_line "LC_ALL=C.UTF-8 command zib -G '$T/go' -g; echo \$? >'$T/status'"
expect_rows "UTF-8: browser shown" 24 24 "$hint"
send z l
expect_rows "UTF-8: rows aligned in display columns" 1 2 " home ---<$cafe>-+- a
                \`- b"
send Enter
check_go "UTF-8: Enter selects" "cd $H/$cafe
"

# --- A relative -n directory: its matches stand below the directory it names, a choice changes there ----
mkdir -p "$H/rel/rdir/a/x" "$H/rel/rdir/b/x"
printf '\na\na/x\nb\nb/x\n' >"$H/rel/rdir/rtdata.zib"
type_line "cd '$H/rel'"
browse_direct -g -n rdir x
expect_rows "relative -n: the cursor on the start directory" 23 23 "$H/rel"
send l l l
expect_rows "relative -n: l goes down to a match" 23 23 "$H/rel/rdir/a/x"
check "relative -n: the matches below rdir" 1 "$(rows 1 1 | grep -c -- ' rel --- rdir -+- a ---<x>$')"
send Enter
check_go "relative -n: Enter changes into the match" "cd $H/rel/rdir/a/x
"
type_line "cd '$H'"

# --- A two-column character cut by the sideways offset --------------------------------------------------
# The current node tgt2 behind a name of 50 two-column characters: the row ends with " ---<tgt2>" in the
# last column drawn, and the 69 (99) columns before it start inside a character, which shows as a blank.
suns=$(printf '\xe6\x97\xa5%.0s' $(seq 50))
mkdir -p "$H/$suns/tgt2"
echo "$H/$suns/tgt2" >"$H/treedata.zib"
for columns in 80 110; do
  start_shell "$columns" 24
  rm -rf "$T/go" "$T/status"
  mkdir -p "$T/go"
  type_line "cd '$H/$suns/tgt2' && LC_ALL=C.UTF-8 command zib -G '$T/go' -g; echo \$? >'$T/status'"
  expect_rows "wide name on $columns columns: the row of tgt2" 1 1 \
    " $(printf '\xe6\x97\xa5%.0s' $(seq $(((columns - 11) / 2)))) ---<tgt2>"
  send Escape
  check_go "wide name on $columns columns: Esc aborts" "$idle"
  type_line "cd '$H'"
done

# --- Bytes 6 and 7 in names are control bytes: they show as '?', and only the current node is marked -----
mkdir -p "$H/a"$'\006'"b" "$H/c"$'\007'"d"
printf '%s\n' "$H/a"$'\006'"b" "$H/c"$'\007'"d" >"$H/treedata.zib"
start_shell 80 24
rm -rf "$T/go" "$T/status"
mkdir -p "$T/go"
type_line "command zib -G '$T/go' -g; echo \$? >'$T/status'"
expect_rows "mark bytes: browser shown" 24 24 "$hint"
send z l
expect_rows "mark bytes: on the name with byte 6" 1 2 " home -+-<a?b>
       \`- c?d"
send j
expect_rows "mark bytes: on the name with byte 7" 1 2 " home -+- a?b
       \`-<c?d>" && check "mark bytes: one stretch in reverse video" 1 \
  "$(screen_text -e | sed -n 1,2p | grep -o $'\e\\[7m' | wc -l)"
expect_rows "mark bytes: the status path" 23 23 "$H/c?d"
send Enter
check_go "mark bytes: Enter selects" "cd $H/c\$'\\007'd
"

# --- A terminal that cannot address the cursor: no browser, the idle go script -------------------------
rm -rf "$T/go" "$T/status"
mkdir -p "$T/go"
type_line "TERM=dumb command zib -G '$T/go' -g 2>/dev/null; echo \$? >'$T/status'"
check_go "TERM=dumb" "$idle"

finish
