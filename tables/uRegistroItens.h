#pragma once

// What the two registration windows share: reading the quantity and the weight typed, the line of
// the composite list, and writing the items on the chosen table with its checks and messages.
#include "data/uDmTrevalo.h"

#include <QList>
#include <QString>
#include <optional>

// The quantity box's text as a quantity: a number in the locale's decimal separator; for a product
// sold by weight the grams typed, in kilograms. Empty when the text is not a number, or names
// none ("nan", "inf").
std::optional<double> QuantidadeDigitada(const QString& texto, bool aGranel);

// The weight input box's text in kilograms; empty when it is not a whole number of grams or is
// below zero: a negative weight would take its price off the table's bill.
std::optional<double> PesoDigitado(const QString& gramas);

// One line of the composite window's list: CR LF, then code, description, quantity, unit price and
// total separated by tabs, the money as "R$ ###,###,##0.00".
QString LinhaProdutoSelecionado(const TDmTrevalo::ItemMesa& item);

// Step before the question: when opening a table (sIDMesa 0), warns and answers false if the
// chosen table is already open.
bool MesaEscolhidaLivre(int sIDMesa, int idMesaEscolhida);

// After the question: opens the chosen table with the items (sIDMesa 0), or adds them to the
// board's current open account. Answers false, after the warning, when the table was opened
// meanwhile by another workstation and the window must stay; a current account closed meanwhile
// is told and nothing is written.
bool GravaItensMesa(int sIDMesa, int idMesaEscolhida, const QList<TDmTrevalo::ItemMesa>& itens);
