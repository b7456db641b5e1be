#!/usr/bin/env bash
# The README's road to a second workstation against the Firebird packages of this machine: the
# line it quotes is the one Debian's firebird.conf has, the server started with that file listens
# on this machine only, and started with the file as the README's command leaves it, on every
# address; the init script it names exists, the SYSDBA password file is root's alone, and the
# event port is fixed and let through the firewall.
set -euo pipefail

leiame=$1
conf=/etc/firebird/3.0/firebird.conf
falha() {
    echo "FALHA: $*" >&2
    exit 1
}

[ -f "$conf" ] || falha "$conf não existe (firebird3.0-server)"
grep -q '^RemoteBindAddress = localhost$' "$leiame" || falha "o README não cita a linha a mudar"
grep -qx 'RemoteBindAddress = localhost' "$conf" || falha "$conf não tem a linha que o README cita"
grep -q '^sudo /etc/init.d/firebird3.0 start$' "$leiame" || falha "o README não diz como iniciar"
[ -x /etc/init.d/firebird3.0 ] || falha "/etc/init.d/firebird3.0 não existe"
grep -q '^sudo systemctl enable --now firebird3.0$' "$leiame" || falha "o README não cita o systemd"
senha=/etc/firebird/3.0/SYSDBA.password
if [ -e "$senha" ]; then
    [ "$(stat -c '%U %a' "$senha")" = "root 600" ] || falha "$senha: $(stat -c '%U %a' "$senha")"
fi
comando=$(grep -m1 "^sudo sed -i '[^']*RemoteBindAddress[^']*' $conf$" "$leiame") ||
    falha "o README não dá o comando que muda a linha"
expressao=$(sed -E "s/^sudo sed -i '([^']*)' .*/\1/" <<<"$comando")
# The event port: the README's command fixes it in Debian's file, and the firewall lets it through.
aux=$(grep -m1 "^sudo sed -i '[^']*RemoteAuxPort[^']*' $conf$" "$leiame") ||
    falha "o README não fixa a porta de eventos (RemoteAuxPort)"
porta_aux=$(sed "$(sed -E "s/^sudo sed -i '([^']*)' .*/\1/" <<<"$aux")" "$conf" |
    sed -n 's/^RemoteAuxPort = \([0-9][0-9]*\)$/\1/p')
[ -n "$porta_aux" ] || falha "o comando do README não fixa RemoteAuxPort em $conf"
grep -q "TCP ports 3050 and $porta_aux through" "$leiame" ||
    falha "o README não manda o firewall deixar passar a porta $porta_aux"

tmp=$(mktemp -d)
servidor=""
para_servidor() {
    if [ -n "$servidor" ]; then
        kill -KILL "$servidor" 2>/dev/null || true
        wait "$servidor" 2>/dev/null || true
        servidor=""
    fi
}
limpa() {
    para_servidor
    rm -rf "$tmp"
}
trap limpa EXIT

# Where a private server started with the given firebird.conf listens, in $endereco.
escuta() {
    local porta=""
    for p in $(seq $((30000 + $$ % 20000)) $((30100 + $$ % 20000))); do
        if [ -z "$(ss -Htln "sport = :$p")" ]; then
            porta=$p
            break
        fi
    done
    [ -n "$porta" ] || falha "nenhuma porta livre"
    rm -rf "$tmp/raiz"
    mkdir -p "$tmp/raiz"
    cp "$1" "$tmp/raiz/firebird.conf"
    printf 'RemoteServicePort = %s\nIpcName = LEIAME%s\n' "$porta" "$$" >>"$tmp/raiz/firebird.conf"
    FIREBIRD=$tmp/raiz FIREBIRD_LOCK=$tmp/raiz/trava /usr/sbin/firebird </dev/null >/dev/null 2>&1 &
    servidor=$!
    endereco=""
    for _ in $(seq 100); do
        endereco=$(ss -Htln "sport = :$porta" | awk '{print $4}')
        [ -n "$endereco" ] && break
        sleep 0.05
    done
    para_servidor
    endereco=${endereco%:"$porta"}
}

sed "$expressao" "$conf" >"$tmp/mudado.conf"
escuta "$conf"
[ "$endereco" = 127.0.0.1 ] || falha "com o firebird.conf do Debian o servidor escuta em '$endereco'"
escuta "$tmp/mudado.conf"
case "$endereco" in
'*' | 0.0.0.0 | '[::]') echo "o caminho do README abre o servidor às outras estações" ;;
*) falha "com a linha mudada como o README diz, o servidor escuta em '$endereco'" ;;
esac
