#!/usr/bin/env bash
# The README's database user for the program, on a private Firebird server of this machine: the
# demo database is created through the server with the SYSDBA password read from a file, the
# README's statements make the user and its rights, and with that user the program starts as far
# as its login window, the order pad serves, and the printing agent prints a ticket; the user
# cannot manage the server's users. Needs the Firebird server's packages (as on CI).
set -euo pipefail

leiame=$1
build=$2
falha() {
    echo "FALHA: $*" >&2
    exit 1
}
for programa in /usr/sbin/firebird isql-fb ss; do
    command -v "$programa" >/dev/null || falha "$programa não encontrado (firebird3.0-server)"
done
intl=$(ls /usr/lib/*/firebird/3.0/intl/libfbintl.so | head -1) || falha "libfbintl.so não encontrado"

tmp=$(mktemp -d)
servidor=""
processos=()
limpa() {
    for p in "${processos[@]}" $servidor; do
        kill -KILL "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap limpa EXIT

porta_livre() {
    local inicio=$1
    for p in $(seq "$inicio" $((inicio + 100))); do
        if [ -z "$(ss -Htln "sport = :$p")" ]; then
            echo "$p"
            return
        fi
    done
    falha "nenhuma porta livre"
}

# The private server: its own folder, users database (SYSDBA/masterkey) and port.
raiz=$tmp/raiz
mkdir -p "$raiz/intl" "$tmp/dados" "$tmp/pasta"
cp "$intl" "$raiz/intl/"
porta=$(porta_livre $((30000 + $$ % 20000)))
printf 'RemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\nIpcName = USUARIO%s\nSecurityDatabase = %s\nTempDirectories = %s\n' \
    "$porta" "$$" "$raiz/sec.fdb" "$raiz" >"$raiz/firebird.conf"
export FIREBIRD=$raiz FIREBIRD_LOCK=$raiz/trava
unset ISC_USER ISC_PASSWORD
printf "create database '%s';\ninput '/usr/share/firebird/3.0/security.sql';\ncreate or alter user SYSDBA password 'masterkey';\ncommit;\n" \
    "$raiz/sec.fdb" | isql-fb -q -b -user SYSDBA >"$tmp/seguranca.log" 2>&1 ||
    { cat "$tmp/seguranca.log" >&2; falha "o banco de usuários não foi criado"; }
/usr/sbin/firebird </dev/null >"$tmp/servidor.log" 2>&1 &
servidor=$!
for _ in $(seq 200); do
    [ -n "$(ss -Htln "sport = :$porta")" ] && break
    sleep 0.05
done
[ -n "$(ss -Htln "sport = :$porta")" ] || falha "o servidor não escutou na porta $porta"
unset FIREBIRD FIREBIRD_LOCK

banco=127.0.0.1/$porta:$tmp/dados/DADOS.GDB
(umask 077 && echo masterkey >"$tmp/sysdba")
"$build/tools/criabanco" --demo --arquivo-senha "$tmp/sysdba" "$banco" ||
    falha "criabanco não criou o banco no servidor com a senha do arquivo"
sysdba() { ISC_USER=SYSDBA ISC_PASSWORD=masterkey isql-fb -q -b "$banco"; }

# The README's statements, as an administrator types them into isql-fb.
bloco=$(awk '/^```sql$/ { dentro = 1; texto = ""; next }
             dentro && /^```$/ { dentro = 0; if (texto ~ /create user/) { printf "%s", texto; exit } next }
             dentro { texto = texto $0 "\n" }' "$leiame")
[ -n "$bloco" ] || falha "o README não cria um usuário do banco para o programa"
usuario=$(sed -nE "s/^create user ([A-Z_]+) password '[^']*';$/\1/p" <<<"$bloco")
senha=$(sed -nE "s/^create user [A-Z_]+ password '([^']*)';$/\1/p" <<<"$bloco")
[ -n "$usuario" ] && [ -n "$senha" ] || falha "o README não dá o nome e a senha do usuário"
sysdba <<<"$bloco" >"$tmp/bloco.log" 2>&1 ||
    { cat "$tmp/bloco.log" >&2; falha "as instruções do README falharam"; }
grep -q "^USUARIO=$usuario$" "$leiame" || falha "o config.ini do README não usa $usuario"

cat >"$tmp/pasta/config.ini" <<FIM
[DADOS]
PATH=$banco
USUARIO=$usuario
SENHA=$senha
[WEB]
ATIVO=S
PORTA=$(porta_livre $((20000 + $$ % 20000)))
FIM
(umask 077 && echo "$senha" >"$tmp/senha")

# Runs "$@" in the background with its output in $tmp/$1.log until a line matches $2 or it ends,
# then stops it with SIGTERM.
ate() {
    local nome=$1 espera=$2
    shift 2
    env CONTROLE_MESAS_PASTA="$tmp/pasta" QT_QPA_PLATFORM=offscreen "$@" >"$tmp/$nome.log" 2>&1 &
    local pid=$!
    processos+=("$pid")
    for _ in $(seq 600); do
        grep -qE "$espera" "$tmp/$nome.log" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || true
    grep -qE "$espera" "$tmp/$nome.log" || { cat "$tmp/$nome.log" >&2; falha "$nome: nada de '$espera'"; }
}

ate programa '^login ' env CONTROLE_MESAS_MARCAS=sair "$build/app/controle-mesas"
ate web 'atendendo em' "$build/tools/controle-mesas-web"

sysdba <<'FIM' >/dev/null || falha "o pedido de produção não foi gravado"
insert into PRODUCAO_SETOR (ID, NOME, IMPRESSORA)
values (next value for PRODUCAO_SETOR_ID, 'USUARIO', '/dev/null');
insert into PRODUCAO_TICKET (ID, ID_SETOR, TIPO, NUMERO_MESA, CRIADO_EM)
select next value for PRODUCAO_TICKET_ID, ID, 'V', 'U7', current_timestamp
from PRODUCAO_SETOR where NOME = 'USUARIO';
insert into PRODUCAO_TICKET_ITEM (ID, ID_TICKET, ORDEM, QUANT, DESCRICAO)
select next value for PRODUCAO_TICKET_ITEM_ID, ID, 1, 1, 'FILE A PARMEGIANA'
from PRODUCAO_TICKET where NUMERO_MESA = 'U7';
commit;
FIM
# The agent's password from a file of its own, config.ini holding none.
sed -i '/^SENHA=/d' "$tmp/pasta/config.ini"
ate producao 'impresso' "$build/tools/controle-mesas-producao" --arquivo-senha "$tmp/senha"
estado=$(echo "set heading off; select ESTADO from PRODUCAO_TICKET where NUMERO_MESA = 'U7';" |
    sysdba | tr -d ' \n')
[ "$estado" = I ] || { cat "$tmp/producao.log" >&2; falha "o agente não imprimiu o pedido ($estado)"; }

if echo "create user INTRUSO password 'x'; commit;" |
    ISC_USER=$usuario ISC_PASSWORD=$senha isql-fb -q -b "$banco" >/dev/null 2>&1; then
    falha "$usuario cria usuários no servidor"
fi
echo "o usuário do README abre o programa, a comanda e o agente, e não administra o servidor"
