#!/bin/sh
# Runs vevoda-map over one golden case and compares its map with expected.txt.
# A case folder holds `input` (any name given in `args`), `args` (options and the file name,
# one line) and `expected.txt`. The exit status expected is in `status` (0 when absent).
set -u
map=$1
case_dir=$2
cd "$case_dir" || exit 2
args=$(cat args)
want_status=0
[ -f status ] && want_status=$(cat status)
out=$(mktemp)
# shellcheck disable=SC2086
"$map" $args >"$out"
got_status=$?
rc=0
if ! cmp -s expected.txt "$out"; then
  diff -u expected.txt "$out" | head -n 80
  rc=1
fi
if [ "$got_status" != "$want_status" ]; then
  echo "exit status $got_status, expected $want_status"
  rc=1
fi
rm -f "$out"
exit $rc
