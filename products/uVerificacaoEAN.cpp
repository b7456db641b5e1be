/*
 * Decides which bar code a product keeps and whether it is refused, applying the rules in this
 * order: an empty code, checks switched off or a weighed product, characters other than digits,
 * the internal-code exemption, and finally the full GTIN check.
 */
#include "products/uVerificacaoEAN.h"

#include "devices/uValidadorGTIN.h"
#include "lib/uRotinas.h"

namespace {

constexpr int kTamanhoEAN13 = 13;
constexpr int kDigitosCodigoInterno = 5;

} // namespace

ResultadoEAN VerificaEAN(const QString& ean, int idProduto, const RegrasEAN& regras) {
    if (ean.isEmpty()) {
        return {regras.gerar ? CompletaZerosEsquerda(QString::number(idProduto), kTamanhoEAN13)
                             : QString(),
                {}};
    }
    const QString digitos = SomenteNumeros(ean);
    if (!regras.verificar || regras.pesavel || digitos.isEmpty()) {
        return {ean, {}};
    }
    // A code with other characters is no number: the validator says why.
    if (digitos != ean) {
        return {ean, ValidaGTIN(ean)};
    }
    // toULongLong drops leading zeros, so "0000000000042" gives "42". That matches product 42, and
    // also counts as only two significant digits.
    const QString significativos = QString::number(ean.toULongLong());
    if (significativos == QString::number(idProduto) ||
        significativos.size() <= kDigitosCodigoInterno) {
        return {ean, {}};
    }
    return {ean, ValidaGTIN(ean)};
}
