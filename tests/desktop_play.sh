#!/bin/sh
# The game's real window in an X server of its own (Xvfb), played the way a
# player would with xdotool: through the title and the main menu into a new
# game, a shot with the mouse and one with the keyboard, full screen on and
# off, a screenshot into the pictures folder, a resized window, and the
# window closed while the ball flies. Every step waits for what the screen
# (F12) shows rather than for a fixed time, so a busy machine is only slower.
#
#   desktop_play.sh GOLF PROBE DATA      (exit 77: Xvfb or xdotool is missing)
set -u
golf=$1 probe=$2 data=$3

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "desktop_play: skipped, $tool is missing"
        exit 77
    fi
done

work=$(mktemp -d)
server="" game=""
cleanup() {
    [ -n "$game" ] && kill -9 "$game" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    if [ -n "${GOLF_KEEP:-}" ]; then echo "desktop_play: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

say() { echo "desktop_play: $*"; }
fail() {
    say "FAILED: $*"
    echo "--- the game's output:"
    cat "$work/golf.log"
    exit 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
x() { DISPLAY=$display xdotool "$@" || fail "xdotool $*"; }
click() { x mousemove --window "$window" "$1" "$2" click 1; }

# The screen as a PNG: F12, then the path the game prints once it is written.
shots=0
shot() {
    shots=$((shots + 1))
    x key F12
    deadline=$(($(now_ms) + 10000))
    while :; do
        png=$(grep '^screenshot ' "$work/golf.log" | sed -n "${shots}s/^screenshot //p")
        [ -n "$png" ] && "$probe" size "$png" >/dev/null 2>&1 && break
        [ "$(now_ms)" -gt "$deadline" ] && fail "F12 gave no screenshot"
        sleep 0.1
    done
    set -- $("$probe" size "$png")
    width=$1 height=$2
}

# Screenshots until the test (a shell command over $png) holds, at most
# $2 seconds; $last is the screenshot before the latest.
wait_for() {
    deadline=$(($(now_ms) + $2 * 1000))
    last=""
    while :; do
        shot
        eval "$1" && return 0
        [ "$(now_ms)" -gt "$deadline" ] && fail "waited $2 s for: $3"
        last=$png
        sleep 0.3
    done
}

settled() { [ -n "$last" ] && [ "$("$probe" differ "$last" "$png")" -eq 0 ]; }
grass_at_bottom() {
    set -- $("$probe" pixel "$png" 4 $((height - 4)))
    [ "$2" -gt "$1" ] && [ "$2" -gt "$3" ]
}
# Aiming: the on-screen buttons stand along the bottom edge; they are off
# while the golfer swings and the ball flies.
buttons() { "$probe" glyphs "$png" 0 $((height - 32)) "$width" "$height"; }
aiming() { [ "$(buttons)" -ge 200 ]; }
swinging() { [ "$(buttons)" -lt 20 ]; }
sized() { [ "$width" -eq "$1" ] && [ "$height" -eq "$2" ]; }
# The ball at rest: the screen holds still but for the aim marker, and the
# buttons come back with the next key (the left arrow: aim a little left).
at_rest() {
    aiming && return 0
    [ -n "$last" ] && [ "$("$probe" differ "$last" "$png")" -lt 300 ] && x key Left
    return 1
}

# An X server on a free display, ready once it has written the display's number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for i in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
display=:$(cat "$work/display")
say "Xvfb on display $display"

# A home of its own whose pictures folder is ~/Bilder, as the user's folders say.
mkdir -p "$work/home/.config" "$work/home/Bilder"
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$work/home/.config/user-dirs.dirs"
HOME=$work/home XDG_CONFIG_HOME= DISPLAY=$display SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 "$golf" --data "$data" --prefs "$work/prefs" >"$work/golf.log" 2>&1 &
game=$!
window=""
for i in $(seq 400); do
    window=$(DISPLAY=$display xdotool search --onlyvisible --name 'Brambleton Golf' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || fail "no window"
x windowfocus --sync "$window"
say "the window $window is up"

wait_for 'settled && grass_at_bottom' 60 "the main menu over the hole after the title"
sized 480 320 || fail "the screen is ${width}x$height, not 480x320"
case $png in "$work/home/Bilder/"*) ;; *) fail "the screenshot $png is not in the pictures folder" ;; esac
say "the title gave way to the main menu; F12 wrote $png (480x320)"
menu=$png

# xdotool's click presses and lets go at once; the first course lies on the
# same row as New Game, and the one click must choose New Game alone.
click 480 124
wait_for 'settled && [ "$("$probe" differ "$menu" "$png")" -gt 1000 ]' 30 "the new-game menu"
! aiming || fail "one instant click chose New Game and then the first course too"
say "clicked New Game: the course menu"
click 310 92
wait_for aiming 60 "the first tee of Brambleton Classic"
say "clicked Brambleton Classic: on the first tee, aiming"
tee=$png

# A touch on the golfer starts the swing meter, the next one strikes.
click 410 440
wait_for swinging 20 "the swing meter after a click on the golfer"
sleep 0.8  # the meter fills for a while: a real shot, not a dribble
click 410 440
say "clicked the golfer twice: the swing meter, then the stroke"
wait_for at_rest 120 "the ball at rest after the mouse shot"
[ "$("$probe" differ "$tee" "$png")" -gt 20000 ] || fail "the view did not move with the ball"
say "the ball came to rest; aiming the second shot"
second=$png

x key space
wait_for swinging 20 "the swing meter after Space"
sleep 0.8
x key space
say "pressed Space twice: the swing meter, then the stroke"
wait_for at_rest 120 "the ball at rest after the keyboard shot"
[ "$("$probe" differ "$second" "$png")" -gt 20000 ] || fail "the view did not move with the ball"
say "the ball came to rest again"

x key F11
wait_for 'sized 640 512' 20 "full screen (1280x1024 at scale 2)"
say "F11: full screen, the screen is 640x512"
x key F11
wait_for 'sized 480 320' 20 "the window again"
say "F11 again: back to the 960x640 window, 480x320"

x windowsize "$window" 720 960
wait_for 'sized 360 480 && aiming' 20 "a 360x480 screen with its buttons along the new bottom edge"
say "resized to 720x960: the screen is 360x480, the buttons along its bottom edge"

x key space
wait_for swinging 20 "the swing meter"
sleep 0.8
x key space
sleep 1.5  # the swing, then the ball in the air
start=$(now_ms)
DISPLAY=$display "$probe" close "$window" || fail "could not ask the window to close"
while kill -0 "$game" 2>/dev/null && [ $(($(now_ms) - start)) -lt 5000 ]; do sleep 0.02; done
took=$(($(now_ms) - start))
kill -0 "$game" 2>/dev/null && fail "the game still runs 5 s after its window was closed"
wait "$game"
status=$?
game=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ "$took" -le 1000 ] || fail "the game took $took ms to end after its window was closed"
say "closed the window while the ball flew: the game ended in $took ms with status 0"
say "passed"
