#!/bin/sh
# Rebuilds kx_artwork on its own and redraws every picture into resources/images/ and
# resources/program/. Run from anywhere; needs Qt 6 and the fonts of scripts/debian-packages.txt
# (fonts-wine for Tahoma, fonts-dejavu-core as fallback).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${KX_ARTWORK_BUILD:-$root/build-artwork}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target kx_artwork
QT_QPA_PLATFORM=offscreen "$build/kx_artwork" "$root/resources/images" "$root/resources/program"
