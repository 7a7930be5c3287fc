#!/usr/bin/env bash
# Makes the pictures of this folder with the desktop back end, under a virtual display with
# Mesa's software renderer (no GPU needed): build first (make build), then run this script. The
# popup picture presses Escape in the window with xdotool (apt-get install xdotool).
#   launch.png  the launch screen of a first start
#   home.png    the home screen with the song list (a second start, after one headless run)
#   run.png     the first song 20 s in, played by the scripted finger
#   popup.png   the pause popup over the run (the back key)
#   demo.png    the renderer's demo scene (road, balls, gate, sky, fog, interface)
#   shop_treasure.png, shop_ball.png, shop_road.png   the item shop's three tabs (the shop tab
#               tapped, then the tab's button), after one headless run
#   shop_currency.png   the currency shop on gold, opened by the header's gold "+"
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

# Taps on the home screen, one every 1.5 s once it is up, in window pixels of the default
# 540 x 960 window ("x y;x y"); the profile is the one a headless run leaves.
taps() {
  local name="$1" points="$2"
  "$build/hueroll" --headless --autoplay --data-dir "$data/$name" > /dev/null
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1/hueroll" --data-dir "$2/$4" --screenshot "$3/$4.png" --frames 900 &
    game=$!
    win=$(xdotool search --sync --name hueroll | head -1)
    for _ in $(seq 300); do
      grep -q "LOAD_HOME_IN_DAY" "$2/$4/log.txt" 2>/dev/null && break
      sleep 0.1
    done
    sleep 1.5
    IFS=";" read -ra points <<< "$5"
    for p in "${points[@]}"; do
      xdotool mousemove --window "$win" $p click 1
      sleep 1.5
    done
    wait "$game"' taps "$build" "$data" "$out" "$name" "$points"
}

shot launch --frames 150
"$build/hueroll" --headless --autoplay --data-dir "$data/home" > /dev/null
shot home --frames 240
shot run --autoplay --song-seconds 20
popup
shot demo --demo --frames 150
taps shop_treasure "270 910"
taps shop_ball "270 910;110 240"
taps shop_road "270 910;270 240"
taps shop_currency "503 40"
