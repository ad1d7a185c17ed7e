# The catalogue directory the program reports follows the install prefix at every configure, unless the
# user names one: configure and build a scratch copy twice and ask the program each time.
set -u
: "${ZIB_SOURCE_DIR:?ZIB_SOURCE_DIR must name the source tree}"
B=$(mktemp -d)
trap 'rm -rf "$B"' EXIT
failures=0

# Configures the scratch build with the given settings, builds the program and prints its LOCALEDIR line.
reported_after() {
  { cmake -S "$ZIB_SOURCE_DIR" -B "$B/tree" -DCMAKE_BUILD_TYPE=Release "$@" &&
    cmake --build "$B/tree" --target zib -j"$(nproc)"; } >"$B/log" 2>&1 || { cat "$B/log" >&2; return 1; }
  env -u ZIBLOCALEDIR "$B/tree/zib" -V | grep '^LOCALEDIR='
}

expect() {
  local label=$1 want=$2; shift 2
  local got
  got=$(reported_after "$@")
  if [ "$got" != "LOCALEDIR=$want" ]; then
    echo "FAIL: $label: got '$got', want 'LOCALEDIR=$want'"
    failures=$((failures + 1))
  fi
}

expect "first prefix" /opt/one/share/locale -DCMAKE_INSTALL_PREFIX=/opt/one
expect "prefix changed" /usr/share/locale -DCMAKE_INSTALL_PREFIX=/usr
expect "named by the user" /srv/catalogues -DZIB_LOCALE_DIR=/srv/catalogues
expect "named, prefix changed" /srv/catalogues -DCMAKE_INSTALL_PREFIX=/opt/two
expect "name taken back" /opt/two/share/locale -DZIB_LOCALE_DIR=

[ "$failures" -eq 0 ] && echo "all build settings checks passed"
exit $((failures > 0))
