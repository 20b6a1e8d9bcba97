#!/usr/bin/env bash
# Installs the Debian packages a group needs: "play" (the default: what building and playing the game
# takes), "test" (that, and the test, benchmark and format tools ./test.sh uses) or "fuzz" (that, and
# the compiler the fuzz targets are built with, for scripts/fuzz.sh) or "docs" (the image tools that lay
# out the pictures of docs/, for scripts/contact-sheet.sh). Safe to run again: it only calls
# apt-get when something on the list is missing, and it waits for another install's package lock
# instead of failing.
set -euo pipefail

group=${1:-play}
packages=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev libsdl2-dev libepoxy-dev libglm-dev libstb-dev nlohmann-json3-dev
  fonts-dejavu-core libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
)
case "$group" in
  play) ;;
  test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-format) ;;
  fuzz) packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-format clang libclang-rt-14-dev) ;;
  docs) packages+=(imagemagick) ;;
  *)
    echo "usage: $0 [play|test|fuzz|docs]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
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
