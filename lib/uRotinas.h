#pragma once

// Small text rules the windows share: digits only, zero padding, whole-number check.
#include <QString>

// The characters "0" to "9" of the text, in their order.
QString SomenteNumeros(const QString& texto);

// The text without blanks around it, padded on the left with "0" up to the length; a text of
// that length or longer comes back as it is.
QString CompletaZerosEsquerda(const QString& texto, int tamanho);

// Whether the text is a signed 32-bit whole number: decimal with an optional sign, or
// hexadecimal after "$" or "0x" (the 32 bits as written, so "$FFFFFFFF" is -1). Blanks are
// allowed before the number, not after it.
bool EhInteiro(const QString& texto);
