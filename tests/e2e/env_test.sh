#!/usr/bin/env bash
# The environment of a run, end to end: ZIBHOME over HOME, the password database when neither is set,
# over-long values (status 1, no go script), ZIBBAN, ZIBEXCLUDE and ZIBFILTER, and -v listing them.
source "$(dirname "$0")/lib.sh"
scanned_tree

# ZIBHOME wins over HOME: the data files of ZIBHOME are used.
mkdir -p "$T/zibhome"
printf '%s\n' "$H/music/jazz" >"$T/zibhome/treedata.zib"
ZIBHOME=$T/zibhome run_direct -od jazz
check "ZIBHOME over HOME" "$H/music/jazz
" "$OUT"
ZIBHOME=$T/zibhome run_direct -od rock
check "ZIBHOME: HOME's file is not read" "" "$OUT"

# Without ZIBHOME and HOME the home is the user's entry of the password database (nobody's is /nonexistent).
chmod 755 "$T"
mkdir -m 777 "$T/nobody"
out=$(cd "$T/nobody" && env -u HOME -u ZIBHOME setpriv --reuid=65534 --regid=65534 --clear-groups \
  "$ZIB" -G "$T/nobody" foo 2>&1)
home=$(getent passwd 65534 | cut -d: -f6)
check "password database home" "Zib: error: Permission denied to open directory $home
Zib: error: Permission denied to open file $home/treedata.zib
$(no_match foo)" "$out"

# Over-long values: the run ends with status 1 before anything is written.
printf 'cd /old\n' >"$T/old.go"
for variable in ZIBHOME HOME; do
  value=/$(printf 'h%.0s' {1..1008})
  env "$variable=$value" "$ZIB" -G "$T" jazz >"$T/out" 2>"$T/err" </dev/null
  check "$variable of 1009 characters: status" 1 "$?"
  check_file "$variable of 1009 characters: stderr" "$T/err" \
    "Zib: error: Value of environment variable HOME or ZIBHOME is too long.
"
done
check_file "no go script after status 1" "$T/zib.go" missing
long=/$(printf 'u%.0s' {1..1028})
ZIBUSERSHOME=$long run_direct jazz
check "ZIBUSERSHOME of 1029 characters" "1:Zib: error: Value of environment variable ZIBUSERSHOME is too long.
:none" "$STATUS:$ERR:$GO"
ZIBUSERSHOME=${long%u} run_direct jazz
check "ZIBUSERSHOME of 1028 characters" "0:" "$STATUS:$ERR"
ZIBLOCALEDIR=$long run_direct jazz
check "ZIBLOCALEDIR of 1029 characters" "0:Zib: error: Value of environment variable ZIBLOCALEDIR is too long.
" "$STATUS:$ERR"
check "ZIBLOCALEDIR too long: the run goes on" "cd $H/music/jazz
" "$GO"

# ZIBBAN: banned paths and everything below them are never matched; ZIBFILTER: only paths holding a filter
# text; ZIBEXCLUDE: left out of scans. Entries are ';'-separated; empty ones give nothing.
ZIBBAN="$H/work;;$H/music/jazz;" run -od src
check_run "ZIBBAN" 0 "$H/projects/src
" ""
ZIBBAN="$H/work" run -od srcold
check_run "ZIBBAN covers the subtree" 0 "" ""
ZIBBAN="$H/wo" run -od srcold
check_run "ZIBBAN is no prefix of a name" 0 "$H/work/srcold
" ""
ZIBFILTER="PROJ" run -od src
check_run "ZIBFILTER" 0 "$H/projects/src
" ""
ZIBFILTER="nothing;ork" run -od src
check_run "ZIBFILTER with two entries" 0 "$H/work/src
" ""
ZIBEXCLUDE="$H/music;$H/docs/*" run_direct -s
check "ZIBEXCLUDE" "$(lines "$H" "$H/docs" "$H/projects" "$H/projects/src" "$H/projects/src/lib" "$H/work" \
  "$H/work/src" "$H/work/srcold")" "$(sort "$H/treedata.zib")"

# -v lists the bans (ban file first, then ZIBBAN), exclusions and filters, normalised.
printf '%s\n' "$H/old//ban/" >"$H/ban.zib"
# A filter no temporary name can hold (mktemp takes letters and digits), so that nothing passes it.
ZIBBAN="/b1;/b2/" ZIBEXCLUDE="/x1" ZIBFILTER="f_1" run -v srcold
check_run "-v" 0 "Zib: banning {$H/old/ban}
Zib: banning {/b1}
Zib: banning {/b2}
Zib: excluding {/x1}
Zib: filtering {*f_1*}
" "$(no_match srcold)
"

finish
