#!/bin/sh
# The window game from outside, as `make play` and a person start it, each in a fresh data
# directory. Modes that need a display run under xvfb-run and fail saying so when it is missing.
#   window_check.sh TEST_APP xvfb          the WindowGame tests of test_app under Xvfb (at least one runs)
#   window_check.sh RAGRAIL screenshot     under Xvfb: --screenshot writes a PNG, with and without --autoplay
#   window_check.sh RAGRAIL fallback       no display: a one-line note, then three headless autoplay levels
#   window_check.sh RAGRAIL refused        no display, --screenshot: exit 1 and why; --headless with a
#                                          window option: exit 2 and the usage
bin=$1
mode=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "window_check: $*" >&2; exit 1; }
need_xvfb() {
    command -v xvfb-run >/dev/null 2>&1 ||
        fail "xvfb-run not found; install xvfb and xauth (make deps) to run the window tests"
}
# xvfb-run -a picks the first free server number from -n on, and two picking at once can share
# one (the first to finish then takes the other's display away): each mode starts its own search
# well away from the 99 that desktop.xvfb and a plain xvfb-run -a start from.
xvfb() {
    from=$1
    shift
    SDL_AUDIODRIVER=dummy xvfb-run -a -n "$from" -s '-screen 0 1280x1280x24' "$@"
}
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; }

case $mode in
xvfb)
    need_xvfb
    RAGRAIL_REQUIRE_DISPLAY=1 xvfb 140 "$bin" --gtest_filter='WindowGame*' >"$dir/out" 2>&1
    code=$?
    cat "$dir/out"
    [ "$code" -eq 0 ] || fail "the window game tests failed (exit $code)"
    grep -Eq 'PASSED  . [1-9]' "$dir/out" || fail "no window game test ran"
    ;;
screenshot)
    need_xvfb
    for finger in "" --autoplay; do
        xvfb 160 "$bin" --data-dir "$dir/data$finger" --screenshot "$dir/shot$finger.png" --frames 5 --hidden $finger \
            >"$dir/out" 2>&1
        code=$?
        [ "$code" -eq 0 ] || { cat "$dir/out"; fail "ragrail --screenshot $finger: exit status $code"; }
        is_png "$dir/shot$finger.png" || { cat "$dir/out"; fail "ragrail --screenshot $finger wrote no PNG"; }
    done
    ;;
fallback)
    env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --data-dir "$dir/data" >"$dir/out" 2>"$dir/log"
    code=$?
    cat "$dir/out"
    [ "$code" -eq 0 ] || { tail -n 20 "$dir/log" >&2; fail "exit status $code, expected 0"; }
    head -n 1 "$dir/out" | grep -q '^ragrail: no display for a window: the headless game with autoplay, three levels$' ||
        fail "the first line is not the note about the missing display"
    [ "$(grep -c '^level [0-9]*: ' "$dir/out")" -eq 3 ] || fail "expected three level lines"
    ;;
refused)
    env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --data-dir "$dir/data" --screenshot "$dir/shot.png" >"$dir/out" 2>&1
    code=$?
    cat "$dir/out"
    [ "$code" -eq 1 ] || fail "--screenshot without a display: exit status $code, expected 1"
    grep -q 'need a window' "$dir/out" || fail "--screenshot without a display does not say why it stopped"
    [ ! -e "$dir/shot.png" ] || fail "--screenshot without a display wrote a file"
    "$bin" --headless --autoplay --screenshot "$dir/shot.png" >"$dir/out" 2>&1
    code=$?
    [ "$code" -eq 2 ] || fail "--headless with --screenshot: exit status $code, expected 2"
    grep -q 'window options are not for --headless' "$dir/out" && grep -q '^usage: ragrail' "$dir/out" ||
        fail "--headless with --screenshot: no error line and usage"
    ;;
*)
    fail "unknown mode '$mode'"
    ;;
esac
