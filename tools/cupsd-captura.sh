#!/usr/bin/env bash
# A private CUPS scheduler for the printing tests and the simulator's fault runs, on 127.0.0.1
# only, with raw queues whose backend appends every job's bytes to a file.
#   cupsd-captura.sh inicia <folder> <port> <queue> <capture file>   starts it, creates the queue
#   cupsd-captura.sh fila <folder> <port> <queue> <capture file> [<pause>]
#                                   adds a queue to it; with a pause (seconds), a slow one that
#                                   stops that long in the middle of each job
#   cupsd-captura.sh para <folder>                                    stops it
#   cupsd-captura.sh reinicia <folder>   stops it and starts it again on the same port, with the
#                                       queues and the jobs it kept
# Runs as root: cupsd only runs backends that root owns.
set -euo pipefail

acao="${1:-}"
pasta="${2:-}"
[ -n "$acao" ] && [ -n "$pasta" ] || { echo "usage: $0 inicia|para <folder> ..." >&2; exit 2; }

para() {
    [ -f "$pasta/cupsd.pid" ] || return 0
    pid="$(cat "$pasta/cupsd.pid")"
    kill "$pid" 2>/dev/null || return 0
    # Waits (bounded) until it has written its last files and gone.
    for _ in $(seq 100); do
        [ -d "/proc/$pid" ] && [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" != Z ] || break
        sleep 0.05
    done
}

# Starts the scheduler of the folder's configuration and waits until it listens on port $1.
lanca() {
    /usr/sbin/cupsd -f -c "$pasta/cupsd.conf" -s "$pasta/cups-files.conf" </dev/null \
        >"$pasta/log/cupsd.out" 2>&1 &
    echo $! >"$pasta/cupsd.pid"
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        kill -0 "$(cat "$pasta/cupsd.pid")" 2>/dev/null || {
            cat "$pasta/log/cupsd.out" "$pasta/log/error_log" >&2 2>/dev/null || true
            exit 1
        }
        sleep 0.05
    done
}

if [ "$acao" = para ]; then
    para
    exit 0
fi
if [ "$acao" = reinicia ]; then
    para
    lanca "$(sed -n 's/^Listen 127\.0\.0\.1://p' "$pasta/cupsd.conf")"
    exit 0
fi

porta="$3"
fila="$4"
captura="$5"
if [ "$acao" = fila ]; then
    mkdir -p "$(dirname "$captura")"
    chmod 0777 "$(dirname "$captura")"
    exec /usr/sbin/lpadmin -h "127.0.0.1:$porta" -p "$fila" \
        -v "capture:$captura${6:+?pausa=$6}" -E -m raw
fi
for programa in /usr/sbin/cupsd /usr/sbin/lpadmin; do
    [ -x "$programa" ] || {
        echo "$programa is missing: scripts/dependencias.sh installs cups-daemon and cups-client" >&2
        exit 1
    }
done
[ "$(id -u)" -eq 0 ] || { echo "the private cupsd needs root (its backend must be root's)" >&2; exit 1; }

chmod 0755 "$pasta"
mkdir -p "$pasta"/{root,spool,tmp,cache,state,log,bin/backend}
ln -sfn /usr/lib/cups/daemon "$pasta/bin/daemon"
ln -sfn /usr/lib/cups/notifier "$pasta/bin/notifier"
cat >"$pasta/bin/backend/capture" <<'BACKEND'
#!/bin/sh
# Appends the job to the file named by the device URI "capture:<file>". With "?pausa=<seconds>",
# or while a file "<file>.lenta" holds a number of seconds, it writes the job's first half, waits,
# then the rest: a slow printer, for stopping a queue in the middle of a job. "<file>.meio" exists
# while it waits. While "<file>.falha" exists it fails every job, writing nothing.
if [ $# -eq 0 ]; then
    echo 'file capture "Unknown" "Captura de teste"'
    exit 0
fi
uri="${DEVICE_URI#capture:}"
arquivo="${uri%%\?*}"
[ -f "$arquivo.falha" ] && exit 1
if [ $# -ge 6 ]; then
    entrada="$6"
else
    entrada="${TMPDIR:-/tmp}/captura.$$"
    cat >"$entrada"
fi
pausa=""
case "$uri" in *"?pausa="*) pausa="${uri##*\?pausa=}" ;; esac
[ -f "$arquivo.lenta" ] && pausa="$(cat "$arquivo.lenta" 2>/dev/null)"
if [ -n "$pausa" ]; then
    metade=$(($(wc -c <"$entrada") / 2))
    head -c "$metade" "$entrada" >>"$arquivo"
    : >"$arquivo.meio"
    sleep "$pausa"
    tail -c +"$((metade + 1))" "$entrada" >>"$arquivo"
    rm -f "$arquivo.meio"
else
    cat "$entrada" >>"$arquivo"
fi
[ $# -ge 6 ] || rm -f "$entrada"
BACKEND
chown -R root:root "$pasta/bin"
chmod 0755 "$pasta/bin" "$pasta/bin/backend" "$pasta/bin/backend/capture"
# The backend runs as lp: it may write the capture file.
mkdir -p "$(dirname "$captura")"
chmod 0777 "$(dirname "$captura")"

cat >"$pasta/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $pasta/root
RequestRoot $pasta/spool
TempDir $pasta/tmp
CacheDir $pasta/cache
StateDir $pasta/state
ServerBin $pasta/bin
AccessLog $pasta/log/access_log
ErrorLog $pasta/log/error_log
PageLog $pasta/log/page_log
Printcap $pasta/printcap
User lp
Group lp
SystemGroup root
CONF
cat >"$pasta/cupsd.conf" <<CONF
Listen 127.0.0.1:$porta
Browsing No
WebInterface No
DefaultAuthType None
LogLevel warn
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

lanca "$porta"
servidor="127.0.0.1:$porta"
/usr/sbin/lpadmin -h "$servidor" -p "$fila" -v "capture:$captura" -E -m raw 2>"$pasta/log/lpadmin.err" || {
    cat "$pasta/log/lpadmin.err" "$pasta/log/error_log" >&2 2>/dev/null || true
    exit 1
}
