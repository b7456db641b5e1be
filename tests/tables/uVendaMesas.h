#pragma once

// A sale through the table-service windows in a test: the questions a registration asks, and the
// product lookups answered as a user would.
#include "products/uFrmProdutos.h"
#include "products/uFrmProdutos_Multiplos.h"
#include "tests/ui/uQuandoAbrir.h"

#include <QList>
#include <QString>

inline const QString kComposto = QStringLiteral("É venda de produto com ADICIONAIS (composto)?");
inline const QString kConfirma = QStringLiteral("Confirma este registro?");

// The next simple lookup to open hands back this product.
inline void lookupEscolhe(int idProduto) {
    quandoAbrir<TFrmProdutos>([idProduto](TFrmProdutos& j) {
        j.sIDProd = idProduto;
        j.close();
    });
}

// The next multi-select lookup to open hands back these products, in this order.
inline void multiploEscolhe(const QList<int>& ids) {
    quandoAbrir<TFrmProdutos_Multiplos>([ids](TFrmProdutos_Multiplos& j) {
        if (!j.CdsAuxiliarMultiplo.ativo()) {
            j.CdsAuxiliarMultiplo.criaDataSet();
        }
        for (const int id : ids) {
            j.CdsAuxiliarMultiplo.acrescenta();
            j.CdsAuxiliarMultiplo.define("ID_PRODUTO", id);
            j.CdsAuxiliarMultiplo.posta();
        }
        j.close();
    });
}
