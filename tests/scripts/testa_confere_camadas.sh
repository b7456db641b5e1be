#!/usr/bin/env bash
# The layer guard over a scratch copy of the checkout's build files: each case changes one thing
# (a link or an include) and says whether the guard must refuse it, and with which words.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
guarda="$raiz/scripts/confere_camadas.sh"
copia="$(mktemp -d)"
trap 'rm -rf "$copia"' EXIT

# name | change, run in the copy | expected exit | expected words ("" for none)
casos=(
    "as it is|true|0|"
    "the order pad links the product windows|sed -i 's/PUBLIC cm_data/PUBLIC cm_products cm_data/' web/CMakeLists.txt|1|cm_web links cm_products of the products layer"
    "the data modules link Qt Widgets|sed -i 's/PUBLIC cm_lib cm_lib_banco/PUBLIC Qt6::Widgets cm_lib cm_lib_banco/' data/CMakeLists.txt|1|cm_data links Qt6::Widgets of the ui layer"
    "a link over lines with a comment between|printf 'target_link_libraries(cm_web\n    # the board\n    PRIVATE cm_tables)\n' >>web/CMakeLists.txt|1|cm_web links cm_tables of the tables layer"
    "a commented-out link|printf '# target_link_libraries(cm_web PRIVATE cm_app)\n' >>web/CMakeLists.txt|0|"
    "the main window links the order pad|sed -i 's/PUBLIC cm_session/PUBLIC cm_web cm_session/' app/CMakeLists.txt|0|"
    "the order pad includes a window|printf '#include \"ui/uFrmPadrao.h\"\n' >web/uTeste.cpp|1|the web layer includes ui"
)

falhas=0
for caso in "${casos[@]}"; do
    IFS='|' read -r nome mudanca esperado palavras <<<"$caso"
    rm -rf "$copia" && mkdir -p "$copia"
    (cd "$raiz" && git ls-files --cached --others --exclude-standard -- '*CMakeLists.txt' |
        grep -v '^build/' | while read -r f; do
            mkdir -p "$copia/$(dirname "$f")" && cp "$f" "$copia/$f"
        done)
    git -C "$copia" init -q
    (cd "$copia" && eval "$mudanca")
    saida="$(bash "$guarda" "$copia" 2>&1)" && codigo=0 || codigo=$?
    if [[ $codigo != "$esperado" ]] || [[ -n $palavras && $saida != *"$palavras"* ]]; then
        echo "FAILED: $nome: exit $codigo (expected $esperado), said: $saida"
        falhas=1
    fi
done
exit "$falhas"
