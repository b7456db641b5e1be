#pragma once

// What the phone reads: the tables with their open accounts and totals, one table's items, and
// the product search of the registration windows; each on the connection of the request's data
// module.
#include "web/uRespostaApi.h"

#include <QString>

namespace fb {
class Conexao;
}

// Every registered table in the board's order, free or with its open account, and the sum of
// the open accounts' totals.
RespostaApi ListaMesasWeb(fb::Conexao& conexao);
// One registered table: its open account (conta 0 when free) and the account's items, cancelled
// ones marked, with whether each is sold by weight and whether it is an addition of a composite
// sale, under the item before it.
RespostaApi ItensMesaWeb(fb::Conexao& conexao, int idMesa);

inline constexpr int kProdutosPorBusca = 50;
inline constexpr qsizetype kTamanhoBusca = 60;

// The product lookup's search (tipo "descricao" or "codigo") over the products it offers: for
// single items, or, with composto, the composite products and their additions; the first
// kProdutosPorBusca, each with its price and whether it is sold by weight. The stock joined is the
// company's the request is served for.
RespostaApi BuscaProdutosWeb(fb::Conexao& conexao, int idEmpresa, const QString& texto,
                             const QString& tipo, bool composto);
