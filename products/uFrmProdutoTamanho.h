#pragma once

// The sizes of products, numbered in order: typed in a list, or one of them picked.
#include "products/uFrmListaEscolha.h"

class TFrmProdutoTamanho : public TFrmListaEscolha {
    Q_OBJECT
public:
    explicit TFrmProdutoTamanho(QWidget* parent = nullptr);

    // The size picked: its code (0 when none) and its measure as text.
    int sIDTamanho = 0;
    QString xTamanho;

protected:
    dataset::ClientDataSet& Lista() const override;
    void Dados() override;
    void Escolhe() override;
};
