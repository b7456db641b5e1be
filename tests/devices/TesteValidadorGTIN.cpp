// The GTIN check: lengths, the GS1 check digit and the three error texts.
#include "devices/uValidadorGTIN.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

const QString kSoNumeros = "Código GTIN inválido, o código GTIN deve conter somente números.";
const QString kTamanho = "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.";
const QString kInvalido = "Código GTIN inválido.";

struct CasoGTIN {
    QString codigo;
    QString erro; // empty: valid
};

void verifica(const QList<CasoGTIN>& casos) {
    for (const CasoGTIN& c : casos) {
        EXPECT_EQ(ValidaGTIN(c.codigo).toStdString(), c.erro.toStdString())
            << '"' << c.codigo.toStdString() << '"';
    }
}

} // namespace

TEST(ValidaGTIN, AceitaOsQuatroTamanhosComDigitoCorreto) {
    verifica({
        {"96385074", ""},       // GTIN-8
        {"00000000", ""},       //
        {"036000291452", ""},   // GTIN-12 (UPC-A)
        {"000000000000", ""},   //
        {"4006381333931", ""},  // GTIN-13
        {"7891000315507", ""},  //
        {"7894900011517", ""},  //
        {"10012345678902", ""}, // GTIN-14
        {"00000000000123", ""}, //
        // Neighbours that differ by 5, swapped, keep the sum: "7891000315507" so swapped.
        {"7891000315057", ""},
        // Product 12 padded to 13 digits happens to end in its check digit.
        {"0000000000123", ""},
    });
}

TEST(ValidaGTIN, RecusaDigitoVerificadorErrado) {
    verifica({
        {"96385075", kInvalido},
        {"96385070", kInvalido},
        {"036000291453", kInvalido},
        {"4006381333932", kInvalido},
        {"4006381333930", kInvalido},
        {"7891000315508", kInvalido},
        {"10012345678903", kInvalido},
        {"00000000000124", kInvalido},
        // Two neighbours swapped change the sum unless they differ by 5.
        {"7981000315507", kInvalido},
        // The product code padded to 13 digits is a GTIN only when its last digit checks.
        {"0000000000124", kInvalido},
    });
}

TEST(ValidaGTIN, RecusaOutrosTamanhos) {
    verifica({
        {"", kTamanho},
        {"1", kTamanho},
        {"12345", kTamanho},
        {"9638507", kTamanho},
        {"963850740", kTamanho},
        {"1234567890", kTamanho},
        {"03600029145", kTamanho},
        {"100123456789020", kTamanho},
        {QString(40, '0'), kTamanho},
    });
}

TEST(ValidaGTIN, RecusaQualquerCaractereQueNaoSejaDigito) {
    verifica({
        {"7891000315A07", kSoNumeros},
        {" 7891000315507", kSoNumeros},
        {"7891000315507 ", kSoNumeros},
        {"789.100.031.5507", kSoNumeros},
        {"789-1000315507", kSoNumeros},
        {"-96385074", kSoNumeros},
        {"+96385074", kSoNumeros},
        {"12A", kSoNumeros},
        {"ABCDEFGH", kSoNumeros},
        {QString::fromUtf16(u"9638507\uFF14"), kSoNumeros},      // a full-width digit
        {QString::fromUtf16(u"963850\u0667\u0664"), kSoNumeros}, // Arabic-Indic digits
    });
}
