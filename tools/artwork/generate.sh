#!/bin/sh
# Rebuilds kx_artwork on its own and redraws every picture into resources/images/,
# resources/program/ and the desktop icons into resources/desktop/icons/. Run from anywhere;
# needs Qt 6 with its SVG module and the fonts of scripts/run-packages.txt (fonts-wine for
# Tahoma, fonts-dejavu-core as fallback).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${KX_ARTWORK_BUILD:-$root/build-artwork}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target kx_artwork
# The icons carry the desktop entry's name, set once in the top-level CMakeLists.txt.
icon_name=$(sed -n 's/^set(KX_APP_ID \([^)]*\))$/\1/p' "$root/CMakeLists.txt")
QT_QPA_PLATFORM=offscreen "$build/kx_artwork" "$root/resources/images" "$root/resources/program" \
    "$root/resources/desktop" "$icon_name"
