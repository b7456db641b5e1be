#pragma once

// The values of the user's session: fixed by the login, the chosen company's configuration and
// the program's start, and read by the data modules and windows.
#include <QString>

struct TSessao {
    // The company the session works for (EMPRESA.ID).
    int IDEmpresa = 0;
    // The logged-in user's profile and type.
    int IDPerfil = 0;
    int TipoUsuario = 0;
    // The logged-in user's name (USUARIOS.USUARIO), as the cancellation trail records it.
    QString Usuario;

    // The bill printer named in cupom.ini ([IMPRESSORA] NOME), " " when none.
    QString ImpressoraCupom;
    // The executable's file name without its extension.
    QString NomeApp;

    // Copied from the company's CONFIG row (and RAZAO_SOCIAL of EMPRESA) by CarregaDadosEmpresa.
    // One-letter flags keep the column's letter; the readers compare with the literal.
    int TipoEmpresa = 0;
    double IndiceTijolo = 0;
    double IndiceIsopor = 0;
    double IndiceOutros = 0;
    int GrupoPadrao = 0;
    int TipoComissao = 0;
    double MargemLucro = 0;
    int TipoCalcPerc = 0;
    QString PedEditarCli;
    QString RazaoSocialEmpresa;
    QString EstoqueNegativo;
    QString ConfLancCaixa;
    QString PermitirValorNegativo;
    QString NumPedSeq;
    QString AtualizarPreco;
    QString ControlarEstComp;
    int DiasAgenda = 0;
    int ModeloPedido = 0;
    QString CodReceita;
    QString VerificaGTIN;
    QString GerarGTIN;
    // Full commission on each day of the week: true unless the column holds exactly "F".
    bool ComissaoIntegralSeg = false;
    bool ComissaoIntegralTer = false;
    bool ComissaoIntegralQua = false;
    bool ComissaoIntegralQui = false;
    bool ComissaoIntegralSex = false;
    bool ComissaoIntegralSab = false;
    bool ComissaoIntegralDom = false;

    // Every value back to where a session starts: zero, empty and false.
    void Limpa() { *this = TSessao{}; }
};

// The program's session; the g names below and in data/uSessaoEmpresa.h refer into it.
extern TSessao gSessao;

extern int& gIDEmpresa;
extern int& gIDPerfil;
extern int& gTipoUsuario;
extern QString& gUsuario;
