#!/usr/bin/env bash
# Builds the Debian package, has lintian read it, installs it, and has two users of one machine,
# members of the group the package makes, share its data folder: the first creates the demo
# database with the installed criabanco, starts the installed program as far as the login window
# and opens a table; the second starts the program on the same database and finds that table open;
# the first starts again after the second. The members then run both services, the order pad and
# the printing agent, which prints a ticket; root runs them too, on the same folder. The units the
# administrator enabled go with the package. Then the users, the package and what it made are
# removed. Needs root, cpack, dpkg, lintian, systemd-analyze and isql-fb (as on CI).
set -euo pipefail

build=$1
pasta=/var/lib/controle-mesas
grupo=controle-mesas
falha() {
    echo "FALHA: $*" >&2
    exit 1
}

for programa in cpack dpkg lintian systemd-analyze systemctl setpriv useradd isql-fb ss; do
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
servicos=()
limpa() {
    for p in "${servicos[@]}"; do
        kill -KILL "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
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

# Debian's own checker: no error, and neither an unhardened binary nor an executable without its
# manual page among the other tags.
lintian -I --fail-on none "$deb" >"$tmp/lintian.log" 2>&1 ||
    { cat "$tmp/lintian.log" >&2; falha "lintian não leu o pacote"; }
# Fortified calls are not looked for: lintian names a program that makes no call glibc can
# fortify (controle-mesas-web makes none) though it was built with the flag.
if grep -E '^E: |hardening-no-(relro|bindnow)|no-manual-page' \
    "$tmp/lintian.log" >&2; then
    falha "lintian aponta os problemas acima em $deb"
fi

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
# The units name the README and the manual pages where they are installed.
systemd-analyze verify /lib/systemd/system/controle-mesas-producao.service \
    /lib/systemd/system/controle-mesas-web.service >"$tmp/units.log" 2>&1 ||
    { cat "$tmp/units.log" >&2; falha "systemd-analyze verify recusa as unidades"; }
[ -f /usr/share/doc/controle-mesas/README.md ] || falha "o README não foi instalado"
for programa in controle-mesas criabanco controle-mesas-producao controle-mesas-web; do
    man -w "$programa" >/dev/null 2>&1 || falha "$programa não tem página de manual"
done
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

# Each service as a member of the group, as its unit runs it (no CONTROLE_MESAS_PASTA, no
# FIREBIRD_LOCK): it says which folder and database it uses, opens the database through the
# engine's lock files in the shared folder, and ends at SIGTERM.
porta=""
for p in $(seq $((20000 + $$ % 20000)) $((20100 + $$ % 20000))); do
    if [ -z "$(ss -Htln "sport = :$p")" ]; then
        porta=$p
        break
    fi
done
[ -n "$porta" ] || falha "nenhuma porta livre"
como "$a" sh -c "printf '[WEB]\nATIVO=S\nPORTA=$porta\n' >>$pasta/config.ini"

# Starts "$@" as user $1 in the background, its output in $tmp/$2.log; waits until a line matches
# $3 or the program ends; then stops it with SIGTERM and waits for its end. Every step execs the
# next, so the process signalled is the service itself.
servico() {
    local u=$1 nome=$2 espera=$3 troca=() casa=/root
    shift 3
    if [ "$u" != root ]; then
        troca=(setpriv --reuid="$u" --regid="$(id -g "$u")" --init-groups)
        casa=$tmp/$u
    fi
    "${troca[@]}" env -i PATH=/usr/bin:/bin HOME="$casa" USER="$u" \
        sh -c 'umask 022 && exec "$@"' sh "$@" >"$tmp/$nome.log" 2>&1 &
    local pid=$!
    servicos+=("$pid")
    for _ in $(seq 600); do
        grep -qE "$espera" "$tmp/$nome.log" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || true
}
confere_servico() {
    local nome=$1
    shift
    for esperado in "$@"; do
        grep -qF -- "$esperado" "$tmp/$nome.log" ||
            { cat "$tmp/$nome.log" >&2; falha "$nome não disse '$esperado'"; }
    done
    if grep -q 'Permission denied' "$tmp/$nome.log"; then
        cat "$tmp/$nome.log" >&2
        falha "$nome não abriu o banco"
    fi
}

servico "$b" web "atendendo em" /usr/bin/controle-mesas-web
confere_servico web "pasta $pasta, banco de dados $banco, porta $porta" "atendendo em"

# A ticket for a sector printing to the null device: the agent run by a member prints it.
echo "insert into PRODUCAO_SETOR (ID, NOME, IMPRESSORA)
      values (next value for PRODUCAO_SETOR_ID, 'PACOTE', '/dev/null');
      insert into PRODUCAO_TICKET (ID, ID_SETOR, TIPO, NUMERO_MESA, CRIADO_EM)
      select next value for PRODUCAO_TICKET_ID, ID, 'V', 'P7', current_timestamp
      from PRODUCAO_SETOR where NOME = 'PACOTE';
      insert into PRODUCAO_TICKET_ITEM (ID, ID_TICKET, ORDEM, QUANT, DESCRICAO)
      select next value for PRODUCAO_TICKET_ITEM_ID, ID, 1, 1, 'FILE A PARMEGIANA'
      from PRODUCAO_TICKET where NUMERO_MESA = 'P7';
      commit;" | sql "$a" || falha "$a não gravou o pedido de produção"
servico "$b" producao "impresso" /usr/bin/controle-mesas-producao
confere_servico producao "pasta $pasta, banco de dados $banco" "encerrando"
estado=$(echo "set heading off; select ESTADO from PRODUCAO_TICKET where NUMERO_MESA = 'P7';" | sql "$a" |
    tr -d ' \n')
[ "$estado" = I ] || { cat "$tmp/producao.log" >&2; falha "o agente de $b não imprimiu o pedido ($estado)"; }

# Root runs the installed copy on the machine's folder too, never on the executable's.
servico root web-root "atendendo em" /usr/bin/controle-mesas-web
confere_servico web-root "pasta $pasta, banco de dados $banco, porta $porta" "atendendo em"
[ ! -e /usr/bin/config.ini ] || falha "config.ini foi escrito em /usr/bin"
# A database file that does not exist is not retried: the agent says so and ends.
saida=0
env -i PATH=/usr/bin:/bin HOME=/root timeout 60 /usr/bin/controle-mesas-producao \
    --banco "$pasta/Dados/FALTA.GDB" >"$tmp/falta.log" 2>&1 || saida=$?
[ "$saida" = 2 ] || { cat "$tmp/falta.log" >&2; falha "o agente sem banco terminou com $saida, esperado 2"; }
grep -q "$pasta/Dados/FALTA.GDB não existe" "$tmp/falta.log" ||
    { cat "$tmp/falta.log" >&2; falha "o agente sem banco não disse por quê"; }
echo "os dois serviços abrem o banco compartilhado como membro do grupo e como root"

# The units the administrator enabled are disabled with the package.
systemctl enable controle-mesas-producao.service controle-mesas-web.service >/dev/null 2>&1 ||
    falha "systemctl enable"
ligados=/etc/systemd/system/multi-user.target.wants
[ -L "$ligados/controle-mesas-web.service" ] || falha "systemctl enable não criou o link"
timeout 300 dpkg -r controle-mesas >/dev/null || falha "dpkg -r controle-mesas"
for u in controle-mesas-producao controle-mesas-web; do
    [ ! -L "$ligados/$u.service" ] || falha "$u continua habilitado depois de remover o pacote"
done
echo "remover o pacote desabilita os serviços"
