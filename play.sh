#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window when there is a display,
# otherwise headless with the autoplay bot on a save of its own, which says what happened and leaves a
# picture of the last frame in the user's state folder ($XDG_STATE_HOME/skyblade/last-run.png), or
# where --screenshot FILE says. Every flag goes to the game: ./play.sh --help lists them. It installs
# only what playing needs: the test tools come with ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target skyblade
exec build/release/skyblade "$@"
