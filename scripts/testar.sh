#!/usr/bin/env bash
# Installs what is needed, builds, runs every test (the layout and layer guards among them) and
# then clang-tidy, which checks again only the files changed since its last pass.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/scripts/dependencias.sh"
bash "$raiz/scripts/construir.sh"
cd "$raiz/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
python3 "$raiz/scripts/confere_tidy.py" "$raiz/build"
