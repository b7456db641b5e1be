#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs to build, run and be tested, and those named
# as arguments.
set -euo pipefail

pacotes=(
    cmake ninja-build g++ ccache clang-format clang-tidy python3 pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils
    libcups2-dev cups cups-daemon cups-client iproute2
    googletest libgtest-dev libbenchmark-dev
    xvfb x11-utils xdotool
    libcpp-httplib-dev libqrencode-dev wrk chromium nodejs openssl poppler-utils lintian dpkg-dev
    "$@"
)
# The browser tests' driver comes from npm; a Node.js that brings its own npm needs no package.
command -v npm >/dev/null || pacotes+=(npm)

faltando=()
for p in "${pacotes[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done
if ((${#faltando[@]})); then
    sudo_=""
    [ "$(id -u)" -eq 0 ] || sudo_="sudo"
    $sudo_ apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends \
        "${faltando[@]}" >/dev/null
fi
