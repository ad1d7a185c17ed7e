# The program holds no test double: the simulated drives and the switches and hooks the tests use are
# linked into the test programs only. Reads the symbols of the built program and of a test program that
# links the simulated drives, so that the names looked for are known to be the ones the double has.
set -u
: "${ZIB:?ZIB must name the built program}"
: "${ZIB_DRIVES_TEST:?ZIB_DRIVES_TEST must name a test program that links the simulated drives}"
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

# Every name of the test double and of the test-only switches that once stood in the program.
test_only='useDosRules|useLinuxRules|rewriteUnnamedError|driveTableOn|DriveTable|SimulatedDrive'
test_only+='|tableCurrentDrive|tableSelectDrive|tableGetcwd|tableChdir|hostPathOf|hostPathFor'

program=$(nm -C "$ZIB") || fail "nm cannot read $ZIB"
drives=$(nm -C "$ZIB_DRIVES_TEST") || fail "nm cannot read $ZIB_DRIVES_TEST"
grep -q ' zib::fileSystem()$' <<<"$program" || fail "the program has no file-system seam among its symbols"
for name in 'zib::useDosRules(' 'zib::useLinuxRules(' '::driveTable'; do
  grep -qF "$name" <<<"$drives" || fail "the test program defines no $name: the names looked for are stale"
done
found=$(grep -iE "$test_only" <<<"$program")
[ -z "$found" ] || fail "the program holds test-only symbols:
$found"

[ "$failures" -eq 0 ] && echo "the program holds no test double"
exit $((failures > 0))
