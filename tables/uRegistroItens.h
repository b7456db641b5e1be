#pragma once

// What the two registration windows share: reading the quantity and the weight typed, the line of
// the composite list, and writing the items on the chosen table with its checks and messages,
// through the data module given (the windows': *DmTrevalo).
#include "data/uDmTrevalo.h"

#include <QList>
#include <QString>
#include <optional>

// A quantity read from what was typed, or why it is refused.
struct QuantidadeLida {
    std::optional<double> quant; // kilograms for a product sold by weight
    QString recusa;              // the message shown when the text is refused
};

// The quantity box's text, a Brazilian number ("2", "1,5", "1.500"): units, or for a product sold
// by weight the grams typed, in kilograms. An empty box reads as no quantity and no refusal (the
// check of the window's data tells it); a text that is no number, or goes beyond the maximum, is
// refused.
QuantidadeLida QuantidadeDigitada(const QString& texto, bool aGranel);

// The weight input box's text, a whole number of grams typed as a Brazilian number, in
// kilograms. Refused, with the question that offers to type it again, when it is not a whole
// number or is below zero (a negative weight would take its price off the table's bill) or
// beyond the maximum.
QuantidadeLida PesoDigitado(const QString& gramas);

// One line of the composite window's list: CR LF, then code, description, quantity, unit price and
// total separated by tabs, the money as "R$ ###,###,##0.00".
QString LinhaProdutoSelecionado(const TDmTrevalo::ItemMesa& item);

// Step before the question: when opening a table (sIDMesa 0), warns and answers false if the
// chosen table is already open.
bool MesaEscolhidaLivre(TDmTrevalo& pTrevalo, int sIDMesa, int idMesaEscolhida);

// After the question: opens the chosen table with the items (sIDMesa 0), or adds them to the
// board's current open account. Answers false, after the warning, when the table was opened
// meanwhile by another workstation and the window must stay; a current account closed meanwhile
// is told and nothing is written.
bool GravaItensMesa(TDmTrevalo& pTrevalo, int sIDMesa, int idMesaEscolhida,
                    const QList<TDmTrevalo::ItemMesa>& itens);
