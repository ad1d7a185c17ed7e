# What a packager does: configure without the tests (and without GoogleTest), build, install under a
# prefix; then the end-to-end road test runs against the installed program and bash function.
set -u
: "${ZIB_SOURCE_DIR:?ZIB_SOURCE_DIR must name the source tree}"
B=$(mktemp -d)
trap 'rm -rf "$B"' EXIT
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

if ! { cmake -S "$ZIB_SOURCE_DIR" -B "$B/tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
         -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON &&
       cmake --build "$B/tree" -j"$(nproc)" &&
       cmake --install "$B/tree" --prefix "$B/prefix"; } >"$B/log" 2>&1; then
  cat "$B/log"
  fail "configure, build and install without the tests"
else
  [ -x "$B/prefix/bin/zib" ] || fail "no program at bin/zib"
  [ -f "$B/prefix/share/zib/zib.bash" ] || fail "no bash function at share/zib/zib.bash"
  [ -e "$B/tree/test-locale" ] && fail "the test catalogue was built"
  ZIB=$B/prefix/bin/zib ZIB_FUNCTION=$B/prefix/share/zib/zib.bash bash "$ZIB_SOURCE_DIR/tests/e2e/road_test.sh" \
    >"$B/road" 2>&1 || { cat "$B/road"; fail "the road test against the installed copy"; }
fi

[ "$failures" -eq 0 ] && echo "all install checks passed"
exit $((failures > 0))
