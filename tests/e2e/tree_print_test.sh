#!/usr/bin/env bash
# -gd without a name, end to end: the exact tree of all tree-data files of the run (the default and the
# extra file; -f and -n files in place of the default one), display columns in a UTF-8 locale, and the
# first run, which scans the home directory before printing.
source "$(dirname "$0")/lib.sh"

printf '%s\n' /src/lib /src/app/gui /src/app/cli /doc /tmp/a/b /src-old >"$H/treedata.zib"
printf '%s\n' /opt/x >"$H/extra.zib"
run_direct -gd
check_run "-gd: default and extra file" 0 "$(lines \
  ' / -+- doc ' \
  '    |- opt --- x ' \
  '    |- src-old ' \
  '    |- src -+- app -+- cli ' \
  '    |       |       `- gui ' \
  '    |       `- lib ' \
  '    `- tmp --- a --- b ')
" ""
check "-gd: idle go script" "$idle" "$GO"
check_file "-gd: the default file is unchanged" "$H/treedata.zib" "$(lines /src/lib /src/app/gui /src/app/cli /doc \
  /tmp/a/b /src-old)
"

# With -f and -n the default file is not read; a relative file's lines stand below its directory (named
# from where the run started), its empty lines passed over, and a directory named twice is one node. All
# lines lie below $T here, so the tree is that one branch.
chain=${T#/}
top=" / --- ${chain//\// --- }"
pad=$(printf '%*s' $((${#top} + 2)) '')
mkdir -p "$T/proj"
printf '%s\n' "$T/var/log" "$T/doc" >"$T/more.zib"
printf '%s\n' "$T/opt/x" >"$H/extra.zib"
printf '\nsrc\nsrc/\n' >"$T/proj/rtdata.zib"
RUN_IN=$T run_direct -gd -f "$T/more.zib" -n proj/rtdata.zib
check_run "-gd: -f and -n files" 0 "$(lines \
  "$top -+- doc " \
  "$pad|- opt --- x " \
  "$pad|- proj --- src " \
  "$pad\`- var --- log ")
" ""

# A tree-data file that cannot be read is reported, a relative one as the others, and the tree shows the rest.
mkdir -p "$T/unreadable/rtdata.zib"
RUN_IN=$T run_direct -gd -f "$T/more.zib" -n unreadable
check_run "-gd: a relative file that cannot be read" 0 "$(lines \
  "$top -+- doc " \
  "$pad|- opt --- x " \
  "$pad\`- var --- log ")
" "Zib: error: reading file $T/unreadable/rtdata.zib failed: Is a directory
"

# Names are measured in display columns: in a UTF-8 locale e-acute takes one column, in the C locale each
# of its bytes shows as one.
printf '%s\n' $'/caf\xc3\xa9/a' $'/caf\xc3\xa9/b' >"$H/treedata.zib"
rm "$H/extra.zib"
LC_ALL=C.UTF-8 run_direct -gd
check_run "-gd: UTF-8 names" 0 "$(lines $' / --- caf\xc3\xa9 -+- a ' '             `- b ')
" ""
run_direct -gd
check_run "-gd: UTF-8 names in the C locale" 0 "$(lines $' / --- caf\xc3\xa9 -+- a ' '              `- b ')
" ""

# First run: no tree-data file yet, so the home directory is scanned first and its tree printed.
rm "$H/treedata.zib"
make_tree
run_direct -gd
# The chain from the root down to the home directory: one child each.
IFS=/ read -r -a chain <<<"${H#/}"
first=' / ---'
pad=7
for ((i = 0; i < ${#chain[@]} - 1; i++)); do
  first+=" ${chain[i]} ---"
  pad=$((pad + ${#chain[i]} + 5))
done
home=${chain[${#chain[@]} - 1]}
first+=" $home -+- docs --- my docs "
pad=$(printf '%*s' $((pad + ${#home})) '')
check "-gd first run: stdout" "$(lines "Zib: Please wait. Scanning disk. Building treedata-file from $H" "$first" \
  "$pad  |- music -+- jazz " \
  "$pad  |         \`- rock " \
  "$pad  |- projects --- src --- lib " \
  "$pad  \`- work -+- src " \
  "$pad           \`- srcold ")
" "$OUT"
check "-gd first run: status" 0 "$STATUS"
check "-gd first run: the scan wrote the default file" 1 "$(grep -c -x -F "$H/work/srcold" "$H/treedata.zib")"

# A name holding control bytes: on a terminal (script gives the print a pseudo-terminal) they show as '?',
# so that the name cannot recolour the screen; piped, the print carries the exact bytes.
mkdir -p "$T/ctl"
printf '%s\n' $'/a/esc\e[31mRED' /a/b >"$T/ctl/treedata.zib"
ZIBHOME=$T/ctl on_terminal "$ZIB" -G "$T/ctl" -gd
check "-gd on a terminal: control bytes as '?'" "$(lines ' / --- a -+- b ' "          \`- esc?[31mRED ")
" "$OUT"
ZIBHOME=$T/ctl run_direct -gd
check_run "-gd piped: the exact bytes" 0 "$(lines ' / --- a -+- b ' $'          `- esc\e[31mRED ')
" ""

finish
