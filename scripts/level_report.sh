#!/bin/bash
# The difficulty report of the game's level set: every level played headless by
# the goal-aware and the largest-group rules with each seed, in an optimised
# build, then per hundred levels the share won by each rule, the share of the
# moves that won plays used, the stars of won plays, and the hardest and
# easiest ten levels.
#   scripts/level_report.sh [BUILD_DIR] [SEED ...]     (default: build-rel, seed 1)
# BUILD_DIR is a Release build with the targets levelplay and levelgen built;
# the levels are played in at most PLUMORA_REPORT_JOBS (6) processes.
set -euo pipefail
build=${1:-build-rel}
shift || true
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1)
jobs=${PLUMORA_REPORT_JOBS:-6}
player=$build/tools/levelplay/levelplay
levelgen=$build/tools/levelgen/levelgen
for tool in "$player" "$levelgen"; do
  [ -x "$tool" ] || { echo "level_report: $tool is not built" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each level's limit and features, as the build generated them.
"$levelgen" --notes "$work/notes" "$work/levels" main >/dev/null

count=1630
for rule in goals largest; do
  for seed in "${seeds[@]}"; do
    pids=()
    for ((j = 0; j < jobs; j++)); do
      first=$((j * count / jobs + 1))
      last=$(((j + 1) * count / jobs))
      "$player" --quiet --rule "$rule" --seed "$seed" "$first-$last" 2>/dev/null |
        grep '^level [0-9]*: [a-z ]*, taps' | sed "s/^/$rule $seed /" >"$work/$rule.$seed.$j" &
      pids+=($!)
    done
    wait "${pids[@]}"
  done
done
cat "$work"/goals.* "$work"/largest.* >"$work/plays"

awk -v seeds="${#seeds[@]}" '
  FNR == NR {
    # level N: difficulty D, expected E, planned P, moves|time L, features
    id = $2 + 0
    for (i = 3; i <= NF; i++) if ($i == "moves" || $i == "time") { kind[id] = $i; limit[id] = $(i + 1) + 0 }
    next
  }
  {
    rule = $1; id = $4 + 0; won = ($5 == "won,")
    for (i = 5; i <= NF; i++) {
      if ($i == "taps") taps = $(i + 1) + 0
      if ($i == "stars") stars = $(i + 1) + 0
    }
    h = int((id - 1) / 100)
    played[rule, h]++; levelPlayed[id]++
    if (won) {
      wins[rule, h]++; levelWon[id]++
      if (kind[id] == "moves" && limit[id] > 0) { used[rule, h] += taps / limit[id]; usedN[rule, h]++ }
      starN[rule, h, stars]++
    }
  }
  END {
    printf "%-10s %8s %8s %8s %8s %14s\n", "levels", "goals", "largest", "used", "used", "3 stars (won)"
    printf "%-10s %8s %8s %8s %8s %14s\n", "", "won %", "won %", "goals %", "largest %", "goals/largest %"
    for (h = 0; h < 17; h++) {
      if (!played["goals", h]) continue
      printf "%4d-%-5d %8.0f %8.0f %8.0f %8.0f %6.0f/%-6.0f\n", h * 100 + 1, (h + 1) * 100,
        100 * wins["goals", h] / played["goals", h], 100 * wins["largest", h] / played["largest", h],
        usedN["goals", h] ? 100 * used["goals", h] / usedN["goals", h] : 0,
        usedN["largest", h] ? 100 * used["largest", h] / usedN["largest", h] : 0,
        wins["goals", h] ? 100 * starN["goals", h, 3] / wins["goals", h] : 0,
        wins["largest", h] ? 100 * starN["largest", h, 3] / wins["largest", h] : 0
    }
    for (id in levelPlayed) share[id] = levelWon[id] / levelPlayed[id]
    n = 0
    for (id in share) order[++n] = id
    for (i = 2; i <= n; i++) { v = order[i]; j = i - 1
      while (j > 0 && (share[order[j]] > share[v] || (share[order[j]] == share[v] && order[j] + 0 > v + 0))) { order[j + 1] = order[j]; j-- }
      order[j + 1] = v }
    never = 0
    for (i = 1; i <= n; i++) if (share[order[i]] == 0) never++
    printf "never won: %d levels\n", never
    printf "hardest ten:"; for (i = 1; i <= 10 && i <= n; i++) printf " %d (%.0f %%)", order[i], 100 * share[order[i]]; printf "\n"
    printf "easiest ten:"; for (i = n; i > n - 10 && i > 0; i--) printf " %d (%.0f %%)", order[i], 100 * share[order[i]]; printf "\n"
  }' "$work/notes" "$work/plays"
