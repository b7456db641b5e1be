#pragma once

// The multi-select product lookup: rows are ticked with a click and "INCLUIR PRODUTOS" hands the
// ticked products back together, composite products and their additions listed first.
#include "products/uFrmProdutos.h"

class TFrmProdutos_Multiplos : public TFrmProdutos {
    Q_OBJECT
public:
    explicit TFrmProdutos_Multiplos(QWidget* parent = nullptr);

    // true: the next search lists composite products and additions.
    bool multiplo = false;
    // true after the first composite search: every search then asks the composite question.
    bool movMesa = false;
    // The result: one row per product handed back (only ID_PRODUTO is filled).
    dataset::ClientDataSet CdsAuxiliarMultiplo;

    QPushButton* BtnIncluirProdutos;

protected:
    void Localizar() override;
    void EnterNaGrade() override;
    void DuploClique() override;

private:
    void alternaSelecao(int linha);
    void incluirProdutos();
};
