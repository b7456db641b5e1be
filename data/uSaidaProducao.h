#pragma once

// The production tickets written with the items they announce, in the caller's transaction: a
// ticket exists exactly when its items were committed. A database without the production tables,
// or whose products have no sector, gets no ticket.
#include "data/uDmTrevalo.h"

#include <QList>
#include <QVariant>

namespace fb {
class Transacao;
}

// The tickets of items just written on account pIDConta of table pNumeroMesa: one ticket per
// sector, its lines in the order of the items. pIDItens are the MESAS_ITENS rows of pItens, in
// the same order. An addition of a composite sale goes to its main product's sector, under it.
// pGarcom is the user who made the change, printed on the ticket.
void GravaProducaoVenda(fb::Transacao& t, const QString& pGarcom, int pIDConta,
                        const QVariant& pNumeroMesa, const QList<TDmTrevalo::ItemMesa>& pItens,
                        const QList<int>& pIDItens);

// A "CANCELADO" ticket for item pIDItem, to the sector it was sent to; nothing when it was never
// sent or its cancellation was already sent.
void GravaProducaoCancelamento(fb::Transacao& t, const QString& pGarcom, int pIDItem);

// A note "TRANSFERIDO DA MESA <origem> PARA A MESA <destino>" with item pIDItem, to the sector it
// was sent to; nothing when it was never sent.
void GravaProducaoTransferencia(fb::Transacao& t, const QString& pGarcom, int pIDItem,
                                const QVariant& pNumeroOrigem, const QVariant& pNumeroDestino);

// Whether item pIDItem was sent to a production sector (its sale is on a ticket), in a short
// read-committed transaction of its own.
bool ItemEnviadoProducao(int pIDItem);

// Whether this database sends items to production at all: it has the production tables and at
// least one sector.
bool ProducaoEmUso();
