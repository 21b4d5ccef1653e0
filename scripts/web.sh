#!/usr/bin/env bash
# Builds the browser version into build-web/: index.html, quadrant-rush.js, .wasm and .data (the
# data folder a desktop build generates, packed), and build-web/quadrant-rush-web.zip with
# index.html at its root. With --serve it then serves build-web/ on 127.0.0.1 and prints the
# address. Installs what it needs from Debian (emscripten, and nodejs for serving) when missing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/web_deps.sh"
# Debian's emscripten finds its JavaScript modules (acorn) through Debian's folder.
export NODE_PATH=/usr/share/nodejs

jobs=$(nproc 2>/dev/null || echo 2)
# The data folder comes from the desktop build (its generator runs on this machine).
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j "$jobs" --target qr_data

emcmake cmake -S "$top" -B "$top/build-web" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DQR_BUILD_BENCHMARKS=OFF -DQR_WEB_DATA_DIR="$top/build/data" >/dev/null
cmake --build "$top/build-web" -j "$jobs" --target quadrant-rush

( cd "$top/build-web" && rm -f quadrant-rush-web.zip &&
  cmake -E tar cf quadrant-rush-web.zip --format=zip \
    index.html icon.png quadrant-rush.js quadrant-rush.wasm quadrant-rush.data )
echo "Browser build: $top/build-web (and quadrant-rush-web.zip for a static host)"

if [ "${1:-}" = "--serve" ]; then
  exec node "$top/tests/web/serve.js" "$top/build-web" "${QR_WEB_PORT:-8080}"
fi
