#pragma once

// The cost of one row of a composite product, in four-decimal fixed point.

// Quantidade × PrecoCompra, each factor first rounded to four decimal places (half away from
// zero), the product rounded to four places again. Throws std::overflow_error when a factor or
// the product lies beyond the fixed point's range.
double ValorComposicao(double Quantidade, double PrecoCompra);
