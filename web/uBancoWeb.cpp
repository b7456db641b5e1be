/*
 * Prepares a database for the order pad and finds the company it sells for. Preparing adds the
 * program's own tables and creates the default user when none exists; the company is read in a
 * read-only transaction.
 */
#include "web/uBancoWeb.h"

#include "data/uDmClientes.h"
#include "data/uVerificaLogin.h"
#include "lib/uCriaBanco.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"

void PreparaBancoWeb(fb::Conexao& conexao) {
    CompletaTabelasProprias(conexao);
    TDmClientes clientes(&conexao);
    CriaUsuarioPadraoSeFaltar(clientes);
}

int EmpresaDoServicoWeb(fb::Conexao& conexao, int idEmpresa) {
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    // A positive id checks that exact company; otherwise the lowest id is taken. No row in either
    // case gives 0.
    fb::Comando c(t, idEmpresa > 0
                         ? QStringLiteral("select e.id from empresa e where e.id = :pID")
                         : QStringLiteral("select first 1 e.id from empresa e order by e.id"));
    if (idEmpresa > 0) {
        c.define(QStringLiteral("pID"), idEmpresa);
    }
    c.executa();
    return c.proxima() ? c.valor(0).toInt() : 0;
}
