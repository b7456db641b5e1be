#pragma once

// The columns of the company, terminal and fiscal tables, in table order.
#include "platform/dataset/DefCampo.h"

#include <QList>

QList<dataset::DefCampo> CamposEmpresa();       // EMPRESA
QList<dataset::DefCampo> CamposConfig();        // CONFIG, keyed by ID_EMPRESA
QList<dataset::DefCampo> CamposContador();      // CONTADOR
QList<dataset::DefCampo> CamposPDV();           // DADOS_PDV, keyed by CAIXA
QList<dataset::DefCampo> CamposConfigECF();     // CONFIG_PDV, keyed by NUMSERIE
QList<dataset::DefCampo> CamposDadosTecnicos(); // DADOS_TECNICOS
QList<dataset::DefCampo> CamposControleDoc();   // CONTROLEDOCECF

// The in-memory fuel tables of the fiscal configuration.
QList<dataset::DefCampo> CamposTabelaEncerrantes(); // TANQUE, BOMBA, BICO, EI, EF, AUTO
QList<dataset::DefCampo> CamposTabelaBicos();       // TANQUE, BOMBA, BICO
