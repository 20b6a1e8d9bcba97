#!/usr/bin/env bash
# Installs what is missing, builds a Release and a sanitizer (ASan + UBSan) configuration and runs
# every test of both; then builds the browser page and plays it in Debian's chromium
# (tests/web/page-test.mjs, its screenshots in build/web-test/).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh test web-test
jobs=$(nproc)
for preset in release sanitize; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== web =="
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
node tests/web/page-test.mjs build/web-test
