#!/usr/bin/env bash
# Fails on an include that points up a layer, and on a library that links one above its own.
# Layers, bottom up; a file may include headers of its own layer and of the layers below it, and a
# target built in a layer's folder may link only libraries of its own layer and of those below.
# Qt's widget, painting and printing libraries are the window layer's (ui): below it nothing
# links them. The phones' order pad (web) stands on the data modules alone, below every window;
# the table windows use the product lookups, so products lie below tables. The checkout to check
# is the first argument; this script's own by default.
set -euo pipefail
raiz="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
camadas=(platform lib data web ui devices session products tables app)

declare -A nivel
for i in "${!camadas[@]}"; do
    nivel[${camadas[$i]}]=$i
done

cd "$raiz"
falhas=0
while IFS=: read -r arquivo linha texto; do
    origem="${arquivo%%/*}"
    [[ $texto =~ \"([a-z]+)/ ]]
    destino="${BASH_REMATCH[1]}"
    if [[ -v nivel[$destino] ]] && ((nivel[$destino] > nivel[$origem])); then
        echo "$arquivo:$linha: the $origem layer includes $destino, a layer above it"
        falhas=1
    fi
done < <(git ls-files -z --cached --others --exclude-standard -- "${camadas[@]/%//*.cpp}" \
    "${camadas[@]/%//*.h}" | xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/')

# The build's commands of each layer folder, one a line, comments left out.
comandos() {
    git ls-files -z --cached --others --exclude-standard -- "${camadas[@]/%//*CMakeLists.txt}" |
        while IFS= read -r -d '' arquivo; do
            awk '{ sub(/#.*/, ""); printf "%s ", $0 } END { print "" }' "$arquivo" |
                { grep -oE '\b(add_library|add_executable|target_link_libraries)\([^)]*\)' || true; } |
                sed "s|^|${arquivo%%/*} |; s|(| |; s|)\$||"
        done
}

declare -A camadaDoAlvo=([Qt6::Gui]=ui [Qt6::Widgets]=ui [Qt6::PrintSupport]=ui)
while read -r camada comando alvo _; do
    if [[ $comando != target_link_libraries ]]; then
        camadaDoAlvo[$alvo]=$camada
    fi
done < <(comandos)
while read -r camada comando alvo ligadas; do
    [[ $comando == target_link_libraries ]] || continue
    for ligada in $ligadas; do
        if [[ -v camadaDoAlvo[$ligada] ]] &&
            ((nivel[${camadaDoAlvo[$ligada]}] > nivel[$camada])); then
            echo "$camada/CMakeLists.txt: $alvo links $ligada of the ${camadaDoAlvo[$ligada]}" \
                "layer, a layer above it"
            falhas=1
        fi
    done
done < <(comandos)
exit "$falhas"
