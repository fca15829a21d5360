#!/bin/bash
# Runs tests of a test program in real X windows on a private Xvfb display
# (SDL's x11 driver, PLUMORA_WINDOW_TEST=1), and passes when they ran and passed; the
# tests themselves check that their view is a window.
# Exits 77 (the test is skipped) when Xvfb is not installed.
#   window_gtest.sh PROGRAM GTEST_FILTER
prog=$1
filter=$2
here=$(cd "$(dirname "$0")" && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1:intercept_tls_get_addr=0}
# The X driver's session-bus library keeps a buffer: its own suppression file.
export LSAN_OPTIONS=suppressions=$here/window_lsan.supp:print_suppressions=0
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed (Debian package xvfb): skipped"
    exit 77
fi

# The screen holds a phone-shaped window.
source "$here/private_display.sh"
trap stop_private_display EXIT
start_private_display 720x1280

out=$(WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11 PLUMORA_WINDOW_TEST=1 \
      "$prog" --gtest_filter="$filter" 2>&1)
rc=$?
printf '%s\n' "$out" | grep -E '^\[ *(RUN|OK|FAILED|SKIPPED|PASSED) *\]|Failure|Expected|Which is|Value of'
[ $rc -eq 0 ] || { printf '%s\n' "$out" | tail -n 40; echo "exit code $rc"; exit 1; }
! grep -q '^\[  SKIPPED \]' <<<"$out" || { echo "a window test was skipped"; exit 1; }
grep -q '^\[  PASSED  \] [1-9]' <<<"$out" || { echo "no window test ran"; exit 1; }
