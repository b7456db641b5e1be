#pragma once

// The board's two corrections of the current item: moving it to another open table and
// cancelling it, with their checks, questions and messages, over the board's data module (the
// windows': *DmTrevalo).
#include "data/uDmTrevalo.h"
#include "platform/dataset/DefCampo.h"

#include <QList>
#include <QString>
#include <optional>

// The item a transfer moves, taken from the items grid when the chooser opens: whatever the
// board shows afterwards, the transfer moves this one.
struct ItemATransferir {
    int idItem = 0;
    int idConta = 0; // the open account it leaves
    int idMesa = 0;  // that account's registered table
    QString numeroMesa;
    QString descricao;
};

// The board's current item, ready to move; empty when the grid has none or it is cancelled (told
// before any question).
std::optional<ItemATransferir> ItemParaTransferir(const TDmTrevalo& pTrevalo);

// The fields of the transfer chooser's list: ID_MESA, NUMERO_MESA and MESA, the text the chooser
// shows, open and closed.
QList<dataset::DefCampo> CamposDestinos();
// Fills the chooser's list with the open tables as the board last read them, every one but the
// source account's, in the board's order; the first one current.
void PreencheDestinos(const TDmTrevalo& pTrevalo, int pIDContaOrigem,
                      dataset::ClientDataSet& pDestinos);

// Enter in the transfer chooser: moves the item to the open account of the registered table
// current in the chooser's list. Answers false when the chooser must stay for another choice
// (destination closed meanwhile), true when the transfer is over: done, declined, or refused
// because the item or its table changed meanwhile (told).
bool TransfereItem(TDmTrevalo& pTrevalo, const ItemATransferir& pItem,
                   const dataset::ClientDataSet& pDestinos);

// Cancels the current item of CdsMesasItens after the question, the reason and, when the
// settings ask for it, a manager's authorisation, with its trail row; stores the account's new
// total and shows both in the views, the item's row kept current. Answers whether it cancelled; an
// item already cancelled is told before any question, and an account closed meanwhile at the
// cashier is told by its number; nothing is written then.
bool CancelaItemAtual(TDmTrevalo& pTrevalo);
