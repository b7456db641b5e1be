/*
 * Lists the product sizes held in DmProdutos in the pick-list base, showing code, number and
 * measure. When a row is picked, it keeps the row's code and its measure as text.
 */
#include "products/uFrmProdutoTamanho.h"

#include "data/uDmProdutos.h"
#include "lib/uFormatacao.h"
#include "ui/dados/uDbGrid.h"

TFrmProdutoTamanho::TFrmProdutoTamanho(QWidget* parent)
    : TFrmListaEscolha(parent) {
    setWindowTitle(QStringLiteral("Tamanhos para produtos"));
    Grid->defineColunas({{QStringLiteral("ID"), QStringLiteral("Cód."), 60, true},
                         {QStringLiteral("NUMERO"), QStringLiteral("Número"), 80},
                         {QStringLiteral("METRAGEM"), QStringLiteral("Metragem"), 100}});
}

dataset::ClientDataSet& TFrmProdutoTamanho::Lista() const {
    return DmProdutos->CdsProdutoTamanho;
}

void TFrmProdutoTamanho::Dados() {
    DmProdutos->Dados_ProdTamanho();
}

// A size without a measure gives an empty text.
void TFrmProdutoTamanho::Escolhe() {
    sIDTamanho = Lista().inteiro(QStringLiteral("ID"));
    // The measure is read as a raw value so that a null can be told apart from zero. A null gives
    // an empty xTamanho, while 0 is still formatted as a number.
    const QVariant metragem = Lista().valor(QStringLiteral("METRAGEM"));
    xTamanho = metragem.isNull() ? QString() : FloatToStrBR(metragem.toDouble());
}
