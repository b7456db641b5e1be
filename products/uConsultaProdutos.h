#pragma once

// The logic of the product lookups: their statements and parameters, result formats, grid
// columns, row colours, and the two short queries of the clone.
#include "platform/dataset/Provider.h"
#include "ui/dados/uModeloDataSet.h"

#include <QStringList>

namespace dataset {
class ClientDataSet;
}

// Search types: positions in the search-type list; PesqTodos adds no condition.
enum TipoPesquisaProduto {
    PesqTodos = -1,
    PesqCodigo = 0,
    PesqDescricao = 1,
    PesqReferencia = 2,
    PesqEAN = 3
};

// The search that the type and text run: a "Código" search with no code lists every product the
// mode allows, as an empty description search does.
int TipoPesquisaEfetivo(int tipoPesq, const QString& texto);

// The single lookup's statement; registraMesa 1 leaves out composite products and composition
// items.
QStringList SqlConsultaProdutos(int registraMesa, int tipoPesq);
// The multi-select lookup's statement; multiplo lists only composite products and additions.
QStringList SqlConsultaProdutosMultiplos(bool multiplo, int tipoPesq);

// The search's parameters: the company, and the text as the search type reads it. A code that is
// not a whole number is refused with a message that says so.
dataset::Parametros ParametrosConsultaProdutos(int tipoPesq, const QString& texto);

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
