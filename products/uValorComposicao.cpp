#include "products/uValorComposicao.h"

#include <cmath>

namespace {

// The value in ten-thousandths, as a four-decimal fixed-point number holds it.
long long quatroCasas(long double valor) {
    return std::llround(valor * 10000.0L);
}

} // namespace

double ValorComposicao(double Quantidade, double PrecoCompra) {
    const long double produto =
        static_cast<long double>(quatroCasas(Quantidade)) * quatroCasas(PrecoCompra);
    return static_cast<double>(quatroCasas(produto / 1.0e8L)) / 10000.0;
}
