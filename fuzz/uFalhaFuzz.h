#pragma once

// What a fuzzer does when a property it checks does not hold: says which, with the values
// involved, and aborts, so that libFuzzer keeps the input that broke it.
#include <QString>
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void Falha(const char* regra, const QString& detalhe) {
    std::fprintf(stderr, "\n*** property failed: %s\n%s\n", regra, qPrintable(detalhe));
    std::abort();
}
