#pragma once

// The product lookups' statements and the parameters of a search: shared by the product windows
// and the phones' order pad. The company whose stock and prices are read is always passed in,
// never taken from the window's session: a serving thread searches for its own request's company.
#include "platform/dataset/Provider.h"

#include <QString>
#include <QStringList>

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

// The search's parameters: the company whose stock the lookup joins, and the text as the search
// type reads it. A code that is not a whole number is refused with a message that says so.
dataset::Parametros ParametrosConsultaProdutos(int idEmpresa, int tipoPesq, const QString& texto);
