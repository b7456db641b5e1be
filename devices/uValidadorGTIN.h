#pragma once

// The bar-code (GTIN) check of the product register.
#include <QString>

// Empty when the code is a GTIN: 8, 12, 13 or 14 digits, the last one the GS1 check digit of the
// others. Otherwise the reason: "Código GTIN inválido, o código GTIN deve conter somente
// números." for any character other than a digit, "Código GTIN inválido, o código GTIN deve ter
// 8, 12, 13 ou 14 caracteres." for another length, "Código GTIN inválido." for a wrong check
// digit. Nothing is ignored: blanks, dots and dashes are characters other than digits.
QString ValidaGTIN(const QString& codigo);
