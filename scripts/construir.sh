#!/usr/bin/env bash
# Configures and builds the program, its tools, tests and benchmarks in build/.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Paths relative to the checkout, so that clones in other folders share the compiler cache.
export CCACHE_BASEDIR="$raiz" CCACHE_NOHASHDIR=1
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$raiz/build" -j "$(nproc)"
