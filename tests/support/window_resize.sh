#!/bin/bash
# Runs the program in a real X window on a private Xvfb display of 1280x1024,
# resizes its window to WIDTHxHEIGHT once it is open, and lets it write its
# last frame (after the resize) to SHOT.png. Prints the program's lines.
# Exits 77 when Xvfb or xdotool is not installed.
#   window_resize.sh PROGRAM SHOT.png WIDTH HEIGHT
prog=$1
shot=$2
width=$3
height=$4
here=$(cd "$(dirname "$0")" && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=suppressions=$here/window_lsan.supp:print_suppressions=0
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: skipped"
        exit 77
    fi
done
rm -f "$shot"
mkdir -p "$(dirname "$shot")"
out=$(mktemp)
displays=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displays" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$displays" "$out"' EXIT
for _ in $(seq 100); do
    [ -s "$displays" ] && break
    sleep 0.1
done
display=$(head -n1 "$displays")
[ -n "$display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$display"

WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11 "$prog" --seconds 3 --screenshot "$shot" >"$out" 2>&1 &
game=$!
for _ in $(seq 300); do
    grep -q 'on the x11 driver' "$out" && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
window=$(xdotool search --name '^Plumora$' 2>/dev/null | head -n1)
if [ -n "$window" ]; then
    xdotool windowsize "$window" "$width" "$height"
fi
wait "$game"
rc=$?
cat "$out"
[ -n "$window" ] || { echo "no window named Plumora"; exit 1; }
exit $rc
