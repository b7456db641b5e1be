#pragma once

// Numeric helpers of the product records: the decimal cut of prices, the margin factor, and the
// next size number.
#include <QString>

// Valor cut, not rounded, to Casas decimal places on its general text form (FloatToStrBR), then
// rounded to four places: (2, 12.3456) gives 12.34, (2, -1.999) gives -1.99. A negative Casas
// counts as 0. Whole values, from 1E15 up, and values that are not finite come back unchanged.
double TruncaDecimais(int Casas, double Valor);

// "P": (100 + Percentual) / 100; "N": (100 - Percentual) / 100; any other Tipo: 0.
double FatorMargem(const QString& Tipo, double Percentual);

// One more than the highest NUMERO of PRODUTO_TAMANHO; 1 when the table is empty. Database
// errors are thrown (fb::Erro).
int ProximoNumeroTamanho();
