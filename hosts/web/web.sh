#!/bin/sh
# The game for web browsers: TurboJPEG for WebAssembly, both forms of the
# browser host (threads, and one thread under Asyncify) and the page, in one
# folder a static server can host.
#   hosts/web/web.sh NATIVE_BUILD OUT   NATIVE_BUILD has built the data files
# The page goes to OUT/site; the builds stay in OUT.
set -eu

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
jobs=${JOBS:-2}

# Debian's emscripten finds its JavaScript parser (acorn) here, and runs its
# output under this machine's Node only without Node's own fetch.
export NODE_PATH=/usr/share/nodejs
node_runner="node;--no-experimental-fetch"

JOBS=$jobs "$source_dir/hosts/web/turbojpeg.sh" "$out/turbojpeg"

# build_form FORM TURBOJPEG_BUILD [C++ flags]
build_form() {
    dir=$out/$1
    emcmake cmake -S "$source_dir" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DGOLF_WEB_FORM="$1" \
        "-DGOLF_WEB_TURBOJPEG=$out/turbojpeg/src;$out/turbojpeg/$2" -DGOLF_WEB_DATA="$native/data" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$node_runner" -DCMAKE_CXX_FLAGS="${3:-}" -DCMAKE_C_FLAGS="${3:-}" >"$dir.log" 2>&1 &&
        cmake --build "$dir" -j "$jobs" --target golf_web golf_groundrun >>"$dir.log" 2>&1 || {
        echo "web.sh: the $1 form did not build; from $dir.log:" >&2
        grep -m 1 -A 20 -E 'error|Error' "$dir.log" >&2 || tail -n 30 "$dir.log" >&2
        return 1
    }
}

mkdir -p "$out/threads" "$out/single"
build_form threads threads -pthread
build_form single single

site=$out/site
rm -rf "$site"
mkdir -p "$site/threads" "$site/single"
page=$source_dir/hosts/web/page
cp "$page/index.html" "$page/loader.js" "$page/manifest.webmanifest" "$site/"
version=$(sed -n 's/^project(BrambletonGolf VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
sed "s/@GOLF_VERSION@/$version/" "$page/sw.js" >"$site/sw.js"
"$native/tools/desktop/golf_icon" "$site/icon-192.png" 192 "$site/icon-512.png" 512
cp "$out/threads/hosts/web/golf.js" "$out/threads/hosts/web/golf.wasm" "$out/threads/hosts/web/golf.data" \
    "$out/threads/hosts/web/golf.worker.js" "$site/threads/"
cp "$out/single/hosts/web/golf.js" "$out/single/hosts/web/golf.wasm" "$out/single/hosts/web/golf.data" "$site/single/"
