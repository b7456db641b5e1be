#pragma once

// Numeric helpers of the product records: the decimal cut of prices, the margin factor, a sale
// line's total in cents, whether a quantity is whole, and the next size number.
#include <QString>

// Valor cut, not rounded, to Casas decimal places on its general text form (FloatToStrBR), then
// rounded to four places: (2, 12.3456) gives 12.34, (2, -1.999) gives -1.99. A negative Casas
// counts as 0. Whole values, from 1E15 up, and values that are not finite come back unchanged.
double TruncaDecimais(int Casas, double Valor);

// A sale line's total in cents as the product's IAT says: "A" rounds half away from zero, any
// other (truncation, "T", the default) cuts the fraction of a cent off, as the fiscal receipt
// does: (20.965, "A") gives 20.97, (20.965, "T") 20.96. The total is read to four decimals
// first, so that 0.35 × 59.9 counts as 20.965 whatever its binary form. Throws
// std::overflow_error beyond the fixed-point range.
double TotalLinhaCentavos(double precoTotal, const QString& iat);

// Whether a quantity has no fraction, to the thousandths the board keeps.
bool QuantidadeInteira(double quant);

// "P": (100 + Percentual) / 100; "N": (100 - Percentual) / 100; any other Tipo: 0.
double FatorMargem(const QString& Tipo, double Percentual);

// One more than the highest NUMERO of PRODUTO_TAMANHO; 1 when the table is empty. Database
// errors are thrown (fb::Erro).
int ProximoNumeroTamanho();
