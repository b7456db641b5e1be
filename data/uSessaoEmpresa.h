#pragma once

// The names the windows use for the session's values of the chosen company's configuration, the
// bill printer and the program's name: each refers to its field of gSessao (lib/uSessao.h).
#include "lib/uSessao.h"

#include <QString>

extern QString& gImpressoraCupom;
extern QString& gNomeApp;
// Copied from the company's CONFIG row (and RAZAO_SOCIAL of EMPRESA) by CarregaDadosEmpresa.
extern int& gTipoEmpresa;
extern double& gIndiceTijolo;
extern double& gIndiceIsopor;
extern double& gIndiceOutros;
extern int& gGrupoPadrao;
extern int& gTipoComissao;
extern double& gMargemLucro;
extern int& gTipoCalcPerc;
extern QString& gPedEditarCli;
extern QString& gRazaoSocialEmpresa;
extern QString& gEstoqueNegativo;
extern QString& gConfLancCaixa;
extern QString& gPermitirValorNegativo;
extern QString& gNumPedSeq;
extern QString& gAtualizarPreco;
extern QString& gControlarEstComp;
extern int& gDiasAgenda;
extern int& gModeloPedido;
extern QString& gCodReceita;
extern QString& gVerificaGTIN;
extern QString& gGerarGTIN;
extern bool& gComissaoIntegralSeg;
extern bool& gComissaoIntegralTer;
extern bool& gComissaoIntegralQua;
extern bool& gComissaoIntegralQui;
extern bool& gComissaoIntegralSex;
extern bool& gComissaoIntegralSab;
extern bool& gComissaoIntegralDom;
