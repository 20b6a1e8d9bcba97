#!/usr/bin/env bash
# A contact sheet of a level-1 fight: the bot plays level 1 from a fresh save and a picture is taken
# every half second (30 frames) from the title to the win screen, then laid out in rows of six.
#   scripts/contact-sheet.sh [OUT.png] [SEED]      (default docs/level1-contact-sheet.png, seed 5)
# Needs ImageMagick's montage (scripts/install-deps.sh docs).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/level1-contact-sheet.png}
seed=${2:-5}
command -v montage >/dev/null || { echo "montage is missing: run scripts/install-deps.sh docs" >&2; exit 1; }
game=build/release/skyblade
[ -x "$game" ] || cmake --build --preset release --target skyblade >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}

frames=()
for ((n = 3, i = 0; i < 80; n = (i + 1) * 30, i++)); do
  shot=$(printf '%s/%04d.png' "$work" "$n")
  line=$(XDG_DATA_HOME="$work/data-$n" "$game" --bot --seed "$seed" --frames "$n" --screenshot "$shot" 2>&1 |
    grep '^After' || true)
  [ -f "$shot" ] || { echo "no picture at frame $n: $line" >&2; exit 1; }
  frames+=("$shot")
  # The sheet ends with the win screen, or where the game moved past level 1.
  case "$line" in *"(Win, level 1)"* | *Level02*) break ;; esac
done

# a palette of 256 colours keeps the sheet small enough to keep in the repository
montage "${frames[@]}" -tile 6x -geometry 180x320+2+2 -background '#202020' -colors 256 "PNG8:$out"
echo "$out: ${#frames[@]} pictures, every half second from the title to the win"
