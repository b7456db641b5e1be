#!/usr/bin/env bash
# Builds the Debian package, installs it, has a user without write access to /usr/bin create the
# demo database with the installed criabanco and start the installed program as far as the login
# window, then removes the package. Needs root, cpack and dpkg (as on CI).
set -euo pipefail

build=$1
falha() {
    echo "FALHA: $*" >&2
    exit 1
}

command -v cpack >/dev/null || falha "cpack não encontrado"
command -v dpkg >/dev/null || falha "dpkg não encontrado"
command -v setpriv >/dev/null || falha "setpriv não encontrado"
[ "$(id -u)" -eq 0 ] || falha "instalar o pacote pede root (rode como no CI)"
if dpkg-query -W -f='${Status}' controle-mesas 2>/dev/null | grep -q "install ok installed"; then
    falha "controle-mesas já está instalado; remova-o antes do teste"
fi

tmp=$(mktemp -d)
instalado=0
limpa() {
    if ((instalado)); then
        dpkg -r controle-mesas >/dev/null || echo "FALHA: dpkg -r controle-mesas" >&2
    fi
    rm -rf "$tmp"
}
trap limpa EXIT

timeout 300 cpack -G DEB -B "$tmp/pacote" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; falha "cpack -G DEB"; }
deb=$(ls "$tmp"/pacote/controle-mesas_*.deb)

instalado=1
timeout 300 dpkg -i "$deb" || falha "dpkg -i $deb"
for f in /usr/bin/controle-mesas /usr/bin/criabanco /usr/share/controle-mesas/schema/tabelas.sql \
    /usr/share/applications/controle-mesas.desktop \
    /usr/share/icons/hicolor/scalable/apps/controle-mesas.svg; do
    [ -f "$f" ] || falha "$f não foi instalado"
done

# An ordinary user: HOME in a fresh folder, nothing else pointing the program anywhere.
casa=$tmp/casa
mkdir -p "$casa" "$tmp/trava"
chmod 755 "$tmp"
chown nobody:nogroup "$casa" "$tmp/trava"
como_usuario() {
    timeout 60 setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$casa" FIREBIRD_LOCK="$tmp/trava" QT_QPA_PLATFORM=offscreen \
        "$@"
}
dados=$casa/.local/share/controle-mesas
como_usuario /usr/bin/criabanco --demo "$dados/Dados/DADOS.GDB" ||
    falha "o criabanco instalado não criou o banco de demonstração"

saida=$(como_usuario env CONTROLE_MESAS_MARCAS=sair \
    /usr/bin/controle-mesas 2>&1) || { echo "$saida" >&2; falha "controle-mesas instalado não chegou ao login"; }
echo "$saida" | grep -q '^login ' || { echo "$saida" >&2; falha "sem a marca do login"; }
grep -q "^PATH=$dados/Dados/DADOS.GDB" "$dados/config.ini" ||
    falha "config.ini não foi criado na pasta de dados do usuário"
[ ! -e /usr/bin/config.ini ] || falha "config.ini foi escrito em /usr/bin"
echo "pacote instalado, programa iniciado até o login, pacote removido"
