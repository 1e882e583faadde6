#!/usr/bin/env bash
# Builds the browser version of the game into a folder of static files
# (default build/web/site): index.html, runner.js, runner.wasm, runner.data.
#
# First the libraries the game needs that have no WebAssembly build in Debian:
# SDL2, FreeType, SDL2_ttf, SDL2_mixer (WAV only) and SQLite, each from Debian's own
# source package (apt-get source, through the deb-src entry that
# tools/install-web-deps.sh adds), built once with emscripten into build/web/deps
# and kept; then the game itself with the same CMake lists as the desktop build.
#
# Emscripten's system libraries come precompiled in a cache that Debian freezes; the
# build works on a writable copy of it (build/web/em-cache), so what is missing
# (e.g. the SDL2-free libc variants) is built there and kept.
#
# Usage: tools/build-web.sh [--out DIR] [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

out=$top/build/web/site
jobs=${JOBS:-4}
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$(realpath -m "$2"); shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "usage: tools/build-web.sh [--out DIR] [--jobs N]" >&2; exit 2 ;;
  esac
done

tools/install-web-deps.sh

web=$top/build/web
deps=$web/deps
prefix=$deps/prefix
mkdir -p "$deps/src" "$deps/build" "$prefix"

# Debian's node modules (acorn, for emscripten's JavaScript optimizer), also for a
# node that is not Debian's own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_CACHE=$web/em-cache
export EM_FROZEN_CACHE=""
if [ ! -f "$EM_CACHE/.copied" ]; then
  rm -rf "$EM_CACHE"
  cp -r /usr/share/emscripten/cache "$EM_CACHE"
  rm -f "$EM_CACHE/cache.lock"
  touch "$EM_CACHE/.copied"
fi

# The emscripten toolchain searches only its own sysroot; the libraries built here
# are found by adding their prefix to the roots it searches.
cmake_web=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_FIND_ROOT_PATH=$prefix" "-DCMAKE_PREFIX_PATH=$prefix" "-DCMAKE_INSTALL_PREFIX=$prefix")

# Unpacks Debian's source package $1 into deps/src/$1 (once) and prints the folder.
source_of() {
  local pkg=$1 dir=$deps/src/$1
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$deps/src/$pkg-dl"
    mkdir -p "$deps/src/$pkg-dl"
    (cd "$deps/src/$pkg-dl" && apt-get source -qq "$pkg" >/dev/null 2>&1)
    local unpacked
    unpacked=$(find "$deps/src/$pkg-dl" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$unpacked" "$dir"
    rm -rf "$deps/src/$pkg-dl"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Builds and installs a CMake project once: build_cmake NAME SOURCE-DIR [options].
build_cmake() {
  local name=$1 src=$2
  shift 2
  [ -f "$deps/build/$name/.installed" ] && return 0
  echo "== web dependency: $name"
  rm -rf "$deps/build/$name"
  "${cmake_web[@]}" -S "$src" -B "$deps/build/$name" "$@" >/dev/null
  cmake --build "$deps/build/$name" -j "$jobs" >/dev/null
  cmake --install "$deps/build/$name" >/dev/null
  touch "$deps/build/$name/.installed"
}

build_cmake sdl2 "$(source_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_cmake freetype "$(source_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_cmake sdl2_ttf "$(source_of libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
# The game's sounds are all WAV: every other decoder is left out.
build_cmake sdl2_mixer "$(source_of libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON

# SQLite's source package is its full tree: its own build makes the one-file
# amalgamation (with the host's compiler and tclsh), which emscripten then compiles.
# Without WAL: the browser's file system has no shared memory for its index, and a
# rollback journal is as safe for one page writing alone.
if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  echo "== web dependency: sqlite3"
  src=$(source_of sqlite3)
  rm -rf "$deps/build/sqlite3"
  mkdir -p "$deps/build/sqlite3"
  (cd "$deps/build/sqlite3" && "$src/configure" >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  mkdir -p "$prefix/include" "$prefix/lib"
  emcc -O2 -c "$deps/build/sqlite3/sqlite3.c" -o "$deps/build/sqlite3/sqlite3.o" \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DQS=0 -DSQLITE_OMIT_WAL
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/build/sqlite3/sqlite3.o"
  cp "$deps/build/sqlite3/sqlite3.h" "$prefix/include/"
fi

# Header-only libraries from the system, each linked in alone (never the whole
# system include folder, whose C library headers are not emscripten's).
for h in glm nlohmann CLI spdlog fmt stb; do
  [ -e "$prefix/include/$h" ] || ln -s "/usr/include/$h" "$prefix/include/$h"
done

# The game, with the tree's own CMake lists (new game sources are picked up as on
# the desktop). Release: -O2 code, no debug info.
echo "== the game for the browser"
"${cmake_web[@]}" -S "$top" -B "$web/game" "-DRUNNER_WEB_PREFIX=$prefix" >/dev/null
cmake --build "$web/game" -j "$jobs" --target runner

rm -rf "$out"
mkdir -p "$out"
for f in index.html index.js index.wasm index.data; do cp "$web/game/apps/runner/$f" "$out/"; done
# Compressed copies beside the files where that pays (runner-server sends the one
# the browser accepts): brotli and gzip, each kept when it saves a tenth or more.
for f in "$out"/index.*; do
  size=$(stat -c %s "$f")
  brotli -q 11 -f -k -o "$f.br" "$f"
  gzip -9 -n -c "$f" >"$f.gz"
  for c in "$f.br" "$f.gz"; do
    [ $(($(stat -c %s "$c") * 10)) -lt $((size * 9)) ] || rm -f "$c"
  done
done
raw=$(cat "$out"/index.html "$out"/index.js "$out"/index.wasm "$out"/index.data | wc -c)
first=0
for f in index.html index.js index.wasm index.data; do
  if [ -f "$out/$f.br" ]; then first=$((first + $(stat -c %s "$out/$f.br")))
  else first=$((first + $(stat -c %s "$out/$f"))); fi
done
echo "== the site is in ${out#"$top"/}: first visit $((raw / 1024)) KiB, $((first / 1024)) KiB with brotli"
