/*
 * Binds each global name to its field of the single gSessao object. Reading or assigning
 * gTipoEmpresa, gNomeApp or any other name here reads or changes that field of gSessao, and no
 * value is stored apart from it. Code that reads these names sees whatever the session holds at
 * that moment, so the company-dependent ones are meaningful only after the session's configuration
 * has been filled.
 */
#include "data/uSessaoEmpresa.h"

QString& gImpressoraCupom = gSessao.ImpressoraCupom;
QString& gNomeApp = gSessao.NomeApp;

int& gTipoEmpresa = gSessao.TipoEmpresa;
double& gIndiceTijolo = gSessao.IndiceTijolo;
double& gIndiceIsopor = gSessao.IndiceIsopor;
double& gIndiceOutros = gSessao.IndiceOutros;
int& gGrupoPadrao = gSessao.GrupoPadrao;
int& gTipoComissao = gSessao.TipoComissao;
double& gMargemLucro = gSessao.MargemLucro;
int& gTipoCalcPerc = gSessao.TipoCalcPerc;
QString& gPedEditarCli = gSessao.PedEditarCli;
QString& gRazaoSocialEmpresa = gSessao.RazaoSocialEmpresa;
QString& gEstoqueNegativo = gSessao.EstoqueNegativo;
QString& gConfLancCaixa = gSessao.ConfLancCaixa;
QString& gPermitirValorNegativo = gSessao.PermitirValorNegativo;
QString& gNumPedSeq = gSessao.NumPedSeq;
QString& gAtualizarPreco = gSessao.AtualizarPreco;
QString& gControlarEstComp = gSessao.ControlarEstComp;
int& gDiasAgenda = gSessao.DiasAgenda;
int& gModeloPedido = gSessao.ModeloPedido;
QString& gCodReceita = gSessao.CodReceita;
QString& gVerificaGTIN = gSessao.VerificaGTIN;
QString& gGerarGTIN = gSessao.GerarGTIN;
bool& gComissaoIntegralSeg = gSessao.ComissaoIntegralSeg;
bool& gComissaoIntegralTer = gSessao.ComissaoIntegralTer;
bool& gComissaoIntegralQua = gSessao.ComissaoIntegralQua;
bool& gComissaoIntegralQui = gSessao.ComissaoIntegralQui;
bool& gComissaoIntegralSex = gSessao.ComissaoIntegralSex;
bool& gComissaoIntegralSab = gSessao.ComissaoIntegralSab;
bool& gComissaoIntegralDom = gSessao.ComissaoIntegralDom;
