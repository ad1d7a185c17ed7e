#!/usr/bin/env bash
# Messages go through the catalogue of the domain "zib" in ZIBLOCALEDIR: with the test catalogue of the
# made-up language xx, its translations are printed in place of the English texts.
source "$(dirname "$0")/lib.sh"
: "${ZIB_TEST_LOCALE_DIR:?ZIB_TEST_LOCALE_DIR must name the compiled test catalogues}"
scanned_tree

# English without the catalogue's language.
ZIBLOCALEDIR=$ZIB_TEST_LOCALE_DIR run nothing
check "English" "$(no_match nothing)
" "$ERR"

# The translation, with the arguments in their places.
export ZIBLOCALEDIR=$ZIB_TEST_LOCALE_DIR
LC_ALL=C.UTF-8 LANGUAGE=xx run nothing
check_run "translated no-match message" 0 "" "Zib: XX no directory matches nothing
Zib: XX rescan or unban.
"
LC_ALL=C.UTF-8 LANGUAGE=xx RUN_IN=$H/music run_direct -l mu
check "translated alias message" "Zib: XX alias for $H/music written to $H/alias.zib
" "$OUT"
# A message the catalogue does not hold stays English.
printf '%s\n' "$H/gone" >>"$H/treedata.zib"
LC_ALL=C.UTF-8 LANGUAGE=xx run -k gone
check "message without a translation: English" "Zib: Cannot change to $H/gone
" "$ERR"

finish
