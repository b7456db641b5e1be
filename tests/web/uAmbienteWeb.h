/*
 * Sets up each order-pad test with a fresh database, then calls ApiMesas directly with hand-built
 * requests instead of over a socket. The database holds a waiter, a user stored with ativo F, two
 * tables and five products of different kinds. SetUp selects company 1 and writes this menu
 * through CardapioWeb, and the fixture inherits the resulting ids; TearDown sets the company back
 * to 0. chama builds a PedidoHttp from a method, a path with an optional query and a session.
 * entra logs in and keeps the cookie and write token, which envia then sends. The interface reads
 * the fixture's own clock and appends its log lines to registro.
 */
#pragma once

// The setting of the order pad's tests: a fresh database with a waiter, tables and products of
// every kind the phone sells, the interface over this thread's data modules, and short ways to
// call it as a phone would.
#include "data/uDmClientes.h"
#include "data/uDmTrevalo.h"
#include "lib/uAjustes.h"
#include "lib/uCriptografia.h"
#include "lib/uLibrary.h"
#include "lib/uSessao.h"
#include "tests/apoio/uBancoTeste.h"
#include "web/uApiMesas.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

// A waiter, two tables and a product of every kind the phone sells, written on the session
// connection as the registers would.
struct CardapioWeb {
    // These are zero until cria fills them with the ids that GeraID returned.
    int mesa12 = 0, mesa13 = 0;
    int cerveja = 0, picanha = 0, prato = 0, salada = 0, ovo = 0;

    static CardapioWeb cria() {
        usuario(1, QStringLiteral("GARCOM"), QStringLiteral("segredo"));
        // ANTIGO is stored with ativo F and is the only user that is not T.
        usuario(2, QStringLiteral("ANTIGO"), QStringLiteral("segredo"), QStringLiteral("F"));
        CardapioWeb c;
        c.mesa12 = mesa(QStringLiteral("12"));
        c.mesa13 = mesa(QStringLiteral("13"));
        c.cerveja = produto(QStringLiteral("CERVEJA LATA"), 8.5);
        c.picanha = produto(QStringLiteral("PICANHA NA CHAPA AO ALHO"), 89.9, QStringLiteral("S"));
        c.prato =
            produto(QStringLiteral("PRATO EXECUTIVO DO DIA COMPLETO"), 32, QStringLiteral("N"), 1);
        c.salada = produto(QStringLiteral("SALADA A PESO"), 59.9, QStringLiteral("S"), 0,
                           QStringLiteral("S"));
        c.ovo =
            produto(QStringLiteral("OVO FRITO"), 3, QStringLiteral("N"), 0, QStringLiteral("S"));
        return c;
    }

    // The password is stored after CriptografaTexto encrypts it with AjustesSistema().chaveSenha,
    // not as plain text.
    static void usuario(int id, const QString& nome, const QString& senha,
                        const QString& ativo = QStringLiteral("T")) {
        ExecutaComando(QStringLiteral("insert into usuarios (id, usuario, senha, ativo, "
                                      "tipo_usuario, id_perfil) values (:pID, :pNome, :pSenha, "
                                      ":pAtivo, 0, 0)"),
                       {{"pID", id},
                        {"pNome", nome},
                        {"pSenha", CriptografaTexto(senha, AjustesSistema().chaveSenha)},
                        {"pAtivo", ativo}});
    }
    // Returns the row id, not the table number; the tests send this id as mesa.
    static int mesa(const QString& numero) {
        const int id = GeraID(QStringLiteral("MESAS"));
        ExecutaComando(QStringLiteral("insert into mesas (id, numero_mesa, descricao) values "
                                      "(:pID, :pNumero, 'SALAO')"),
                       {{"pID", id}, {"pNumero", numero}});
        return id;
    }
    // tipo 1: a composite sale's main product; aCompor "S": an addition.
    static int produto(const QString& descricao, double preco,
                       const QString& aGranel = QStringLiteral("N"), int tipo = 0,
                       const QString& aCompor = QStringLiteral("N")) {
        const int id = GeraID(QStringLiteral("PRODUTOS"));
        // Every product gets unit UN, the same NCM code and ativo T; only the description, price,
        // bulk flag, addition flag and type vary.
        ExecutaComando(
            QStringLiteral("insert into produtos (id, descricao, unidade, preco_venda, ativo, "
                           "codigo_ncm, edita_desc_ped, bens_consumo, prod_componente, a_granel, "
                           "item_a_compor, tipoprod) values (:pID, :pDescricao, 'UN', :pPreco, "
                           "'T', '09012100', 'N', 'N', 'N', :pGranel, :pCompor, :pTipo)"),
            {{"pID", id},
             {"pDescricao", descricao},
             {"pPreco", preco},
             {"pGranel", aGranel},
             {"pCompor", aCompor},
             {"pTipo", tipo}});
        return id;
    }
};

class AmbienteWeb : public ::testing::Test, public CardapioWeb {
protected:
    void SetUp() override {
        gIDEmpresa = 1;
        // Copies the new ids into this fixture's CardapioWeb part, so tests can read mesa12 or
        // cerveja directly; gIDEmpresa is set to 1 before any insert runs.
        static_cast<CardapioWeb&>(*this) = cria();
    }
    void TearDown() override { gIDEmpresa = 0; }

    // Returns the query's single value as an int; it is also used to read ids, such as an open
    // account's id.
    static int contar(const QString& sql, const dataset::Parametros& p = {}) {
        return ConsultaValor(sql, p).toInt();
    }
    // Rows of every table an order writes.
    static int linhasGravadas() {
        // Sums three counts in one row taken from rdb$database, Firebird's one-row system table;
        // zero means no order wrote anything.
        return contar(QStringLiteral("select (select count(*) from mesas_abertas) + "
                                     "(select count(*) from mesas_itens) + "
                                     "(select count(*) from mesas_pedidos_web) from rdb$database"));
    }

    // Holds the cookie as name=value without its attributes, plus the write token from the login
    // answer.
    struct Sessao {
        QByteArray cookie;
        QByteArray csrf;
    };

    RespostaHttp chama(const QByteArray& metodo, const QString& caminho,
                       const QByteArray& corpo = {}, const Sessao& s = {},
                       const QString& endereco = QStringLiteral("192.168.0.20")) {
        PedidoHttp p;
        p.metodo = metodo;
        // The path is split at the first ?, and each &-separated pair at its first =. For example,
        // /api/mesas?x=1&y gives the path /api/mesas and the query x = 1, y = empty. With no ?, q
        // is -1 and left(-1) keeps the whole path.
        const qsizetype q = caminho.indexOf(QLatin1Char('?'));
        p.caminho = caminho.left(q);
        if (q >= 0) {
            for (const QString& par : caminho.mid(q + 1).split(QLatin1Char('&'))) {
                p.consulta.insert(par.section(QLatin1Char('='), 0, 0),
                                  par.section(QLatin1Char('='), 1));
            }
        }
        p.cookie = s.cookie;
        p.csrf = s.csrf;
        p.tipoConteudo = QByteArrayLiteral("application/json");
        // The host is fixed, and so is the client address unless the caller gives one, both on the
        // local network as a phone would reach the service.
        p.host = QByteArrayLiteral("192.168.0.10:8080");
        p.endereco = endereco;
        p.corpo = corpo;
        // The request is answered in this thread, on this fixture's own data modules.
        return api.atende(p, {trevalo, clientes});
    }
    static QJsonObject corpo(const RespostaHttp& r) {
        return QJsonDocument::fromJson(r.corpo).object();
    }
    // Returns the first header whose name matches exactly, case included, or an empty value.
    static QByteArray cabecalho(const RespostaHttp& r, const QByteArray& nome) {
        for (const auto& [n, v] : r.cabecalhos) {
            if (n == nome) {
                return v;
            }
        }
        return {};
    }
    // The default name is lowercase while the stored user is GARCOM.
    Sessao entra(const QString& nome = QStringLiteral("garcom"),
                 const QString& senha = QStringLiteral("segredo")) {
        const RespostaHttp r =
            chama("POST", QStringLiteral("/api/login"),
                  QJsonDocument(QJsonObject{{"usuario", nome}, {"senha", senha}}).toJson());
        EXPECT_EQ(r.status, 200) << r.corpo.toStdString();
        const QByteArray cookie = cabecalho(r, "Set-Cookie");
        // The cookie is cut at its first ; to drop its attributes; with no ;, left(-1) keeps it
        // whole.
        return {cookie.left(cookie.indexOf(';')), corpo(r).value("csrf").toString().toLatin1()};
    }
    RespostaHttp envia(const QJsonObject& pedido, const Sessao& s) {
        return chama("POST", QStringLiteral("/api/enviar"), QJsonDocument(pedido).toJson(), s);
    }

    // This is the clock the interface reads, so tests can move it forward.
    qint64 agora = 1000000;
    BancoTeste banco;
    TDmTrevalo trevalo;
    TDmClientes clientes;
    QStringList registro; // what the service wrote for its keeper
    // Declared after agora and registro, which its two functions reach through this.
    ApiMesas api{false, [this] { return agora; },
                 [this](const QString& linha) { registro.append(linha); }};
};
