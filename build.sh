#!/bin/sh
# Brambleton Golf: set up a Debian machine, build, and play or test.
#   ./build.sh play [game options]   build the game and its data, and start it
#   ./build.sh test                  build everything and run every test, then
#                                    again under AddressSanitizer and UBSan, then fuzz
#   ./build.sh fuzz                  fuzz the readers of the library, the fonts,
#                                    the maps, the player's records and the
#                                    headless script (clang's libFuzzer)
set -eu

cd "$(dirname "$0")"

# What the game needs to be built and to run; then what only the tests, the
# benchmarks, the fuzzing and the package's test need besides.
GAME_PACKAGES="cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libturbojpeg0-dev
  libjpeg62-turbo-dev libpng-dev libfreetype-dev fonts-dejavu-core libcairo2-dev"
TEST_PACKAGES="libgtest-dev libbenchmark-dev xvfb xauth xdotool clang libclang-rt-14-dev
  dpkg-dev file appstream desktop-file-utils"

JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Seconds each fuzz target runs.
FUZZ_SECONDS=${FUZZ_SECONDS:-40}

# missing_packages PACKAGE...
missing_packages() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

# install_missing PACKAGE...
install_missing() {
    missing=$(missing_packages "$@")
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

# The functions below return their first failure, so that a stage that fails
# can be noted while the next stages still run (set -e does not reach into a
# function called as a condition).

# build DIR [cmake options]
build() {
    dir=$1
    shift
    cmake -S . -B "$dir" "$@" && cmake --build "$dir" -j "$JOBS"
}

# build_game: configures build/ (a new one without the tests and the
# benchmarks, which the game does not need; an existing one as it is) and
# builds the program and its data only, quietly: the output goes to
# build/play.log and is shown from its first error when the build fails.
build_game() {
    options=""
    [ -f build/CMakeCache.txt ] || options="-DGOLF_TESTS=OFF -DGOLF_BENCHMARKS=OFF"
    mkdir -p build
    echo "build.sh: building the game in build/ (the first time takes a minute or two)"
    # shellcheck disable=SC2086
    if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $options &&
            cmake --build build -j "$JOBS" --target game; } >build/play.log 2>&1; then
        echo "build.sh: the build failed; from build/play.log:" >&2
        show_failure build/play.log >&2
        return 1
    fi
}

# show_failure LOG: the log from ten lines before its first error on (at most
# 60 lines), else its last 40 lines.
show_failure() {
    first=$(grep -n -m 1 -E 'error:|Error [0-9]|CMake Error' "$1" | cut -d: -f1)
    if [ -n "$first" ]; then
        tail -n "+$(( first > 10 ? first - 10 : 1 ))" "$1" | head -n 60
    else
        tail -n 40 "$1"
    fi
}

run_tests() {
    ctest --test-dir "$1" --output-on-failure -j "$JOBS"
}

# timed NAME COMMAND...: runs COMMAND and says how long it took.
timed() {
    timed_name=$1 timed_start=$(date +%s) timed_status=0
    shift
    "$@" || timed_status=$?
    echo "build.sh: $timed_name took $(( $(date +%s) - timed_start )) s"
    return $timed_status
}

# check NAME COMMAND...: a timed stage whose failure is noted for the end.
failed_stages=""
check() {
    timed "$@" || failed_stages="$failed_stages
  $1"
}

# fuzz_target NAME TOOLDIR SEED...: runs one fuzz target for FUZZ_SECONDS on a
# corpus seeded from the real data and from the kept findings in tests/fuzz/NAME.
fuzz_target() {
    name=$1 binary=build-fuzz/tools/$2/$1
    shift 2
    corpus=build-fuzz/corpus/$name seeds=build-fuzz/seeds/$name
    findings=build-fuzz/findings/$name fixtures=tests/fuzz/$name
    rm -rf "$seeds" "$findings" &&
        mkdir -p "$corpus" "$seeds" "$findings" "$fixtures" &&
        cp "$@" "$seeds" || return 1
    echo "Fuzzing $name for $FUZZ_SECONDS s"
    if ! "$binary" -max_total_time="$FUZZ_SECONDS" -timeout=60 -print_final_stats=1 \
            -artifact_prefix="$findings/" "$corpus" "$seeds" "$fixtures"; then
        echo "build.sh: $name found a fault; keep it as a regression fixture:" >&2
        echo "  cp $findings/* $fixtures/" >&2
        return 1
    fi
}

# The fuzz targets exist in a clang build; their seeds are the data files of
# build/, and for the records and the script the kept examples.
fuzz() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release &&
        cmake --build build -j "$JOBS" --target art_library fonts courses &&
        CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOLF_BENCHMARKS=OFF &&
        cmake --build build-fuzz -j "$JOBS" --target ilib_fuzz fuzz_font fuzz_swf fuzz_records fuzz_script testmap &&
        build-fuzz/tools/swf/testmap build-fuzz/demo.swf || return 1
    data=build/data fuzz_status=0
    fuzz_target ilib_fuzz ilibgen "$data"/golf*.bin || fuzz_status=1
    fuzz_target fuzz_font fontgen "$data"/f*.bin || fuzz_status=1
    fuzz_target fuzz_swf swf "$data"/c?_holes_* "$data"/arrow build-fuzz/demo.swf || fuzz_status=1
    fuzz_target fuzz_records fuzz tests/fuzz/fuzz_records/* || fuzz_status=1
    fuzz_target fuzz_script fuzz docs/*.txt tests/fuzz/fuzz_script/* || fuzz_status=1
    return $fuzz_status
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
    play)
        # shellcheck disable=SC2086
        install_missing $GAME_PACKAGES
        build_game
        echo "build.sh: starting Brambleton Golf"
        exec build/golf "$@"
        ;;
    test)
        # shellcheck disable=SC2086
        install_missing $GAME_PACKAGES $TEST_PACKAGES
        timed "the build" build build -DCMAKE_BUILD_TYPE=Release -DGOLF_TESTS=ON -DGOLF_BENCHMARKS=ON
        check "the tests" run_tests build
        # The content tools run during the build, so the sanitizers watch them too.
        export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
        export LSAN_OPTIONS="suppressions=$(pwd)/.ci/lsan.supp:print_suppressions=0"
        timed "the sanitizer build" build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOLF_SANITIZE=ON \
            -DGOLF_BENCHMARKS=OFF
        check "the sanitizer tests" run_tests build-asan
        check "fuzzing" fuzz
        if [ -n "$failed_stages" ]; then
            echo "build.sh: these stages failed:$failed_stages" >&2
            exit 1
        fi
        ;;
    fuzz)
        # shellcheck disable=SC2086
        install_missing $GAME_PACKAGES $TEST_PACKAGES
        fuzz
        ;;
    *)
        echo "usage: ./build.sh play [game options] | ./build.sh test | ./build.sh fuzz" >&2
        exit 2
        ;;
esac
