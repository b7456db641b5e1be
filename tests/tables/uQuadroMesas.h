#pragma once

// The board and the table choosers worked as the waiter does: a table's button, the buttons
// shown, a table picked in a lookup list.
#include "tables/uFrmMovMesas.h"
#include "ui/dados/uDbLookupCombo.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Clicks the board's button of that table number.
inline void clicaMesa(const TFrmMovMesas& quadro, const QString& numero) {
    for (QPushButton* b : quadro.Mesas) {
        if (b->text() == numero) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button " << numero.toStdString();
}

// The board's table numbers, button by button.
inline QStringList botoesMesas(const TFrmMovMesas& quadro) {
    QStringList numeros;
    for (const QPushButton* b : quadro.Mesas) {
        numeros << b->text();
    }
    return numeros;
}

// The numbers of the buttons drawn apart from the board's black panel: the pressed table's.
inline QStringList botoesMarcados(const TFrmMovMesas& quadro) {
    QStringList numeros;
    for (QPushButton* b : quadro.Mesas) {
        if (b->grab().toImage().pixelColor(2, 2) != QColor(Qt::black)) {
            numeros << b->text();
        }
    }
    return numeros;
}

// Picks the row of that text in the lookup, as a click in its list does; in the transfer
// chooser, whose rows read "number - description", the table number alone is enough.
inline void escolheMesa(DbLookupCombo* combo, const QString& texto) {
    int linha = combo->findText(texto);
    if (linha < 0) {
        linha = combo->findText(texto + QStringLiteral(" - "), Qt::MatchStartsWith);
    }
    ASSERT_GE(linha, 0) << texto.toStdString();
    combo->setCurrentIndex(linha);
    emit combo->activated(linha);
}
