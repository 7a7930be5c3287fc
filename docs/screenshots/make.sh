#!/usr/bin/env bash
# Makes the pictures of this folder with the desktop back end, under a virtual display with
# Mesa's software renderer (no GPU needed): build first (make build), then run this script. The
# popup picture presses Escape in the window with xdotool (apt-get install xdotool).
#   launch.png  the launch screen of a first start
#   home.png    the home screen with the song list (a second start, after one headless run)
#   run.png     the first song 20 s in, played by the scripted finger
#   popup.png   the pause popup over the run (the back key)
#   demo.png    the renderer's demo scene (road, balls, gate, sky, fog, interface)
#   tutorial.png, gate.png, results.png
#               the first-launch script of docs/scripts (real taps only): the tutorial card
#               of the first run, a colour gate ahead, the results of the won run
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

shot launch --frames 150
"$build/hueroll" --headless --autoplay --data-dir "$data/home" > /dev/null
shot home --frames 240
shot run --autoplay --song-seconds 20
popup
shot demo --demo --frames 150

# The first-launch script writes its pictures into the folder it runs in.
mkdir -p "$data/script"
game="$(cd "$build" && pwd)/hueroll"
script="$(pwd)/docs/scripts/first-launch.txt"
(cd "$data/script" && xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --script "$script" --data-dir data > /dev/null)
for name in tutorial gate results; do
  cp "$data/script/first-launch-$name.png" "$out/$name.png"
done
