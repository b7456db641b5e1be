#pragma once

// Work tables of the suite's tax-file modules, in memory; no command of this program uses them.
#include "platform/dataset/ClientDataSet.h"

class TDmAuxiliar {
public:
    // Creates the three work tables empty; their columns come with the tax-file modules.
    TDmAuxiliar();
    TDmAuxiliar(const TDmAuxiliar&) = delete;
    TDmAuxiliar& operator=(const TDmAuxiliar&) = delete;

    dataset::ClientDataSet CdsRegAuxVP{QList<dataset::DefCampo>{}};
    dataset::ClientDataSet ControleLinhaBloco{QList<dataset::DefCampo>{}};
    dataset::ClientDataSet CdsListaEstoque{QList<dataset::DefCampo>{}};
};

extern TDmAuxiliar* DmAuxiliar;
