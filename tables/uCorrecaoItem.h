#pragma once

// The board's two corrections of the current item: moving it to another open table and
// cancelling it, with their checks, questions and messages, over the board's data module (the
// windows': *DmTrevalo).
#include "data/uDmTrevalo.h"

// Whether the board's items view has an item to move; when it has none, tells the user so.
bool ExisteItemParaTransferir(const TDmTrevalo& pTrevalo);

// A row chosen in the transfer chooser: the first registered table with that row's description
// becomes the current record of CdsMesas.
void EscolheMesaDestino(TDmTrevalo& pTrevalo, int linha);

// Enter in the transfer chooser: moves the current item of the board's current open account to
// the open account of the registered table current in CdsMesas. Answers false when the chooser must
// stay for another choice (same table, destination not open), true when the transfer is over: done,
// declined, refused because the board's table was closed meanwhile at the cashier, or without an
// item to move (told before any question).
bool TransfereItemAtual(TDmTrevalo& pTrevalo);

// Cancels the current item of CdsMesasItens after the question, the reason and, when the
// settings ask for it, a manager's authorisation, with its trail row; stores the account's new
// total and shows both in the views, the item's row kept current. Answers whether it cancelled; an
// account closed meanwhile at the cashier is told and nothing is written.
bool CancelaItemAtual(TDmTrevalo& pTrevalo);
