#pragma once

// Session values of the chosen company's configuration, the bill printer and the program's name.
#include <QString>

// The bill printer named in cupom.ini ([IMPRESSORA] NOME), " " when none.
extern QString gImpressoraCupom;
// The executable's file name without its extension.
extern QString gNomeApp;

// Copied from the company's CONFIG row (and RAZAO_SOCIAL of EMPRESA) by CarregaDadosEmpresa.
// One-letter flags keep the column's letter; the readers compare with the literal.
extern int gTipoEmpresa;
extern double gIndiceTijolo;
extern double gIndiceIsopor;
extern double gIndiceOutros;
extern int gGrupoPadrao;
extern int gTipoComissao;
extern double gMargemLucro;
extern int gTipoCalcPerc;
extern QString gPedEditarCli;
extern QString gRazaoSocialEmpresa;
extern QString gEstoqueNegativo;
extern QString gConfLancCaixa;
extern QString gPermitirValorNegativo;
extern QString gNumPedSeq;
extern QString gAtualizarPreco;
extern QString gControlarEstComp;
extern int gDiasAgenda;
extern int gModeloPedido;
extern QString gCodReceita;
extern QString gVerificaGTIN;
extern QString gGerarGTIN;
// Full commission on each day of the week: true unless the column holds exactly "F".
extern bool gComissaoIntegralSeg;
extern bool gComissaoIntegralTer;
extern bool gComissaoIntegralQua;
extern bool gComissaoIntegralQui;
extern bool gComissaoIntegralSex;
extern bool gComissaoIntegralSab;
extern bool gComissaoIntegralDom;
