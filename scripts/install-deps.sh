#!/usr/bin/env bash
# Installs the Debian packages the groups named need: "play" (the default: what building and playing
# the game takes), "test" (that, and the test, benchmark and format tools ./test.sh uses), "fuzz" (that,
# and the compiler the fuzz targets are built with, for scripts/fuzz.sh), "docs" (the image tools that
# lay out the pictures of docs/, for scripts/contact-sheet.sh), "web" (the browser build's compiler, for
# ./play.sh --web) or "web-test" (that, and the browser, Node and the browser test's npm packages from
# tests/web/package-lock.json). Safe to run again: it only calls apt-get when something on the list is
# missing, and it waits for another install's package lock instead of failing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git lld
  libbullet-dev libsdl2-dev libepoxy-dev libglm-dev libstb-dev nlohmann-json3-dev
  fonts-dejavu-core libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
)
test_tools=(libgtest-dev libgmock-dev libbenchmark-dev clang-format)
web_test=false
[ $# -gt 0 ] || set -- play
for group in "$@"; do
  case "$group" in
    play) ;;
    test) packages+=("${test_tools[@]}") ;;
    fuzz) packages+=("${test_tools[@]}" clang libclang-rt-14-dev) ;;
    docs) packages+=(imagemagick) ;;
    web) packages+=(emscripten python3) ;;
    web-test)
      packages+=(emscripten python3 chromium)
      web_test=true
      # A Node from elsewhere (with its own npm) serves as well as Debian's.
      command -v node >/dev/null || packages+=(nodejs)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *)
      echo "usage: $0 [play|test|fuzz|docs|web|web-test]..." >&2
      exit 2
      ;;
  esac
done

# The browser test's packages, exactly as locked, again only when the lock changed. The browser is
# Debian's chromium: nothing downloads one of its own.
npm_packages() {
  local dir lock
  dir="$(dirname "$0")/../tests/web"
  lock="$dir/node_modules/.package-lock.json"
  if [ ! -f "$lock" ] || [ "$dir/package-lock.json" -nt "$lock" ]; then
    (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  if $web_test; then npm_packages; fi
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}" >&2
  echo "run this script as root (or: sudo $0)" >&2
  exit 1
fi

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the lock (a second build at the same time): wait up to ten minutes for it.
lock=(-o DPkg::Lock::Timeout=600)
# The package lists have a lock of their own that the option may not cover: wait for that one too.
update() {
  local out
  for _ in $(seq 120); do
    if out=$(apt-get "${lock[@]}" update -qq 2>&1); then return 0; fi
    grep -qi lock <<<"$out" || break
    sleep 5
  done
  echo "$out" >&2
  return 1
}
update
apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
if $web_test; then npm_packages; fi
