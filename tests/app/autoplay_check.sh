#!/bin/sh
# Runs the headless game the way `make play` does, in a fresh data directory, and checks what it
# prints and leaves behind.
#   autoplay_check.sh RAGRAIL run [OPTIONS...]  three levels: exit 0, three level lines with kills,
#                                               the store holding levelsPlayed 3, cash = 10 x (kills -
#                                               shattered statues, which pay nothing) and, with
#                                               --weapon NAME, NAME equipped; the outbox holding each
#                                               level's start and complete
#   autoplay_check.sh RAGRAIL twice [OPTIONS...] the same seed twice: the same level lines
#   autoplay_check.sh RAGRAIL bad               a bad option: the usage and exit 2
bin=$1
mode=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "autoplay_check: $*" >&2; exit 1; }

play() {  # play OUTPUT_FILE DATA_DIR [OPTIONS...]
    out=$1 data=$2
    shift 2
    "$bin" --headless --autoplay --levels 3 --seed 1 --data-dir "$data" "$@" >"$out" 2>"$out.log"
    code=$?
    cat "$out"
    [ "$code" -eq 0 ] || { tail -n 20 "$out.log" >&2; fail "exit status $code, expected 0"; }
}

case $mode in
run)
    play "$dir/out" "$dir/data" "$@"
    [ "$(grep -c '^level [0-9]*: ' "$dir/out")" -eq 3 ] || fail "expected three level lines"
    kills=0
    for k in $(sed -n 's/^level [0-9]*: stages [0-9]*, kills \([0-9]*\), shattered \([0-9]*\),.*/\1-\2/p' "$dir/out"); do
        [ "${k%-*}" -gt 0 ] || fail "a level without kills"
        kills=$((kills + ${k%-*} - ${k#*-}))
    done
    grep -q "store levelsPlayed 3 cash $((10 * kills))," "$dir/out" || fail "summary does not show levelsPlayed 3 and cash $((10 * kills))"
    weapon=""
    [ "$1" = "--weapon" ] && weapon=$2
    if command -v sqlite3 >/dev/null 2>&1; then
        [ "$(sqlite3 "$dir/data/progress.db" "select value from kv where key='levelsPlayed'")" = 3 ] || fail "store: levelsPlayed is not 3"
        [ "$(sqlite3 "$dir/data/progress.db" "select coalesce(max(value), 0) from kv where key='cash'")" = $((10 * kills)) ] || fail "store: cash is not $((10 * kills))"
        if [ -n "$weapon" ]; then
            [ "$(sqlite3 "$dir/data/progress.db" "select value from kv where key='weaponEquipped'")" = "$weapon" ] ||
                fail "store: $weapon is not the equipped weapon"
        fi
        for n in 1 2 3; do
            for step in Start Complete; do
                [ "$(sqlite3 "$dir/data/outbox.db" "select count(*) from outbox where name='Gameplay:Level:$n:$step'")" -ge 1 ] ||
                    fail "outbox: no Gameplay:Level:$n:$step"
            done
        done
    else
        echo "autoplay_check: sqlite3 not installed; the store checked through the game's own summary only"
    fi
    ;;
twice)
    play "$dir/a" "$dir/data-a" "$@"
    play "$dir/b" "$dir/data-b" "$@"
    grep '^level ' "$dir/a" >"$dir/a.levels"
    grep '^level ' "$dir/b" >"$dir/b.levels"
    diff "$dir/a.levels" "$dir/b.levels" || fail "the same seed gave different levels"
    ;;
bad)
    "$bin" --headless --levels zero >"$dir/out" 2>&1
    code=$?
    [ "$code" -eq 2 ] || fail "exit status $code for a bad option, expected 2"
    grep -q '^usage: ragrail' "$dir/out" || fail "no usage for a bad option"
    ;;
*)
    fail "unknown mode '$mode'"
    ;;
esac
