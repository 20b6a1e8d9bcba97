#!/usr/bin/env bash
# The difficulty curve: the bot and the novice each play every level from a fresh save for seeds 0 to
# 9 (or the seeds given), and a Markdown table gives per level the runs that reached it, the wins, the
# median time of a win and the deaths. A run ends at its first lost level (five deaths in it).
#   scripts/curve.sh [SEEDS...]
set -euo pipefail
cd "$(dirname "$0")/.."
headless=build/release/skyblade-headless
[ -x "$headless" ] || cmake --build --preset release --target skyblade-headless >/dev/null
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(0 1 2 3 4 5 6 7 8 9)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for player in bot novice; do
  for s in "${seeds[@]}"; do
    mkdir -p "$work/save-$player-$s"
    XDG_DATA_HOME="$work" "$headless" "--$player" --seed "$s" --save "$work/save-$player-$s" |
      sed -n "s/^level \([0-9]*\) ([^)]*): /$player \1 /p" >>"$work/lines"
  done
done

echo "| level | bot: won | bot: median win | bot: deaths | novice: won | novice: median win | novice: deaths |"
echo "|---|---|---|---|---|---|---|"
awk -v runs="${#seeds[@]}" '
  function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    if (n == 0) return "-"
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return sprintf("%.1f s", n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2)
  }
  {
    who = $1; level = $2; key = who SUBSEP level; if (level > last) last = level
    played[key]++
    if ($3 == "won") { won[key]++; times[key] = times[key] " " $5 }
    if (match($0, /[0-9]+ deaths?$/)) deaths[key] += substr($0, RSTART) + 0
  }
  END {
    for (l = 1; l <= last; l++) {
      row = "| " l
      split("bot novice", whos, " ")
      for (w = 1; w <= 2; w++) {
        key = whos[w] SUBSEP l
        row = row sprintf(" | %d/%d | %s | %d", won[key], played[key] ? played[key] : 0, median(times[key]), deaths[key])
      }
      print row " |"
    }
  }' "$work/lines"
