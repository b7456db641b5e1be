#!/usr/bin/env bash
# Builds the Debian package, installs it, and has two users of one machine, members of the group
# the package makes, share its data folder: the first creates the demo database with the
# installed criabanco, starts the installed program as far as the login window and opens a table;
# the second starts the program on the same database and finds that table open; the first starts
# again after the second. Then the users, the package and what it made are removed. Needs root,
# cpack, dpkg and isql-fb (as on CI).
set -euo pipefail

build=$1
pasta=/var/lib/controle-mesas
grupo=controle-mesas
falha() {
    echo "FALHA: $*" >&2
    exit 1
}

for programa in cpack dpkg setpriv useradd isql-fb; do
    command -v "$programa" >/dev/null || falha "$programa não encontrado"
done
[ "$(id -u)" -eq 0 ] || falha "instalar o pacote pede root (rode como no CI)"
if dpkg-query -W -f='${Status}' controle-mesas 2>/dev/null | grep -q "install ok installed"; then
    falha "controle-mesas já está instalado; remova-o antes do teste"
fi
[ ! -e "$pasta" ] || falha "$pasta já existe; remova-a antes do teste"
grupo_existia=0
if getent group "$grupo" >/dev/null; then grupo_existia=1; fi

tmp=$(mktemp -d)
chmod 755 "$tmp"
instalado=0
usuarios=()
limpa() {
    for u in "${usuarios[@]}"; do
        userdel "$u" 2>/dev/null || echo "FALHA: userdel $u" >&2
    done
    if ((instalado)); then
        dpkg -P controle-mesas >/dev/null || echo "FALHA: dpkg -P controle-mesas" >&2
    fi
    rm -rf "$pasta"
    if ((!grupo_existia)) && getent group "$grupo" >/dev/null; then
        groupdel "$grupo" || echo "FALHA: groupdel $grupo" >&2
    fi
    rm -rf "$tmp"
}
trap limpa EXIT

timeout 300 cpack -G DEB -B "$tmp/pacote" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; falha "cpack -G DEB"; }
deb=$(ls "$tmp"/pacote/controle-mesas_*.deb)

instalado=1
timeout 300 dpkg -i "$deb" >/dev/null || falha "dpkg -i $deb"
for f in /usr/bin/controle-mesas /usr/bin/criabanco /usr/share/controle-mesas/schema/tabelas.sql \
    /usr/bin/controle-mesas-producao /lib/systemd/system/controle-mesas-producao.service \
    /usr/share/controle-mesas/schema/producao.sql \
    /usr/share/applications/controle-mesas.desktop \
    /usr/share/icons/hicolor/scalable/apps/controle-mesas.svg; do
    [ -f "$f" ] || falha "$f não foi instalado"
done
getent group "$grupo" >/dev/null || falha "o grupo $grupo não foi criado"
for p in "$pasta" "$pasta/Dados" "$pasta/trava"; do
    [ "$(stat -c '%U %G %a' "$p")" = "root $grupo 2770" ] ||
        falha "$p: $(stat -c '%U %G %a' "$p"), esperado root $grupo 2770"
done

# Two ordinary users of the machine in the group, each with a HOME of their own and the usual
# umask; nothing in their environment points the program or the engine anywhere.
novo_usuario() {
    useradd --no-create-home --home-dir "$tmp/$1" --shell /usr/sbin/nologin -G "$grupo" "$1"
    usuarios+=("$1")
    install -d -o "$1" -m 700 "$tmp/$1"
}
a=cmteste$$a
b=cmteste$$b
novo_usuario "$a"
novo_usuario "$b"
como() {
    local u=$1
    shift
    (umask 022 && timeout 120 setpriv --reuid="$u" --regid="$(id -g "$u")" --init-groups \
        env -i PATH=/usr/bin:/bin HOME="$tmp/$u" USER="$u" QT_QPA_PLATFORM=offscreen "$@")
}
inicia_programa() {
    local saida
    saida=$(como "$1" env CONTROLE_MESAS_MARCAS=sair /usr/bin/controle-mesas 2>&1) ||
        { echo "$saida" >&2; falha "controle-mesas de $1 não chegou ao login"; }
    echo "$saida" | grep -q '^login ' || { echo "$saida" >&2; falha "sem a marca do login ($1)"; }
}
# What the program does itself: files for the group, the engine's locks in the shared folder.
sql() {
    como "$1" sh -c "umask 007 && FIREBIRD_LOCK=$pasta/trava isql-fb -q -user SYSDBA $pasta/Dados/DADOS.GDB"
}

banco=$pasta/Dados/DADOS.GDB
como "$a" /usr/bin/criabanco --demo "$banco" ||
    falha "o criabanco instalado não criou o banco de demonstração na pasta da máquina"
inicia_programa "$a"
grep -q "^PATH=$banco" "$pasta/config.ini" || falha "config.ini não aponta para $banco"
[ "$(stat -c '%G %a' "$pasta/config.ini")" = "$grupo 660" ] ||
    falha "config.ini: $(stat -c '%G %a' "$pasta/config.ini"), esperado $grupo 660"
if setpriv --reuid=nobody --regid=nogroup --clear-groups cat "$pasta/config.ini" >/dev/null 2>&1; then
    falha "um usuário fora do grupo lê a senha do banco em config.ini"
fi
echo "insert into MESAS_ABERTAS (ID, ID_MESA, DATA, HORA, VALOR, STATUS, NUMERO_MESA)
      values (next value for MESAS_ABERTAS_ID, 7, current_date, current_timestamp, 12.5, 0, '7');
      commit;" | sql "$a" || falha "$a não abriu a mesa 7"

inicia_programa "$b"
abertas=$(echo "set heading off; select NUMERO_MESA from MESAS_ABERTAS where STATUS = 0;" |
    sql "$b" | tr -d ' \n') || falha "$b não leu as mesas abertas"
[ "$abertas" = 7 ] || falha "$b vê as mesas abertas '$abertas', esperado a mesa 7 aberta por $a"
inicia_programa "$a"

for u in "$a" "$b"; do
    [ ! -e "$tmp/$u/.local/share/controle-mesas" ] || falha "$u ganhou uma pasta de dados só sua"
done
[ ! -e /usr/bin/config.ini ] || falha "config.ini foi escrito em /usr/bin"
echo "pacote instalado; dois usuários do grupo $grupo compartilham o banco e veem a mesma mesa aberta"
