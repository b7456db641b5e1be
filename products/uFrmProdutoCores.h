#pragma once

// The colours of products: typed in a list, or one of them picked.
#include "products/uFrmListaEscolha.h"

class TFrmProdutoCores : public TFrmListaEscolha {
    Q_OBJECT
public:
    explicit TFrmProdutoCores(QWidget* parent = nullptr);

    // The colour picked; 0 and empty when none.
    int sIDCor = 0;
    QString sNomeCor;

protected:
    dataset::ClientDataSet& Lista() const override;
    void Dados() override;
    void Escolhe() override;
};
