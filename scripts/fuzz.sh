#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a
# corpus of the test fixtures, then replays the kept regression inputs.
# A crash, leak or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
targets=(fuzz/*.cpp)
[ -e "${targets[0]}" ] || exit 0
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMORA_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  seeds="fuzz/corpus/$name"
  work="$build/corpus/$name"
  mkdir -p "$work"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/ 2>/dev/null || true
  regress="fuzz/regressions/$name"
  if [ -d "$regress" ] && [ -n "$(ls -A "$regress")" ]; then
    echo "== $name: replaying regressions"
    "$build/fuzz/$name" "$regress"/*
  fi
  echo "== $name: fuzzing for ${seconds}s"
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/$name-" "$work" 2>&1 | tail -n 5
  if ls "$build/$name-"* >/dev/null 2>&1; then
    echo "fuzz: $name found a failing input: $(ls "$build/$name-"*)" >&2
    exit 1
  fi
done
