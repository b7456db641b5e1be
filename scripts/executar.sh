#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo database when it is missing and starts the
# program.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
bash "$raiz/scripts/dependencias.sh"
bash "$raiz/scripts/construir.sh"

pasta="${CONTROLE_MESAS_PASTA:-$raiz/build/app}"
banco="$pasta/Dados/DADOS.GDB"
if [ ! -f "$banco" ]; then
    echo "Criando o banco de demonstração em $banco"
    "$raiz/build/tools/criabanco" "$banco" --demo --senha masterkey
fi
CONTROLE_MESAS_PASTA="$pasta" exec "$raiz/build/app/controle-mesas" "$@"
