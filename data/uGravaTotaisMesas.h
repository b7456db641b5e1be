#pragma once

// The board refresh's one statement that stores the open accounts' totals and reads them back.
#include <QString>

// Width of one account ID in the list the statement takes: any 32-bit integer, right-aligned.
constexpr int kLarguraIDConta = 11;

// The refresh's writes and read-back in one statement. Its one parameter, pContas, carries the
// view's accounts in one text, kLarguraIDConta characters each, read in pieces of whole IDs; each
// account is found by its key and its items are counted and summed in one pass. Only an account
// whose row must change is written, by statements that check again what they change. For each
// account still open: status 2 when it has no item row at all (an item committed meanwhile by
// another workstation keeps it open), otherwise the total of its live items when the stored one
// differs; then its ID, VALOR and STATUS as the database holds them. Run in a transaction that
// never waits: an account another workstation holds is left as it is, since that workstation
// stores its total in its own transaction, and the block goes on with the next.
const QString& SqlGravaTotaisMesas();
