#pragma once

// Turns a statement with named parameters (":pID") into the positional form ("?") the library
// takes.
#include <QString>
#include <QStringList>

namespace fb {

struct SqlPosicional {
    QString sql;       // the statement with every ":name" replaced by "?"
    QStringList nomes; // the parameter name of each "?", in order (a name may repeat)
};

// Quoted texts, quoted identifiers and comments are copied untouched.
SqlPosicional TraduzParametros(const QString& sql);

// The distinct parameter names of a statement, in order of first appearance.
QStringList NomesParametros(const QString& sql);

} // namespace fb
