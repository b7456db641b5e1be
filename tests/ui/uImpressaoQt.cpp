/*
 * Gives gtest readable failure text for Qt values: strings in quotes, lists in braces separated by
 * commas, and variants written through QDebug into a string.
 */
#include "tests/ui/uImpressaoQt.h"

#include <QDebug>

void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

void PrintTo(const QStringList& textos, std::ostream* saida) {
    *saida << '{';
    for (qsizetype i = 0; i < textos.size(); ++i) {
        *saida << (i > 0 ? ", " : "");
        PrintTo(textos[i], saida);
    }
    *saida << '}';
}

void PrintTo(const QVariant& valor, std::ostream* saida) {
    QString texto;
    QDebug(&texto) << valor;
    *saida << texto.toStdString();
}
