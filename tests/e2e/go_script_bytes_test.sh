#!/usr/bin/env bash
# The go script is sourced by bash: for directory names holding every byte from 1 to 255 but '/' (inside a
# name, and alone where it can be a name) and names that look like shell code, the calling bash must land
# exactly in that directory and run nothing else. Reached with -c and by a direct path.
source "$(dirname "$0")/lib.sh"
: >"$H/treedata.zib"
B=$T/bytes
mkdir "$B"

names=()
for ((b = 1; b < 256; b++)); do
  [ "$b" -eq 47 ] && continue
  printf -v ch "\\$(printf '%03o' "$b")"
  names+=("a${ch}b")
  [ "$ch" = . ] || names+=("$ch")
done
names+=("my proj" "it's" 'say "hi"' '$(touch pwned)' '`touch pwned`' '{a,b}' '-rf' '--' '~root'
  $'x\ntouch pwned' $'x\rtouch pwned' 'x;touch pwned' 'x|touch pwned' 'x&&touch pwned' '$HOME' '${HOME}'
  "\$'\\n'" '!!' '#comment' 'a\' '[a]' '..a' '...' '  lead' 'trail ' $'\xc3\xa9t\xc3\xa9'
  $'\xff\xfe' '%s%n' '=x' '+x')

for name in "${names[@]}"; do
  mkdir -- "$B/$name" || check "mkdir [$name]" ok failed
done

for how in -c direct; do
  for name in "${names[@]}"; do
    cd "$H"
    if [ "$how" = -c ]; then run -q -c "$B/$name"; else run -q "$B/$name"; fi
    shown=$(printf '%q' "$name")
    check "$how $shown: status" 0 "$STATUS"
    check "$how $shown: stderr" "" "$ERR"
    check "$how $shown: where" "$B/$name" "$WHERE"
  done
done

check "no command of a name ran" "" "$(find "$T" -name pwned)"
# Names with a line break are not pushed; every other entry is one directory per line.
bad=0
while IFS= read -r entry; do
  [ -d "$entry" ] || bad=$((bad + 1))
done < <(tail -n +2 "$H/stack.zib")
check "stack entries are directories" 0 "$bad"

# The script itself is one cd line, also for a name holding a line break.
run_direct -c "$B/"$'x\ntouch pwned'
check "go script lines" 1 "$(printf '%s' "$GO" | wc -l)"

finish
