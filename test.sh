#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds a Release and a sanitizer (ASan + UBSan)
# configuration with warnings as errors and runs every test of both (the layer test among them); then
# builds the browser page and plays it in Debian's chromium (tests/web/page-test.mjs, its screenshots
# in build/web-test/).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh test web-test
echo "== format =="
git ls-files -z -- '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror
jobs=$(nproc)
for preset in release sanitize; do
  echo "== $preset =="
  cmake --preset "$preset" -DSKYBLADE_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== web =="
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
node tests/web/page-test.mjs build/web-test
