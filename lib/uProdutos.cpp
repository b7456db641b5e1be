/*
 * Price and quantity helpers built on the Brazilian number text conversions and the fixed-point
 * routines. TruncaDecimais cuts digits on the formatted text, TotalLinhaCentavos works in
 * ten-thousandths, and ProximoNumeroTamanho asks the database.
 */
#include "lib/uProdutos.h"

#include "lib/uFormatacao.h"
#include "lib/uLibrary.h"
#include "lib/uPontoFixo.h"

#include <algorithm>
#include <cmath>

namespace {

// Clears binary noise after the cut: a parsed value slightly off 12.34 still returns the double
// nearest 12.34.
double arredondaQuatroCasas(double valor) {
    return std::round(valor * 10000.0) / 10000.0;
}

} // namespace

double TruncaDecimais(int Casas, double Valor) {
    if (!std::isfinite(Valor) || std::fabs(Valor) >= 1e15) {
        return Valor;
    }
    const int casas = std::max(Casas, 0);
    const QString texto = FloatToStrBR(Valor);
    // Below 0.0001 the general form is in exponent notation, which a cut of its text would
    // break: the digits are cut on the number itself.
    if (texto.contains(QLatin1Char('E'))) {
        // Exponent path: with casas 2, 0.00005 becomes trunc(0.005) / 100 = 0.
        const double escala = std::pow(10.0, casas);
        return arredondaQuatroCasas(std::trunc(Valor * escala) / escala);
    }
    QString cortado;
    int depoisDoSeparador = -1; // characters copied after the separator; -1 before it
    for (const QChar c : texto) {
        // Stops once casas characters follow the separator; with casas 0, nothing after the
        // separator is copied.
        if (depoisDoSeparador >= casas) {
            break;
        }
        cortado.append(c);
        if (depoisDoSeparador >= 0) {
            ++depoisDoSeparador;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            depoisDoSeparador = 0;
        }
    }
    // Only reached with casas 0: "12,3456" is copied as "12," and the separator is dropped,
    // leaving 12.
    if (depoisDoSeparador == 0) {
        cortado.chop(1); // nothing kept after the separator
    }
    return arredondaQuatroCasas(StrToFloatBR(cortado).value());
}

double TotalLinhaCentavos(double precoTotal, const QString& iat) {
    const qint64 quatroCasas = QuatroCasas(precoTotal);
    // Integer division truncates toward zero, so -20.965 (-209650) gives centavos -2096 and resto
    // -50. With "A", 2 × 50 ≥ 100 moves it to -2097, or -20.97.
    qint64 centavos = quatroCasas / 100;
    const qint64 resto = quatroCasas % 100;
    if (iat == QLatin1String("A") && 2 * std::abs(resto) >= 100) {
        centavos += quatroCasas < 0 ? -1 : 1;
    }
    return static_cast<double>(centavos) / 100;
}

bool QuantidadeInteira(double quant) {
    // Compares in thousandths, so 2.0000001 (2000) counts as whole while 2.5 (2500) does not.
    const double milesimos = std::round(quant * 1000);
    return std::fmod(milesimos, 1000) == 0;
}

double FatorMargem(const QString& Tipo, double Percentual) {
    if (Tipo == QLatin1String("P")) {
        return (100 + Percentual) / 100;
    }
    if (Tipo == QLatin1String("N")) {
        return (100 - Percentual) / 100;
    }
    return 0;
}

int ProximoNumeroTamanho() {
    // Coalesce turns the empty table's null max into 0 before the increment.
    return ConsultaValor(QStringLiteral("select coalesce(max(p.numero),0)+1 as numero "
                                        "from produto_tamanho p"))
        .toInt();
}
