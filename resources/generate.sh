#!/usr/bin/env bash
# Builds the picture generator and redraws every picture in resources/images. Run it after changing the
# generator, look at the pictures, and commit them: the program's build only reads the committed files.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/resources
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUMIRE_TESTS=OFF >/dev/null
cmake --build "$build" --target sumire_draw_resources
"$build/resources/generator/sumire_draw_resources" resources/images
