#!/usr/bin/env bash
# Makes the pictures of this folder with the desktop back end, under a virtual display with
# Mesa's software renderer (no GPU needed): build first (make build), then run this script.
#   demo.png   the renderer's demo scene (road, balls, gate, sky, fog, interface)
# Each picture is the last frame of a run of the executable (--screenshot).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build}"
out="docs/screenshots"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

shot() {
  local name="$1"
  shift
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/hueroll" --data-dir "$data/$name" --screenshot "$out/$name.png" "$@"
}

shot demo --demo --frames 150
