#!/bin/bash
# Runs the program in a real X window on a private Xvfb display for one second
# (WINDOW_SECONDS when set) with --screenshot, and passes when the program
# exits with 0 and the window's last frame was written.
# Exits 77 (the test is skipped) when Xvfb is not installed.
#   window_screenshot.sh PROGRAM SHOT.png [PROGRAM OPTIONS...]
prog=$1
shot=$2
here=$(cd "$(dirname "$0")" && pwd)
# The sanitizer settings of scripts/test.sh when run on its own: X and GL libraries keep memory.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1:intercept_tls_get_addr=0}
# The X driver's session-bus library keeps a buffer: its own suppression file.
export LSAN_OPTIONS=suppressions=$here/window_lsan.supp:print_suppressions=0
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed (Debian package xvfb): skipped"
    exit 77
fi
rm -f "$shot"
mkdir -p "$(dirname "$shot")"

source "$here/private_display.sh"
trap stop_private_display EXIT
start_private_display 800x600

out=$(WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11 "$prog" --seconds "${WINDOW_SECONDS:-1}" --screenshot "$shot" "${@:3}" 2>&1)
rc=$?
printf '%s\n' "$out" | grep -E '^(GLViewImpl|Application|plumora|adshow):'
[ $rc -eq 0 ] || { printf '%s\n' "$out" | tail -n 40; echo "exit code $rc"; exit 1; }
grep -q 'on the x11 driver' <<<"$out" || { echo "no window was opened"; exit 1; }
grep -qF "frame written to $shot" <<<"$out" || { echo "no screenshot taken"; exit 1; }
[ -s "$shot" ] || { echo "$shot is missing or empty"; exit 1; }
