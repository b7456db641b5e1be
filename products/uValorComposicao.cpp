#include "products/uValorComposicao.h"

#include "lib/uPontoFixo.h"

#include <cstdint>

namespace {

constexpr std::int64_t kEscala = 10000; // ten-thousandths

// a × b / kEscala rounded half away from zero, exact while a stays below 9.2E14 (a quantity below
// 92 billion): b is split in its whole and its fractional ten-thousandths. A product beyond the
// fixed point's range is refused.
std::int64_t multiplica(std::int64_t a, std::int64_t b) {
    const std::int64_t fracao = MultiplicaQuatroCasas(a, b % kEscala);
    std::int64_t resto = fracao / kEscala;
    const std::int64_t sobra = fracao % kEscala;
    if (2 * (sobra < 0 ? -sobra : sobra) >= kEscala) {
        resto += sobra < 0 ? -1 : 1;
    }
    return SomaQuatroCasas(MultiplicaQuatroCasas(a, b / kEscala), resto);
}

} // namespace

double ValorComposicao(double Quantidade, double PrecoCompra) {
    return static_cast<double>(multiplica(QuatroCasas(Quantidade), QuatroCasas(PrecoCompra))) /
           kEscala;
}
