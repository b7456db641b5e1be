#include "data/uSessaoEmpresa.h"

QString gImpressoraCupom;
QString gNomeApp;

int gTipoEmpresa = 0;
double gIndiceTijolo = 0;
double gIndiceIsopor = 0;
double gIndiceOutros = 0;
int gGrupoPadrao = 0;
int gTipoComissao = 0;
double gMargemLucro = 0;
int gTipoCalcPerc = 0;
QString gPedEditarCli;
QString gRazaoSocialEmpresa;
QString gEstoqueNegativo;
QString gConfLancCaixa;
QString gPermitirValorNegativo;
QString gNumPedSeq;
QString gAtualizarPreco;
QString gControlarEstComp;
int gDiasAgenda = 0;
int gModeloPedido = 0;
QString gCodReceita;
QString gVerificaGTIN;
QString gGerarGTIN;
bool gComissaoIntegralSeg = false;
bool gComissaoIntegralTer = false;
bool gComissaoIntegralQua = false;
bool gComissaoIntegralQui = false;
bool gComissaoIntegralSex = false;
bool gComissaoIntegralSab = false;
bool gComissaoIntegralDom = false;
