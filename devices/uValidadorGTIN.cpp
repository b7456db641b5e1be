#include "devices/uValidadorGTIN.h"

#include <algorithm>

namespace {

// GS1: from the digit next to the check digit leftwards, weights 3, 1, 3, 1...; the check digit
// brings the sum to a multiple of 10.
int digitoVerificador(const QString& dados) {
    int soma = 0;
    int peso = 3;
    for (qsizetype i = dados.size() - 1; i >= 0; --i) {
        soma += dados[i].digitValue() * peso;
        peso = 4 - peso;
    }
    return (10 - soma % 10) % 10;
}

} // namespace

QString ValidaGTIN(const QString& codigo) {
    const bool somenteDigitos = std::all_of(codigo.cbegin(), codigo.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!somenteDigitos) {
        return QStringLiteral("Código GTIN inválido, o código GTIN deve conter somente números.");
    }
    const qsizetype n = codigo.size();
    if (n != 8 && n != 12 && n != 13 && n != 14) {
        return QStringLiteral(
            "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.");
    }
    if (codigo.back().digitValue() != digitoVerificador(codigo.chopped(1))) {
        return QStringLiteral("Código GTIN inválido.");
    }
    return {};
}
