#!/bin/sh
# TurboJPEG for WebAssembly from Debian's own source package of libjpeg-turbo,
# so that the browser decodes the game's pictures to the same pixels as the
# desktop. The source list is a private one, handed to apt-get alone.
#   hosts/web/turbojpeg.sh WORKDIR   builds WORKDIR/single and WORKDIR/threads
set -eu

work=$(mkdir -p "$1" && cd "$1" && pwd)
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$work/src"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
apt_options="-o Dir::Etc::SourceList=$apt_dir/sources.list -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::Lists=$apt_dir/lists -o Debug::NoLocking=1"

# fetch_source: the source package, unpacked into WORKDIR/src.
# shellcheck disable=SC2086
fetch_source() {
    apt-get -q $apt_options update &&
        (cd "$work" && apt-get -q $apt_options source --download-only libjpeg-turbo) &&
        rm -rf "$work/src" &&
        dpkg-source --no-check -x "$(ls "$work"/libjpeg-turbo_*.dsc | head -n 1)" "$work/src"
}

# fail LOG: says which step failed, with the end of its log.
fail() {
    echo "turbojpeg.sh: this step failed; the end of $1:" >&2
    tail -n 30 "$1" >&2
    exit 1
}

if [ ! -f "$work/src/CMakeLists.txt" ]; then
    fetch_source >"$work/fetch.log" 2>&1 || fail "$work/fetch.log"
fi

# configure_and_build DIR [C flags]
configure_and_build() {
    dir=$work/$1
    [ -f "$dir/libturbojpeg.a" ] && return 0
    emcmake cmake -S "$work/src" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DWITH_SIMD=0 -DENABLE_SHARED=0 \
        -DWITH_TURBOJPEG=1 -DWITH_JAVA=0 -DCMAKE_C_FLAGS="${2:-}" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="node;--no-experimental-fetch" >"$dir.log" 2>&1 &&
        cmake --build "$dir" -j "${JOBS:-2}" --target turbojpeg-static >>"$dir.log" 2>&1
}

configure_and_build single || fail "$work/single.log"
configure_and_build threads -pthread || fail "$work/threads.log"
