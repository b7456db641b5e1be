#!/usr/bin/env bash
# Fails on an include that points up a layer. Layers, bottom up; a file may include headers of its
# own layer and of the layers below it. The table windows use the product lookups, so products lie
# below tables; the phones' order pad (web) uses the lookups' rules and lies below the board, which
# shows its address.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
camadas=(platform lib data ui devices session products web tables app)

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
    "${camadas[@]/%//*.h}" | xargs -0 grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/')
exit "$falhas"
