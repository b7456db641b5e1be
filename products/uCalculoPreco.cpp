/*
 * Margin, then summed costs, then tax compound: 100 at 10%, 5%, 2% gives 117.81.
 */
#include "products/uCalculoPreco.h"

double PrecoVendaCalculado(const ValoresPreco& v) {
    const double base = (v.compra + v.compra * v.margem / 100) *
                        (1 + (v.frete + v.outrasDespesas + v.custoOperacional) / 100);
    return base + base * v.aliquotaSimples / 100;
}
