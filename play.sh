#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window when there is a display,
# otherwise headless with the autoplay bot on a save of its own, which says what happened and leaves a
# picture of the last frame in the user's state folder ($XDG_STATE_HOME/skyblade/last-run.png), or
# where --screenshot FILE says. Every flag goes to the game: ./play.sh --help lists them. It installs
# only what playing needs: the test tools come with ./test.sh.
#
# ./play.sh --web [--bind ADDRESS] [--port N] builds the browser page instead and serves it, on
# 127.0.0.1:8080 unless told otherwise (--bind 0.0.0.0 lets a phone on the same network open it).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = --web ]; then
  shift
  bash scripts/install-deps.sh web
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$(nproc)"
  exec python3 scripts/serve-web.py "$@" build/web
fi
bash scripts/install-deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target skyblade
exec build/release/skyblade "$@"
