#!/bin/sh
# Plays a stretch of the shipped level list with headless autoplay, judging every stop's view of
# its stage, in a fresh data directory:
#   all_levels_check.sh RAGRAIL FIRST_LEVEL COUNT
# Passes when the run exits 0 with COUNT level lines, no stuck level and every character of every
# stop framed; prints the run's summary (the autoplay speed in game s per wall s).
bin=$1 first=$2 count=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "all_levels_check: $*" >&2; exit 1; }

"$bin" --headless --autoplay --check-framing --level "$first" --levels "$count" --seed 1 --data-dir "$dir/data" \
    >"$dir/out" 2>"$dir/log"
code=$?
cat "$dir/out"
grep '^\[error\]' "$dir/log" | grep -v 'UI_ChapterSelection' | sort | uniq -c
[ "$code" -eq 0 ] || { tail -n 20 "$dir/log" >&2; fail "exit status $code from $count levels from $first, expected 0"; }
[ "$(grep -c '^level [0-9]*: ' "$dir/out")" -eq "$count" ] || fail "expected $count level lines"
grep -q '^framing: [0-9]* stops judged, 0 characters not framed' "$dir/out" || fail "a stop does not frame its stage"
if grep -q '^framing: 0 stops' "$dir/out"; then fail "no stop was judged"; fi
exit 0
