#pragma once

// The texts of a history event as the history window and the cancellation report show them.
#include "data/uHistoricoMesas.h"

#include <QStringList>

// The columns' titles, in order.
const QStringList& TitulosHistorico();

// The event's texts under those titles: moment ("" when not recorded), event, item, description,
// quantity, amount, user, authorised by, workstation, reason ("Outro: " and the text typed).
QStringList TextosHistorico(const EventoMesa& evento);
