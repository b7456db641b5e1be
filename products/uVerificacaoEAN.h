#pragma once

// The bar-code rules of the product register, applied when the user leaves "EAN13".
#include <QString>

struct ResultadoEAN {
    QString ean;  // the bar code to keep (generated when it was empty and generation is on)
    QString erro; // the GTIN validator's reason when the code is refused; empty when accepted
};

// The company's settings and the product's own values the rules read.
struct RegrasEAN {
    bool gerar = false;     // gGerarGTIN "S": an empty code becomes the product code, 13 digits
    bool verificar = false; // gVerificaGTIN "S": a code is checked as a GTIN
    bool pesavel = false;   // PESAVEL "S": weighed products carry codes of the scale, unchecked
};

// An empty code is generated or kept empty. A checked code with at least one digit is refused,
// with the validator's own reason, when it holds anything but digits; a code made of digits is
// accepted without check when its value is the product code itself or has at most 5 significant
// digits (an internal code), and otherwise must be a valid GTIN.
ResultadoEAN VerificaEAN(const QString& ean, int idProduto, const RegrasEAN& regras);
