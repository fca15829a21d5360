#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test once,
# then each test program once more in a shuffled order (CTest's *_shuffled tests), then the fuzz targets,
# then the level set's difficulty bands, played by an optimised level player.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.sh
build=${BUILD_DIR:-build-asan}
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLUMORA_SANITIZE=ON -DPLUMORA_WERROR=ON -DCMAKE_CXX_FLAGS="-O1" \
  "${cmake_launcher[@]}"
cmake --build "$build" -j "$jobs"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# intercept_tls_get_addr=0: the leak scan otherwise reads a stale dynamic-TLS range of the
# GL driver's libraries and crashes at exit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
if [ -x scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh
fi
# Every level of the game's set played by the goal-aware rule with four fixed seeds the
# calibration did not use; each band of the target in tools/levelgen/LevelPlan.h is checked.
levels_build=${LEVELS_BUILD_DIR:-build-levels}
cmake -S . -B "$levels_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMORA_WERROR=ON \
  -DPLUMORA_TESTS=OFF -DPLUMORA_BENCH=OFF "${cmake_launcher[@]}" >/dev/null
cmake --build "$levels_build" -j "$jobs" --target levelplay levelgen
PLUMORA_REPORT_JOBS=$jobs bash scripts/level_report.sh --check "$levels_build" 101 102 103 104
