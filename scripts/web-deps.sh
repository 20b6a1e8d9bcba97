#!/usr/bin/env bash
# Builds the two libraries the browser build links, SDL2 and Bullet, with Emscripten from Debian's own
# source packages, into <dir>/install (static libraries and headers). The sources come through a source
# list of this script's own, so the machine's apt set-up is left as it is. Does nothing when the
# libraries are already there. Usage: scripts/web-deps.sh <dir>
set -euo pipefail
dir=$(realpath -m "${1:?usage: web-deps.sh <dir>}")
prefix=$dir/install
if [ -f "$prefix/lib/libSDL2.a" ] && [ -f "$prefix/lib/libBulletDynamics.a" ]; then exit 0; fi
mkdir -p "$dir/lists/partial"
cd "$dir"

# The binary sources of this machine, as source sources.
: >src.sources
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" >>src.sources && echo >>src.sources
done
: >src.list
[ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >src.list
apt=(-o Dir::Etc::SourceList="$dir/src.list" -o Dir::Etc::SourceParts="$dir/parts"
  -o Dir::State::Lists="$dir/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
mkdir -p parts && cp src.sources parts/src.sources
if ! ls -d bullet-*/ libsdl2-*/ >/dev/null 2>&1; then
  apt-get "${apt[@]}" update -qq
  apt-get "${apt[@]}" source -qq bullet libsdl2
fi
sdl=$(ls -d libsdl2-*/ | head -1)
bullet=$(ls -d bullet-*/ | head -1)

# emcc's optimizer needs Debian's acorn module, which a node from elsewhere does not see.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${JOBS:-4}
emcmake cmake -S "$sdl" -B sdl-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
cmake --build sdl-build -j "$jobs" >/dev/null
cmake --install sdl-build >/dev/null
emcmake cmake -S "$bullet" -B bullet-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_SHARED_LIBS=OFF \
  -DINSTALL_LIBS=ON >/dev/null
cmake --build bullet-build -j "$jobs" >/dev/null
cmake --install bullet-build >/dev/null
echo "web libraries built in $prefix"
