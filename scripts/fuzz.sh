#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a
# corpus of the test fixtures, then replays the kept regression inputs.
# A crash, leak or sanitizer report fails the run; the whole report and the
# failing input (base64) are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.sh
build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
targets=(fuzz/*.cpp)
[ -e "${targets[0]}" ] || exit 0
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMORA_FUZZ=ON -DPLUMORA_WERROR=ON \
  "${cmake_launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}

# Prints a failed run's log and every input it left behind, then fails.
report_failure() {
  local name=$1 log=$2
  echo "fuzz: $name failed; its whole output:" >&2
  cat "$log" >&2
  local input
  for input in "$build/$name-"*; do
    [ -f "$input" ] || continue
    echo "fuzz: $name failing input $input ($(stat -c %s "$input") bytes), base64:" >&2
    base64 "$input" >&2
  done
  exit 1
}

for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  seeds="fuzz/corpus/$name"
  work="$build/corpus/$name"
  log="$build/$name.log"
  rm -f "$build/$name-"*
  mkdir -p "$work"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/ 2>/dev/null || true
  # fuzz/<name>.seeds lists folders of fixtures (one per line) that seed the corpus.
  if [ -f "fuzz/$name.seeds" ]; then
    while read -r dir; do
      [ -n "$dir" ] && [ -d "$dir" ] && find "$dir" -maxdepth 1 -type f -exec cp {} "$work"/ \;
    done < "fuzz/$name.seeds"
  fi
  if [ -z "$(ls -A "$work")" ]; then
    echo "fuzz: $name has no seeds: add fuzz/corpus/$name/ or fuzz/$name.seeds" >&2
    exit 1
  fi
  regress="fuzz/regressions/$name"
  if [ -d "$regress" ] && [ -n "$(ls -A "$regress")" ]; then
    echo "== $name: replaying regressions"
    "$build/fuzz/$name" "$regress"/* >"$log" 2>&1 || report_failure "$name" "$log"
  fi
  echo "== $name: fuzzing for ${seconds}s from $(ls "$work" | wc -l) inputs"
  rc=0
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/$name-" "$work" >"$log" 2>&1 || rc=$?
  if [ $rc -ne 0 ] || ls "$build/$name-"* >/dev/null 2>&1; then
    report_failure "$name" "$log"
  fi
  tail -n 1 "$log"
done
