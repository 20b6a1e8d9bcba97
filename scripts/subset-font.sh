#!/usr/bin/env bash
# Makes data/fonts/DejaVuSans.ttf, the game's UI font: Debian's DejaVu Sans cut down to the code points
# the text atlas bakes (ASCII, Latin-1, a few punctuation marks and symbols, U+FFFD), hinting dropped
# (the atlas rasterises unhinted). Run it again only when the atlas's set of code points changes.
set -euo pipefail
cd "$(dirname "$0")/.."
pyftsubset /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
  --unicodes=U+0020-007E,U+00A0-00FF,U+2013,U+2014,U+2018,U+2019,U+201C,U+201D,U+2022,U+2026,U+20AC,U+2190-2193,U+2605,U+2665,U+2713,U+2715,U+FFFD \
  --layout-features='kern' --no-hinting --drop-tables+=MATH --output-file=data/fonts/DejaVuSans.ttf
