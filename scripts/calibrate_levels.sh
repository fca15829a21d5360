#!/bin/bash
# Calibrates every level of the main set against its target share of plays won
# (targetShare in tools/levelgen, from kTarget in LevelPlan.h) and writes the
# table tools/levelgen/LevelTuning.h that the generator reads. Each round
# generates the set with the table so far, plays every level at its own limit
# with the goal-aware rule over the round's seeds, and moves each level's limit
# toward the one its plays say meets the target: the k-th smallest moves (or
# seconds) a won play used where enough plays were won, else a step up from a
# spread of plays assumed log-normal. Where the limit would leave the range the
# plan allows (its notes' "range"), the limit stays at the end of the range and
# the goal counts scale instead, by at most a quarter a round. Levels
# 1..kTarget.firstLevels that win every play keep their limit.
#   scripts/calibrate_levels.sh [BUILD_DIR] [ROUNDS] [SEEDS_PER_ROUND]
#   (default: build-rel, 4 rounds, 8 seeds; round r plays seeds F+8(r-1)..F+8r-1
#   from F = PLUMORA_CALIBRATE_SEED, 1 by default)
# BUILD_DIR is a Release build with levelplay, levelgen, levelc and the package
# built. The start is the committed table; after the run, rebuild to take the
# new table into the package. A first round from a table without limits takes
# the whole step, later rounds PLUMORA_CALIBRATE_GAIN (0.6) of it (the plays are
# noisy: a smaller part averages more rounds). The levels are played in at most
# PLUMORA_CALIBRATE_JOBS (8) processes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build-rel}" && pwd)
rounds=${2:-4}
per=${3:-8}
jobs=${PLUMORA_CALIBRATE_JOBS:-8}
firstSeed=${PLUMORA_CALIBRATE_SEED:-1}
gain=${PLUMORA_CALIBRATE_GAIN:-0.6}
player=$build/tools/levelplay/levelplay
levelgen=$build/tools/levelgen/levelgen
levelc=$build/tools/levelc/levelc
for tool in "$player" "$levelgen" "$levelc"; do
  [ -x "$tool" ] || { echo "calibrate_levels: $tool is not built" >&2; exit 2; }
done
[ -d "$build/resources/assets" ] || { echo "calibrate_levels: $build/resources holds no package" >&2; exit 2; }
header=$root/tools/levelgen/LevelTuning.h
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The build's package with the main set's two level files replaced by each round's.
mkdir -p "$work/package/assets"
for f in "$build/resources"/* "$build/resources"/.[!.]*; do
  [ -e "$f" ] && [ "$(basename "$f")" != assets ] && ln -s "$f" "$work/package/"
done
for f in "$build/resources/assets"/*; do
  case $(basename "$f") in levels_1630.png | levelsIndex_1630.png) ;; *) ln -s "$f" "$work/package/assets/" ;; esac
done

# The committed table, one line "LEVEL LIMIT GOAL_PERCENT" per level.
grep -o '{[0-9]*, [0-9]*, [0-9]*}' "$header" | tr -d '{},' >"$work/table" || true
# A table measured before moves its levels by part of each step from the first round on.
calibrated=$(awk '$2 > 0' "$work/table" | wc -l)

count=1630
for ((round = 1; round <= rounds; round++)); do
  rm -rf "$work/levels"
  "$levelgen" --tuning "$work/table" --notes "$work/notes" "$work/levels" main >/dev/null
  "$levelc" compile "$work/levels" "$work/package/assets/levels_1630.png" \
    "$work/package/assets/levelsIndex_1630.png" >/dev/null
  # Every (level, seed) play, in `jobs` processes over slices of the levels.
  pids=()
  for ((j = 0; j < jobs; j++)); do
    first=$((j * count / jobs + 1))
    last=$(((j + 1) * count / jobs))
    (
      for ((s = 1; s <= per; s++)); do
        seed=$((firstSeed + (round - 1) * per + s - 1))
        "$player" --quiet --package "$work/package" --rule goals --seed "$seed" "$first-$last" 2>/dev/null |
          grep '^level [0-9]*: [a-z ]*, taps' || true
      done
    ) >"$work/plays.$j" &
    pids+=($!)
  done
  wait "${pids[@]}"
  cat "$work"/plays.* >"$work/plays"

  awk -v out="$work/table.next" -v round="$round" -v calibrated="$calibrated" -v sigma=0.45 -v gainLater="$gain" '
    # The inverse of the standard normal distribution (rational approximation).
    function z(p,   q, t) {
      q = p < 0.5 ? p : 1 - p
      t = sqrt(-2 * log(q))
      t = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) / (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t)
      return p < 0.5 ? -t : t
    }
    FILENAME ~ /table$/ { gp[$1] = $3; next }
    FILENAME ~ /notes$/ {
      # level N: difficulty D, expected E, planned P, target T, range A-B, moves|time L, features
      id = $2 + 0; levels[id] = 1
      for (i = 3; i <= NF; i++) {
        if ($i == "target") target[id] = $(i + 1) + 0
        if ($i == "range") { split($(i + 1), r, "-"); low[id] = r[1] + 0; high[id] = r[2] + 0 }
        if ($i == "moves" || $i == "time") { kind[id] = $i; limit[id] = $(i + 1) + 0 }
      }
      next
    }
    {
      # level N: won|..., taps T, moves left M, ...
      id = $2 + 0; n[id]++
      if ($3 != "won,") next
      for (i = 3; i <= NF; i++) {
        if ($i == "taps") taps = $(i + 1) + 0
        if ($i == "left") left = $(i + 1) + 0
      }
      used = kind[id] == "time" ? limit[id] - left : taps
      if (used > limit[id]) used = limit[id]
      if (used < 1) used = 1
      w[id]++; u[id, w[id]] = used
    }
    END {
      for (id = 1; id <= 1630; id++) {
        if (!(id in levels)) continue
        t = target[id]; L = limit[id]; g = (id in gp) ? gp[id] : 100
        plays = n[id] + 0; wins = w[id] + 0
        if (plays) { h = int((id - 1) / 100); hp[h] += plays; hw[h] += wins; ht[h] += t * plays }
        if (!plays || L < 1) { print id, L, g > out; continue }
        # The won plays sorted by what they used.
        for (i = 1; i <= wins; i++) s[i] = u[id, i]
        for (i = 2; i <= wins; i++) { v = s[i]; j = i - 1; while (j > 0 && s[j] > v) { s[j + 1] = s[j]; j-- } s[j + 1] = v }
        # The target share as a position among the plays sorted by need, between two order
        # statistics; a lost play needed more than the limit, so the first of them counts as L.
        pos = t * (plays + 1); k = int(pos); fr = pos - k
        if (k < 1) { k = 1; fr = 0 }
        if (k > plays) { k = plays; fr = 1 }
        s[wins + 1] = L
        if (wins == plays && t >= 0.95) want = L
        else if (wins >= k) want = s[k] + fr * (s[k + 1] - s[k])
        else {
          q = (wins + 0.5) / (plays + 1); tt = t > 0.97 ? 0.97 : t
          f = exp(sigma * (z(tt) - z(q))); if (f > 2) f = 2
          want = L * f
        }
        if (round > 1 || calibrated) want = L * exp(gainLater * log(want / L))
        # In the plan'"'"'s goal counts, then split into a limit in range and a goal scale.
        # A level'"'"'s need does not follow its goal counts in proportion (the last papers of
        # a board cost the most), so the scale moves by at most a quarter a round, and a
        # limit at an end of its range stays there until the goals are back at the plan'"'"'s.
        eff = want * 100 / g
        if (eff > high[id]) { lim = high[id]; ng = 100 * high[id] / eff }
        else if (eff < low[id]) { lim = low[id]; ng = 100 * low[id] / eff }
        else { lim = int(eff + 0.5); ng = 100 }
        if (ng > 1.25 * g) ng = 1.25 * g
        if (ng < g / 1.25) ng = g / 1.25
        if (g < 100) { lim = high[id]; if (ng > 100) ng = 100 }
        if (g > 100) { lim = low[id]; if (ng < 100) ng = 100 }
        g = int(ng + 0.5)
        if (g < 10) g = 10; if (g > 1000) g = 1000
        print id, lim, g > out
      }
      printf "round %d: levels  won %%  target %%\n", round
      for (h = 0; h < 17; h++) if (hp[h]) printf "  %4d-%-4d  %5.1f  %5.1f\n", h * 100 + 1, h < 16 ? (h + 1) * 100 : 1630, 100 * hw[h] / hp[h], 100 * ht[h] / hp[h]
    }' "$work/table" "$work/notes" "$work/plays"
  mv "$work/table.next" "$work/table"
done

# The header, six levels a line.
{
  cat <<'EOF'
#pragma once

// Written by scripts/calibrate_levels.sh: each level's limit and goal counts as
// measured play calibrated them (see LevelTune in LevelPlan.h), sorted by level.

#include "LevelPlan.h"

namespace levelgen {

inline constexpr LevelTune kLevelTuning[] = {
EOF
  sort -n "$work/table" | awk '{ line = line sprintf(" {%d, %d, %d},", $1, $2, $3) }
    NR % 6 == 0 { print "   " line; line = "" } END { if (line != "") print "   " line }'
  cat <<'EOF'
};

} // namespace levelgen
EOF
} >"$header.new"
mv "$header.new" "$header"
echo "calibrate_levels: wrote $header"
