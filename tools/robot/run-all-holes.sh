#!/bin/sh
# The computer golfer plays all 54 holes (the three courses one after the
# other) in the headless game and prints a card line per hole and the total.
# It fails when a hole takes more than 15 strokes or ten minutes of game time.
#   tools/robot/run-all-holes.sh [BUILD_DIR]     (default: build)
set -eu

cd "$(dirname "$0")/../.."
build=${1:-build}
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
start=$(date +%s)
"$build/golf" --headless --autoplay --course 1 --holes 54 --prefs "$prefs" --data "$build/data"
echo "run time $(($(date +%s) - start)) s"
