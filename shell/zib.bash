# zib for bash: changes this shell's directory to a directory named only in part.
#
# Load it from ~/.bashrc:
#   source /usr/local/share/zib/zib.bash
#
# The program cannot change the directory of the shell that runs it, so it writes a small go script that
# this function sources afterwards. Every call gets a private directory for that script, so that a run that
# writes none (-GN, an error) never replays an old script and two shells never share one.
zib() {
  local zib_go_dir zib_status=0
  zib_go_dir=$(mktemp -d "${TMPDIR:-/tmp}/zib.XXXXXXXXXX") || return 1
  case $zib_go_dir in
    /*) ;;
    *) zib_go_dir=$PWD/$zib_go_dir ;;
  esac
  command zib -G "$zib_go_dir" "$@" || zib_status=$?
  if [ -f "$zib_go_dir/zib.go" ]; then
    . "$zib_go_dir/zib.go"
  fi
  rm -rf -- "$zib_go_dir"
  return "$zib_status"
}
