#!/bin/sh
# Brambleton Golf: set up a Debian machine, build, and play or test.
#   ./build.sh play [game options]   build and start the game
#   ./build.sh test                  build and run every test, then again
#                                    under AddressSanitizer and UBSan
set -eu

cd "$(dirname "$0")"

PACKAGES="cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libturbojpeg0-dev
  libjpeg62-turbo-dev libpng-dev libfreetype-dev fonts-dejavu-core libgtest-dev
  libbenchmark-dev libcairo2-dev xvfb xauth xdotool"

JOBS=$(nproc 2>/dev/null || echo 2)

missing_packages() {
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

install_missing() {
    missing=$(missing_packages)
    [ -z "$missing" ] && return 0
    echo "Installing:" $missing
    if [ "$(id -u)" -eq 0 ]; then
        as_root=""
    elif command -v sudo >/dev/null 2>&1; then
        as_root="sudo"
    else
        echo "build.sh: these packages are missing and neither root nor sudo is at hand:" $missing >&2
        exit 1
    fi
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}

# build DIR [cmake options]
build() {
    dir=$1
    shift
    cmake -S . -B "$dir" "$@"
    cmake --build "$dir" -j "$JOBS"
}

run_tests() {
    ctest --test-dir "$1" --output-on-failure -j "$JOBS"
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
    play)
        install_missing
        build build -DCMAKE_BUILD_TYPE=Release
        exec build/golf "$@"
        ;;
    test)
        install_missing
        build build -DCMAKE_BUILD_TYPE=Release
        run_tests build
        # The content tools run during the build, so the sanitizers watch them too.
        export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
        export LSAN_OPTIONS="suppressions=$(pwd)/.ci/lsan.supp:print_suppressions=0"
        build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOLF_SANITIZE=ON -DGOLF_BENCHMARKS=OFF
        run_tests build-asan
        ;;
    *)
        echo "usage: ./build.sh play [game options] | ./build.sh test" >&2
        exit 2
        ;;
esac
