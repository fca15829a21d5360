#!/bin/bash
# The difficulty report of the game's level set: every level played headless by
# the goal-aware and the largest-group rules with each seed, in an optimised
# build, then per hundred levels the share won by each rule, the share of the
# moves that won plays used, the stars of won plays, and the hardest and
# easiest ten levels; then, for the goal-aware rule, the levels won in too few
# plays and each band of the target in tools/levelgen/LevelPlan.h (kTarget).
#   scripts/level_report.sh [--check] [BUILD_DIR] [SEED ...]   (default: build-rel, seed 1)
# BUILD_DIR is a Release build with the targets levelplay and levelgen built;
# the levels are played in at most PLUMORA_REPORT_JOBS (5) processes, and
# PLUMORA_REPORT_PLAYS=FILE keeps every play's line. --check plays the goal-aware
# rule only and exits 1 when a band of the target other than the stars is OFF:
# missed by more than two standard errors of its measure, since a hundred levels
# played a few times each measure a share only to a few points ("ok within noise"
# is a miss smaller than that).
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
build=${1:-build-rel}
shift || true
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1)
rules=(goals largest)
[ $check -eq 1 ] && rules=(goals)
jobs=${PLUMORA_REPORT_JOBS:-5}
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
for rule in "${rules[@]}"; do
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
cat "$work"/goals.* $([ $check -eq 1 ] || echo "$work"/largest.*) >"$work/plays"
[ -n "${PLUMORA_REPORT_PLAYS:-}" ] && cp "$work/plays" "$PLUMORA_REPORT_PLAYS"
# The target's bands, by name, from the plan.
sed -n '/^struct DifficultyTarget/,/^};/s/^ *[a-z]* \([A-Za-z]*\) = \([0-9.]*\);.*/\1 \2/p' \
  "$(dirname "$0")/../tools/levelgen/LevelPlan.h" >"$work/target"

awk -v seeds="${#seeds[@]}" -v check=$check -v noise=2 '
  FILENAME ~ /target$/ { target[$1] = $2 + 0; next }
  FILENAME ~ /notes$/ {
    # level N: difficulty D, expected E, planned P, moves|time L, features
    id = $2 + 0
    for (i = 3; i <= NF; i++) {
      if ($i == "moves" || $i == "time") { kind[id] = $i; limit[id] = $(i + 1) + 0 }
      if ($i == "target") share[id] = $(i + 1) + 0
    }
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
    if (rule == "goals") { goalPlayed[id]++; if (won) goalWon[id]++ }
    if (won) {
      wins[rule, h]++; levelWon[id]++
      if (rule == "goals") {
        allWon++; if (stars == 3) allThree++
        if (id >= target["movesUsedFrom"] && kind[id] == "moves" && limit[id] > 0) {
          x = taps / limit[id]; lateUsed += x; lateSquares += x * x; lateN++
        }
      }
      if (kind[id] == "moves" && limit[id] > 0) { used[rule, h] += taps / limit[id]; usedN[rule, h]++ }
      starN[rule, h, stars]++
    }
  }
  END {
    printf "%-10s %8s %8s %8s %8s %14s\n", "levels", "goals", "largest", "used", "used", "3 stars (won)"
    printf "%-10s %8s %8s %8s %8s %14s\n", "", "won %", "won %", "goals %", "largest %", "goals/largest %"
    for (h = 0; h < 17; h++) {
      if (!played["goals", h]) continue
      printf "%4d-%-5d %8.0f %8.0f %8.0f %8.0f %6.0f/%-6.0f\n", h * 100 + 1, h < 16 ? (h + 1) * 100 : 1630,
        100 * wins["goals", h] / played["goals", h], played["largest", h] ? 100 * wins["largest", h] / played["largest", h] : 0,
        usedN["goals", h] ? 100 * used["goals", h] / usedN["goals", h] : 0,
        usedN["largest", h] ? 100 * used["largest", h] / usedN["largest", h] : 0,
        wins["goals", h] ? 100 * starN["goals", h, 3] / wins["goals", h] : 0,
        wins["largest", h] ? 100 * starN["largest", h, 3] / wins["largest", h] : 0
    }
    for (id in levelPlayed) levelShare[id] = levelWon[id] / levelPlayed[id]
    n = 0
    for (id in levelShare) order[++n] = id
    for (i = 2; i <= n; i++) { v = order[i]; j = i - 1
      while (j > 0 && (levelShare[order[j]] > levelShare[v] || (levelShare[order[j]] == levelShare[v] && order[j] + 0 > v + 0))) { order[j + 1] = order[j]; j-- }
      order[j + 1] = v }
    never = 0
    for (i = 1; i <= n; i++) if (levelShare[order[i]] == 0) never++
    printf "never won: %d levels\n", never
    printf "hardest ten:"; for (i = 1; i <= 10 && i <= n; i++) printf " %d (%.0f %%)", order[i], 100 * levelShare[order[i]]; printf "\n"
    printf "easiest ten:"; for (i = n; i > n - 10 && i > 0; i--) printf " %d (%.0f %%)", order[i], 100 * levelShare[order[i]]; printf "\n"
    # The goal-aware rule against the target.
    printf "goal rule, levels won in under %.0f %% of plays:", 100 * target["levelWonLow"]
    low = 0
    for (id = 1; id <= 1630; id++)
      if (goalPlayed[id] && goalWon[id] / goalPlayed[id] < target["levelWonLow"]) { printf " %d", id; low++ }
    printf " (%d)\n", low
    first = 0; firstWon = 0
    for (id = 1; id <= target["firstLevels"]; id++) { first += goalPlayed[id]; firstWon += goalWon[id] }
    band("levels 1-" target["firstLevels"] " won", first ? firstWon / first : 0, se(firstWon, first), target["firstLevelsWon"], 1)
    # The hundreds: levels 1-100 ... 1501-1600, then the last hundred levels (1531-1630), so
    # that no share stands on the 30 levels past 1600 alone.
    for (h = 0; h < 16; h++) { groupPlayed[h] = played["goals", h]; groupWon[h] = wins["goals", h] }
    for (id = 1531; id <= 1630; id++) { groupPlayed[16] += goalPlayed[id]; groupWon[16] += goalWon[id] }
    # The step that passes the band by most against its own uncertainty.
    step = 0; stepSe = 0; worst = -1
    for (h = 1; h < 17; h++)
      if (groupPlayed[h] && groupPlayed[h - 1]) {
        s = groupWon[h - 1] / groupPlayed[h - 1] - groupWon[h] / groupPlayed[h]
        if (s < 0) s = -s
        e = sqrt(se(groupWon[h - 1], groupPlayed[h - 1]) ^ 2 + se(groupWon[h], groupPlayed[h]) ^ 2)
        if (s - noise * e > worst) { worst = s - noise * e; step = s; stepSe = e }
      }
    band("largest step between hundreds", step, stepSe, 0, target["hundredStep"])
    band("last hundred won (1531-1630)", groupPlayed[16] ? groupWon[16] / groupPlayed[16] : 0,
         se(groupWon[16], groupPlayed[16]), target["lastHundredWonLow"], target["lastHundredWonHigh"])
    m = lateN ? lateUsed / lateN : 0
    band("moves used by won plays from level " target["movesUsedFrom"], m,
         lateN > 1 ? sqrt((lateSquares / lateN - m * m) / lateN) : 0, target["movesUsedLow"], target["movesUsedHigh"])
    # Levels won in no goal-rule play, against what the target shares of the levels give by
    # chance with so few plays (their expected count plus three standard deviations).
    zero = 0; expected = 0; spread = 0
    for (id = 1; id <= 1630; id++) {
      if (!goalPlayed[id]) continue
      if (!goalWon[id]) zero++
      p = (1 - share[id]) ^ goalPlayed[id]; expected += p; spread += p * (1 - p)
    }
    printf "target %-42s %5d     (at most %.1f) %s\n", "levels won in no goal-rule play", zero, expected + 3 * sqrt(spread),
      zero <= expected + 3 * sqrt(spread) ? "ok" : "OFF"
    if (zero > expected + 3 * sqrt(spread)) off++
    # Every tenth level is clearly harder than the level before it, the level after it easier.
    for (id = 1; id <= 1630; id++) {
      if (!goalPlayed[id] || id % 10 > 1 && id % 10 < 9) continue
      e = id % 10; endPlays[e] += goalPlayed[id]; endWins[e] += goalWon[id]
    }
    tenth = endPlays[0] ? endWins[0] / endPlays[0] : 0
    for (e = 9; e >= 1; e -= 8)
      band("tenth levels, below the level " (e == 9 ? "before" : "after") " them", endPlays[e] ? endWins[e] / endPlays[e] - tenth : 0,
           sqrt(se(endWins[e], endPlays[e]) ^ 2 + se(endWins[0], endPlays[0]) ^ 2), target["tenthStepLow"], 1)
    starBand = 1
    band("won plays with 3 stars", allWon ? allThree / allWon : 0, se(allThree, allWon), target["threeStarsLow"], target["threeStarsHigh"])
    if (check) exit off ? 1 : 0
  }
  # The standard error of a share of n plays.
  function se(k, n,   p) { if (n < 1) return 0; p = k / n; return sqrt(p * (1 - p) / n) }
  # A band is met when the measured value lies in it; it is missed (OFF) when the value lies
  # outside it by more than `noise` standard errors of the measure, and "ok within noise" between.
  function band(name, v, e, lo, hi,   verdict) {
    verdict = (v >= lo && v <= hi) ? "ok" : (v >= lo - noise * e && v <= hi + noise * e) ? "ok within noise" : "OFF"
    printf "target %-42s %5.1f %% ±%3.1f (%.0f-%.0f %%) %s\n", name, 100 * v, 100 * e, 100 * lo, 100 * hi, verdict
    if (!starBand && verdict == "OFF") off++
  }' "$work/target" "$work/notes" "$work/plays"
