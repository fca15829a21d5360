#!/bin/bash
# Runs the program in a real X window on a private Xvfb display over a store
# whose highest level is 2 (so it opens on the title), clicks the title's play
# button with the X pointer, and passes when the click led through the loading
# overlay into the level map. Exits 77 (the test is skipped) when Xvfb or
# xdotool is not installed.
#   window_play_click.sh PROGRAM OUT_DIR
prog=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=suppressions=$here/window_lsan.supp:print_suppressions=0
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed (Debian packages xvfb, xdotool): skipped"
        exit 77
    fi
done
rm -rf "$out"
mkdir -p "$out/data/plumora"
printf '{"STORAGE_KEY_MAXLEVEL": 2}\n' >"$out/data/plumora/UserDefault.json"

source "$here/private_display.sh"
game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; stop_private_display' EXIT
start_private_display 800x800

XDG_DATA_HOME="$out/data" WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11 \
    "$prog" --seconds 24 --screenshot "$out/after_play.png" >"$out/log.txt" 2>&1 &
game=$!
window=$(timeout 20 xdotool search --sync --name '^Plumora$' | head -n1)
[ -n "$window" ] || { tail -n 40 "$out/log.txt"; echo "no window was opened"; exit 1; }
# The play button stands at the window's middle, 718 of the 1136 design rows down. The
# title takes a click only once it is up, which under load takes a while: click again
# every 1.5 s until the map is entered (its first line below) or the run ends.
eval "$(xdotool getwindowgeometry --shell "$window")"
x=$((WIDTH / 2))
y=$((HEIGHT * 718 / 1136))
for _ in $(seq 12); do
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1 2>/dev/null || break
    sleep 0.2
    xdotool mouseup 1 2>/dev/null || break
    for _ in $(seq 13); do
        grep -q -- "-----size h:" "$out/log.txt" && break 2
        sleep 0.1
    done
done
wait "$game"
rc=$?
game=
grep -E '^(GLViewImpl|Application|plumora):' "$out/log.txt"
[ $rc -eq 0 ] || { tail -n 40 "$out/log.txt"; echo "exit code $rc"; exit 1; }
grep -q 'on the x11 driver' "$out/log.txt" || { echo "no window was opened"; exit 1; }
grep -q -- "-----size h:" "$out/log.txt" || { tail -n 40 "$out/log.txt"; echo "the click on play did not reach the map"; exit 1; }
grep -q 'function:' "$out/log.txt" && { grep 'function:' "$out/log.txt"; echo "a screen misses a member"; exit 1; }
[ -s "$out/after_play.png" ] || { echo "no screenshot of the map"; exit 1; }
echo "play clicked at $x,$y in a ${WIDTH}x${HEIGHT} window: the map entered"
