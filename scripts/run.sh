#!/usr/bin/env bash
# Builds the game and runs it: in a window when a display is available,
# otherwise offscreen for a few seconds. Extra arguments go to the program
# (`--help` lists them). It runs the package packed as a phone's is (the
# manifest and the enciphered files, read through the resource store); for
# development, PLUMORA_LOOSE=1 runs the build's loose files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMORA_TESTS=OFF "${cmake_launcher[@]}"
cmake --build "$build" -j "$(nproc)" --target plumora
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ "${PLUMORA_LOOSE:-0}" = 1 ]; then
  PLUMORA_RESOURCES="$(cd "$build" && pwd)/resources"
  export PLUMORA_RESOURCES
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=offscreen
  exec "$build/app/plumora" --headless --seconds 3 "$@"
fi
exec "$build/app/plumora" "$@"
