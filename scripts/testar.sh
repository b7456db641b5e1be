#!/usr/bin/env bash
# Installs what is needed, builds, runs every test (the layout and layer guards among them) and
# clang-tidy, which checks again only the files changed since its last pass. Tidy runs beside the
# tests at low priority: many tests wait on servers, spoolers and timers, and tidy fills that time.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/scripts/dependencias.sh"
bash "$raiz/scripts/construir.sh"
cd "$raiz/build"
saida_tidy="$(mktemp)"
trap 'rm -f "$saida_tidy"' EXIT
nice -n 15 python3 "$raiz/scripts/confere_tidy.py" "$raiz/build" >"$saida_tidy" 2>&1 &
tidy=$!
resultado=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" || resultado=$?
resultado_tidy=0
wait "$tidy" || resultado_tidy=$?
cat "$saida_tidy"
if [ "$resultado" -ne 0 ]; then exit "$resultado"; fi
exit "$resultado_tidy"
