#!/usr/bin/env bash
# Builds the fuzzers with clang in build-fuzz/ (or $CM_BUILD_FUZZ) and runs each for a bounded
# time: the seconds given (60 by default) per fuzzer. Each run's corpus grows in
# build-fuzz/fuzz/corpus/<fuzzer>/ from the seeds in fuzz/corpus/<fuzzer>/; an input that breaks
# a fuzzer is kept in build-fuzz/fuzz/achados/<fuzzer>/ and the script ends with an error.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
segundos="${1:-60}"
construcao="${CM_BUILD_FUZZ:-$raiz/build-fuzz}"

bash "$raiz/scripts/dependencias.sh" clang libclang-rt-14-dev

# The tools the build runs (the empty database's maker) carry the sanitizers too; the database
# engine they load keeps memory until the process ends, which is no leak of ours.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S "$raiz" -B "$construcao" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCM_FUZZ=ON -DCM_BENCH=OFF >/dev/null
ASAN_OPTIONS=detect_leaks=0 cmake --build "$construcao" -j "$(nproc)" --target cm_fuzzers

# The fuzzers write their files in a temporary folder: in memory when there is one.
[ -d /dev/shm ] && export TMPDIR="${TMPDIR:-/dev/shm}"
falhas=()
for sementes in "$raiz"/fuzz/corpus/*/; do
    nome="$(basename "$sementes")"
    corpus="$construcao/fuzz/corpus/$nome"
    achados="$construcao/fuzz/achados/$nome"
    mkdir -p "$corpus" "$achados"
    echo "== $nome: $segundos s"
    # The sanitizers' allocator keeps the memory it has used (the live heap stays small): a
    # long run passes libFuzzer's default limit of 2 GB without any leak.
    "$construcao/fuzz/$nome" -max_total_time="$segundos" -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$achados/" "$corpus" "$sementes" ||
        falhas+=("$nome")
done
if ((${#falhas[@]})); then
    echo "Fuzzers that found a fault: ${falhas[*]} (inputs in $construcao/fuzz/achados/)" >&2
    exit 1
fi
