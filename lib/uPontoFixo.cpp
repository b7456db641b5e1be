/*
 * Converts doubles to ten-thousandths and adds or multiplies 64-bit amounts, throwing the same
 * overflow_error with a message for the user whenever a result would not fit.
 */
#include "lib/uPontoFixo.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr long double kEscala = 10000;

[[noreturn]] void estouro() {
    throw std::overflow_error("O valor passa do limite dos cálculos em dinheiro "
                              "(cerca de 922 trilhões). Verifique as quantidades e os preços.");
}

} // namespace

qint64 QuatroCasas(double valor) {
    // Scaling in long double keeps more digits than double before rounding: 1.23456 becomes
    // 12345.6, rounded to 12346.
    const long double escalado = std::round(static_cast<long double>(valor) * kEscala);
    // The largest qint64 is not a long double exactly: the bound is 2^63, excluded.
    constexpr long double kLimite = 9223372036854775808.0L;
    // Written as a negated range test so that a NaN, which fails every comparison, also reaches
    // estouro.
    if (!(escalado > -kLimite && escalado < kLimite)) {
        estouro();
    }
    return static_cast<qint64>(escalado);
}

qint64 SomaQuatroCasas(qint64 a, qint64 b) {
    qint64 soma = 0;
    if (__builtin_add_overflow(a, b, &soma)) {
        estouro();
    }
    return soma;
}

qint64 MultiplicaQuatroCasas(qint64 a, qint64 b) {
    qint64 produto = 0;
    if (__builtin_mul_overflow(a, b, &produto)) {
        estouro();
    }
    return produto;
}
