#pragma once

// The fields of the table-service views: registered tables, open accounts, their items.
#include "platform/dataset/DefCampo.h"

#include <QList>

QList<dataset::DefCampo> CamposMesas();            // MESAS
QList<dataset::DefCampo> CamposMesasAbertas();     // MESAS_ABERTAS
QList<dataset::DefCampo> CamposMesasItens();       // MESAS_ITENS, with TRANSFERIDA and INFORMA
QList<dataset::DefCampo> CamposMesasItensAgrupa(); // the grouped bill's columns
