/*
 * Holds the global work-table module; the constructor gives each table an empty dataset.
 */
#include "data/uDmAuxiliar.h"

TDmAuxiliar* DmAuxiliar = nullptr;

TDmAuxiliar::TDmAuxiliar() {
    CdsRegAuxVP.criaDataSet();
    ControleLinhaBloco.criaDataSet();
    CdsListaEstoque.criaDataSet();
}
