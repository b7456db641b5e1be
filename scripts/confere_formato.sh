#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what clang-format 14 makes of it with the
# project's .clang-format; names the files and lines.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
formatador="$(command -v clang-format-14 || command -v clang-format)"
if ! "$formatador" --version | grep -q "version 14\."; then
    echo "clang-format 14 is needed (other versions lay out code differently)" >&2
    exit 2
fi
cd "$raiz"
# Committed files and new ones not yet added; build folders are ignored by git.
git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
    xargs -0 --no-run-if-empty "$formatador" --dry-run -Werror
