/*
 * Lists the product colours held in DmProdutos in the pick-list base and, when a row is picked,
 * copies that row's code and name into sIDCor and sNomeCor.
 */
#include "products/uFrmProdutoCores.h"

#include "data/uDmProdutos.h"
#include "ui/dados/uDbGrid.h"

TFrmProdutoCores::TFrmProdutoCores(QWidget* parent)
    : TFrmListaEscolha(parent) {
    setWindowTitle(QStringLiteral("Cores para produtos"));
    Grid->defineColunas({{QStringLiteral("ID"), QStringLiteral("Cód."), 60, true},
                         {QStringLiteral("NOME"), QStringLiteral("Nome da Cor"), 300}});
}

dataset::ClientDataSet& TFrmProdutoCores::Lista() const {
    return DmProdutos->CdsProdutoCor;
}

void TFrmProdutoCores::Dados() {
    DmProdutos->Dados_ProdCor();
}

// Both values come from the list's current row, which is the row the base is positioned on when it
// calls this.
void TFrmProdutoCores::Escolhe() {
    sIDCor = Lista().inteiro(QStringLiteral("ID"));
    sNomeCor = Lista().texto(QStringLiteral("NOME"));
}
