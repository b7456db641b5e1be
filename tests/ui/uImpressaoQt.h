#pragma once

// How the tests' failure messages print Qt's values.
#include <QStringList>
#include <QVariant>
#include <ostream>

void PrintTo(const QString& texto, std::ostream* saida);
void PrintTo(const QStringList& textos, std::ostream* saida);
void PrintTo(const QVariant& valor, std::ostream* saida);
