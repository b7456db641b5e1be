#pragma once

// A table's columns as the database declares them, and a view's fields described the same way,
// so that a test can hold one against the other: "NAME type[(size)][ not null]" each.
#include <QStringList>

namespace dataset {
class ClientDataSet;
}
namespace fb {
class Conexao;
}

// The table's columns in the database's order.
QStringList ColunasNoBanco(fb::Conexao& conexao, const QString& tabela);
// The columns of the table's primary key, in key order.
QStringList ChaveNoBanco(fb::Conexao& conexao, const QString& tabela);

// The fields a view declares (calculated fields left out), in its order.
QStringList ColunasDeclaradas(const dataset::ClientDataSet& view);
// The fields the view declares as its key, in its order.
QStringList ChaveDeclarada(const dataset::ClientDataSet& view);
