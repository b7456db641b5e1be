#pragma once

// How the product lookups show what they find: result formats, grid columns, row colours; and the
// two short queries of the clone. Their statements and parameters are in data/uPesquisaProdutos.
#include "data/uPesquisaProdutos.h"
#include "ui/dados/uModeloDataSet.h"

#include <QStringList>

namespace dataset {
class ClientDataSet;
}

// Display formats of the result: money, stock quantity, ICMS rate.
void FormataConsultaProdutos(dataset::ClientDataSet& consulta);

// Grid columns: the single lookup's, and the multi-select one's with its selection column.
QList<ColunaGrid> ColunasConsultaProdutos();
QList<ColunaGrid> ColunasConsultaProdutosMultiplos();
// The columns of a list that are present but hidden.
QStringList ColunasOcultasConsultaProdutos(bool multiplo);

// How a row is painted: odd records silver, even ones money green; with rows, the current one
// yellow with blue bold text and the others black.
EstiloLinha EstiloLinhaConsultaProdutos(qsizetype registro, qsizetype atual, qsizetype total);

// Whether the product itself already has that colour and that size.
bool VerificaProdutoGrade(int IDProduto, int IDCor, int IDTamanho);
// Copies the product into the colour and size (0: none); the new code, 0 or less on failure.
int ClonarProdutoCodTamanho(int IDProduto, int IDCor, int IDTamanho);
