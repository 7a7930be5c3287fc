#!/usr/bin/env bash
# Makes the pictures of this folder with the desktop back end, under a virtual display with
# Mesa's software renderer (no GPU needed): build first (make build), then run this script. The
# popup picture presses Escape in the window with xdotool (apt-get install xdotool).
#   launch.png  the launch screen of a first start
#   home.png    the home screen with the song list (a second start, after one headless run)
#   run.png     the first song 20 s in, played by the scripted finger (its theme's sky and fog)
#   gate.png    a colour gate coming up, 40 s in
#   narrow.png  the home screen of a 20:9 phone (360 x 800)
#   wide.png    the home screen in a landscape window (1100 x 620)
#   popup.png   the pause popup over the run (the back key)
#   demo.png    the renderer's demo scene (road, balls, gate, sky, fog, interface)
#   settings.png  the home screen's settings panel (its tab tapped with the mouse)
#   language.png  the language popup over it, just after a tap on Simplified Chinese
#   shop_treasure.png, shop_ball.png, shop_road.png   the item shop's three tabs (the shop tab
#               tapped, then the tab's button)
#   shop_currency.png   the currency shop on gold, opened by the header's gold "+"
#   tutorial.png, results.png
#               the first-launch script of docs/scripts (real taps only): the tutorial card
#               of the first run, the results of the won run
# Each picture is the last frame of a run of the executable (--screenshot), on a fresh data
# folder so every run is a first start (but the home screen's).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build}"
out="docs/screenshots"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null

shot() {
  local name="$1"
  shift
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/hueroll" --data-dir "$data/$name" --screenshot "$out/$name.png" "$@"
}

# The back key a second after the song has loaded, while the scripted finger plays.
popup() {
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1/hueroll" --autoplay --data-dir "$2/popup" --screenshot "$3/popup.png" --frames 600 &
    game=$!
    for _ in $(seq 300); do
      grep -q "OnLoadMusicDone" "$2/popup/log.txt" 2>/dev/null && break
      sleep 0.1
    done
    sleep 2
    xdotool search --sync --name hueroll windowfocus --sync key Escape
    wait "$game"' popup "$build" "$data" "$out"
}

# Taps on the home screen of a second start, at points of the 540 x 960 window, 2 s apart,
# once the home screen is up (the first closes the daily gift of the first visit); the picture
# is the last frame.
taps() {
  local name="$1"
  shift
  "$build/hueroll" --headless --autoplay --data-dir "$data/$name" > /dev/null
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    name="$1"; build="$2"; data="$3"; out="$4"; shift 4
    "$build/hueroll" --data-dir "$data/$name" --screenshot "$out/$name.png" --frames 900 &
    game=$!
    for _ in $(seq 300); do
      grep -q "LOAD_HOME_IN_DAY" "$data/$name/log.txt" 2>/dev/null && break
      sleep 0.1
    done
    sleep 3
    win=$(xdotool search --sync --name hueroll | head -1)
    for point in "$@"; do
      xdotool mousemove --window "$win" $point click 1
      sleep 2
    done
    wait "$game"' taps "$name" "$build" "$data" "$out" "$@"
}

shot launch --frames 150
"$build/hueroll" --headless --autoplay --data-dir "$data/home" > /dev/null
cp -r "$data/home" "$data/narrow"
cp -r "$data/home" "$data/wide"
shot home --frames 240
shot run --autoplay --song-seconds 20
shot gate --autoplay --song-seconds 40 --seed 1
shot narrow --frames 240 --window 360x800
shot wide --frames 240 --window 1100x620
popup
shot demo --demo --frames 150
taps settings "474 190" "450 910"
taps language "474 190" "450 910" "387 410" "155 711"
taps shop_treasure "474 190" "270 910"
taps shop_ball "474 190" "270 910" "110 240"
taps shop_road "474 190" "270 910" "270 240"
taps shop_currency "474 190" "503 40"

# The first-launch script writes its pictures into the folder it runs in.
mkdir -p "$data/script"
game="$(cd "$build" && pwd)/hueroll"
script="$(pwd)/docs/scripts/first-launch.txt"
(cd "$data/script" && xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --script "$script" --data-dir data > /dev/null)
for name in tutorial results; do
  cp "$data/script/first-launch-$name.png" "$out/$name.png"
done

