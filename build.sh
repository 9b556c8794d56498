#!/bin/sh
# Brambleton Golf: set up a Debian machine, build, and play or test.
#   ./build.sh play [game options]   build the game and its data, and start it
#   ./build.sh test                  build everything and run every test, then
#                                    again under AddressSanitizer and UBSan, then fuzz
#   ./build.sh fuzz                  fuzz the readers of the library, the fonts,
#                                    the maps, the player's records and the
#                                    headless script (clang's libFuzzer)
#   ./build.sh web [--serve]         build the game for web browsers into
#                                    build-web/site; --serve: serve it on
#                                    127.0.0.1 and print the address
set -eu

cd "$(dirname "$0")"

# What the game needs to be built and to run; then what only the tests, the
# benchmarks, the fuzzing and the package's test need besides.
GAME_PACKAGES="cmake g++ make ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libturbojpeg0-dev
  libjpeg62-turbo-dev libpng-dev libfreetype-dev fonts-dejavu-core libcairo2-dev"
TEST_PACKAGES="libgtest-dev libbenchmark-dev xvfb xauth xdotool clang libclang-rt-14-dev
  dpkg-dev file appstream desktop-file-utils"

# The browser's build (Debian's emscripten) and the browser the tests drive;
# nodejs runs emscripten and the tests, npm brings their puppeteer-core.
WEB_PACKAGES="emscripten binaryen chromium dpkg-dev nodejs"
PUPPETEER=puppeteer-core@24.10.0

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

# build_game LOG SAYING: configures build/ (a new one without the tests and
# the benchmarks, which the game does not need, compiling each library as a
# few large files, which is quicker from nothing, and with Ninja, which starts
# a library's files before the libraries it links are done; an existing one
# as it is)
# and builds the program and its data only, quietly: the output goes to LOG
# and is shown from its first error when the build fails.
build_game() {
    options=""
    [ -f build/CMakeCache.txt ] || options="-G Ninja -DGOLF_TESTS=OFF -DGOLF_BENCHMARKS=OFF -DCMAKE_UNITY_BUILD=ON"
    mkdir -p build
    echo "build.sh: $2"
    # shellcheck disable=SC2086
    if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $options &&
            cmake --build build -j "$JOBS" --target game; } >"$1" 2>&1; then
        echo "build.sh: the build failed; from $1:" >&2
        show_failure "$1" >&2
        return 1
    fi
}

# show_failure LOG: the log from ten lines before its first error on (at most
# 60 lines), else its last 40 lines.
show_failure() {
    first=$(grep -n -m 1 -E 'error:|Error [0-9]|FAILED:|CMake Error' "$1" | cut -d: -f1)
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

# install_web: the web packages, and npm unless Node brought its own.
install_web() {
    # shellcheck disable=SC2086
    install_missing $GAME_PACKAGES $WEB_PACKAGES
    command -v npm >/dev/null 2>&1 || install_missing npm
}

# build_web: the program and its data natively in build/ (as build_game, the
# output in build/web.log), then both forms of the browser host and the page
# into build-web/.
build_web() {
    build_game build/web.log "building the data files in build/ and the game for browsers in build-web/" || return 1
    JOBS=$JOBS hosts/web/web.sh build build-web || return 1
    echo "build.sh: the site is in $(pwd)/build-web/site"
}

# run_web_test NAME [ARGUMENTS]: one browser test; a failure is noted in web_status.
run_web_test() {
    name=$1
    shift
    echo "Browser test: $name"
    NODE_MODULES=$modules node "tests/web/$name.mjs" build-web/site build/golf "$@" || web_status=1
}

# web_tests: puppeteer-core in build-web/npm, then the browser tests in
# Chromium: the replay's parity with the native screenshots, a phone by
# touch, a desktop browser, offline once loaded.
web_tests() {
    modules=build-web/npm/node_modules
    [ -d "$modules/puppeteer-core" ] || npm install --silent --no-audit --no-fund --prefix build-web/npm "$PUPPETEER" ||
        return 1
    web_status=0
    run_web_test parity docs/screenshot.txt tests/web/scripts/whole_hole.txt
    run_web_test phone
    run_web_test desktop
    run_web_test offline
    return $web_status
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
    play)
        # shellcheck disable=SC2086
        install_missing $GAME_PACKAGES
        build_game build/play.log "building the game in build/ (the first time takes about half a minute)"
        echo "build.sh: starting Brambleton Golf"
        exec build/golf "$@"
        ;;
    test)
        # shellcheck disable=SC2086
        install_missing $GAME_PACKAGES $TEST_PACKAGES
        install_web
        # Compiled as the play build is (a few large files a library), so
        # that a name two files both keep to themselves fails here; the
        # sanitizer build compiles one file at a time.
        timed "the build" build build -DCMAKE_BUILD_TYPE=Release -DGOLF_TESTS=ON -DGOLF_BENCHMARKS=ON \
            -DCMAKE_UNITY_BUILD=ON
        check "the tests" run_tests build
        # The content tools run during the build, so the sanitizers watch them too.
        export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
        export LSAN_OPTIONS="suppressions=$(pwd)/.ci/lsan.supp:print_suppressions=0"
        timed "the sanitizer build" build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOLF_SANITIZE=ON \
            -DGOLF_BENCHMARKS=OFF
        check "the sanitizer tests" run_tests build-asan
        check "fuzzing" fuzz
        check "the web build" build_web
        check "the browser tests" web_tests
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
    web)
        install_web
        timed "the web build" build_web
        if [ "${1:-}" = "--serve" ]; then
            exec node hosts/web/serve.mjs build-web/site "${PORT:-8080}"
        fi
        ;;
    *)
        echo "usage: ./build.sh play [game options] | ./build.sh test | ./build.sh fuzz | ./build.sh web [--serve]" >&2
        exit 2
        ;;
esac
