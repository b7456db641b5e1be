#pragma once

// The setting of every table-service test: a fresh database with the data module over it, a
// program folder of its own, the dialogs answered by a script, and short ways to write tables,
// accounts and items as any workstation would.
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uBancoTeste.h"
#include "tests/tables/uProgramaMesas.h"
#include "tests/ui/uRoteiroDialogos.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class AmbienteMesas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        ligaPrograma(pasta.path(), trevalo);
    }
    void TearDown() override { desligaPrograma(); }

    // A registered table; answers its ID.
    static int mesa(const QString& numero, const QString& descricao = QStringLiteral("SALAO")) {
        const int id = GeraID(QStringLiteral("MESAS"));
        ExecutaComando(QStringLiteral("insert into mesas (id, numero_mesa, descricao) "
                                      "values (:pID, :pNumero, :pDescricao)"),
                       {{"pID", id}, {"pNumero", numero}, {"pDescricao", descricao}});
        return id;
    }
    // An account of a registered table, with its own copy of the number; answers its ID.
    static int conta(int idMesa, const QString& numero, int status = 0, double valor = 0) {
        const int id = GeraID(QStringLiteral("MESAS_ABERTAS"));
        ExecutaComando(QStringLiteral("insert into mesas_abertas "
                                      "(id, id_mesa, numero_mesa, status, valor, data, hora) "
                                      "values (:pID, :pMesa, :pNumero, :pStatus, :pValor, "
                                      "'2024-03-01', '1899-12-30 20:15:00')"),
                       {{"pID", id},
                        {"pMesa", idMesa},
                        {"pNumero", numero},
                        {"pStatus", status},
                        {"pValor", valor}});
        return id;
    }
    // A registered table with an open account; answers the account's ID.
    static int mesaAberta(const QString& numero, double valor = 0) {
        return conta(mesa(numero), numero, 0, valor);
    }
    // An item of an account; answers its ID.
    static int item(int idConta, double precoTotal, const QString& cancelado = QStringLiteral("N"),
                    int idProduto = 1) {
        const int id = GeraID(QStringLiteral("MESAS_ITENS"));
        ExecutaComando(QStringLiteral("insert into mesas_itens (id, id_mesa, id_produto, quant, "
                                      "preco_unit, preco_total, cancelado, descricao) values "
                                      "(:pID, :pConta, :pProduto, 1, :pPreco, :pPreco, "
                                      ":pCancelado, 'PRODUTO')"),
                       {{"pID", id},
                        {"pConta", idConta},
                        {"pProduto", idProduto},
                        {"pPreco", precoTotal},
                        {"pCancelado", cancelado}});
        return id;
    }

    static double valorNoBanco(int idConta) {
        return ConsultaValor(QStringLiteral("select valor from mesas_abertas where id = :pID"),
                             {{"pID", idConta}})
            .toDouble();
    }
    static int statusNoBanco(int idConta) {
        return ConsultaValor(QStringLiteral("select status from mesas_abertas where id = :pID"),
                             {{"pID", idConta}})
            .toInt();
    }
    // The transaction that wrote the row's current version.
    static qlonglong versaoNoBanco(int idConta) {
        return ConsultaValor(QStringLiteral("select rdb$record_version from mesas_abertas "
                                            "where id = :pID"),
                             {{"pID", idConta}})
            .toLongLong();
    }

    // Runs one statement on another workstation's attachment and commits it.
    static void naOutraEstacao(fb::Conexao& outra, const QString& sql,
                               const dataset::Parametros& parametros = {}) {
        fb::Transacao t(outra);
        fb::Comando c(t, sql);
        for (const auto& [nome, valor] : parametros) {
            c.define(nome, valor);
        }
        c.executa();
        t.commit();
    }

    QTemporaryDir pasta;
    BancoTeste banco;
    TDmTrevalo trevalo;
    RoteiroDialogos roteiro;
};
