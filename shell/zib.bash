# zib for bash: changes this shell's directory to a directory named only in part.
#
# Load it from ~/.bashrc:
#   source /usr/local/share/zib/zib.bash
#
# The program cannot change the directory of the shell that runs it, so it writes a small go script that
# this function sources afterwards. Every call gets a private directory for that script, so that a run that
# writes none (-GN, an error) never replays an old script and two shells never share one.
#
# The status is the program's; when that is 0, the status of the go script (a cd into a directory that is
# gone fails). Ctrl-C while the program runs ends it with status 130, and the private directory still goes:
# for the length of the call an INT trap removes it, and the caller's own INT trap is put back afterwards.
# Safe under set -e and set -u.
zib() {
  local zib_go_dir zib_status=0 zib_go_status=0 zib_int_trap
  zib_go_dir=$(mktemp -d "${TMPDIR:-/tmp}/zib.XXXXXXXXXX") || return 1
  case $zib_go_dir in
    /*) ;;
    *) zib_go_dir=$PWD/$zib_go_dir ;;
  esac
  zib_int_trap=$(trap -p INT)
  # A caller that ignores Ctrl-C keeps ignoring it.
  if [ "$zib_int_trap" != "trap -- '' SIGINT" ]; then
    # An interactive bash skips the rest of the command the signal cut short, so the trap sets the status.
    trap "rm -rf -- $(printf '%q' "$zib_go_dir"); zib_status=130" INT
  fi
  command zib -G "$zib_go_dir" "$@" || zib_status=$?
  if [ -f "$zib_go_dir/zib.go" ]; then
    . "$zib_go_dir/zib.go" || zib_go_status=$?
    [ "$zib_status" -ne 0 ] || zib_status=$zib_go_status
  fi
  rm -rf -- "$zib_go_dir"
  if [ -n "$zib_int_trap" ]; then
    eval "$zib_int_trap"
  else
    trap - INT
  fi
  return "$zib_status"
}
