#!/usr/bin/env bash
# Builds the benchmarks optimised (no sanitizers) and runs them all, or the ones named
# (BENCH_JOBS caps the build's jobs on a shared machine).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.sh
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMORA_TESTS=OFF "${cmake_launcher[@]}"
cmake --build "$build" -j "${BENCH_JOBS:-$(nproc)}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in bench/*.cpp; do names+=("$(basename "$f" .cpp)"); done
fi
for n in "${names[@]}"; do
  echo "== $n"
  "$build/bench/$n"
done
