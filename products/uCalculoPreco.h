#pragma once

// The price calculator of the product register: the sale price from the purchase price, the
// profit margin, the costs on top of the purchase and the simple-regime tax.

// All but the purchase price are percentages.
struct ValoresPreco {
    double compra = 0;
    double margem = 0;
    double frete = 0;
    double outrasDespesas = 0;
    double custoOperacional = 0;
    double aliquotaSimples = 0;
};

// base = (compra + compra × margem / 100) × (1 + (frete + outras + operacional) / 100), and the
// sale price is base plus base × aliquotaSimples / 100.
double PrecoVendaCalculado(const ValoresPreco& v);
