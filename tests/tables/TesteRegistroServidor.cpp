// Two program instances against one database through a private server on 127.0.0.1: both open
// the same free tables at the same moment, one refreshes the board while the other opens tables,
// and two move items between the same two accounts in opposite directions. The second instance is
// this test program run again in the role of another workstation.
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbContador.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uServidorFirebird.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kMesas = 6;
constexpr int kItensPorConta = 30;
const QList<TDmTrevalo::ItemMesa> kItens{{1, "CERVEJA", 2, 8, 16}, {2, "PORCAO", 1, 30, 30}};

// The moment both workstations start, as milliseconds since the epoch.
void esperaAte(qint64 largada) {
    while (QDateTime::currentMSecsSinceEpoch() < largada) {
        QThread::msleep(1);
    }
}

qlonglong conta(fb::Conexao& c, const QString& sql) {
    fb::Transacao t(c, fb::Transacao::Modo::Leitura);
    fb::Comando q(t, sql);
    q.executa();
    q.proxima();
    return q.valor(0).toLongLong();
}

class RegistroServidor : public ::testing::Test {
protected:
    void SetUp() override {
        banco = servidor.caminhoBanco();
        principal = servidor.conexao();
        fb::Transacao t(*principal);
        for (int id = 1; id <= kMesas; ++id) {
            fb::Comando q(t, "insert into mesas (id, numero_mesa, descricao) "
                             "values (:pID, :pNumero, 'SALAO')");
            q.define("pID", id);
            q.define("pNumero", QString::number(id));
            q.executa();
        }
        t.commit();
    }

    // This program again, as another workstation with that role, starting at that moment.
    std::unique_ptr<QProcess> outraEstacao(const QString& papel, qint64 largada,
                                           int conta = 0) const {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("CM_ESTACAO_PAPEL", papel);
        ambiente.insert("CM_ESTACAO_CONTA", QString::number(conta));
        ambiente.insert("CM_ESTACAO_BANCO", banco);
        ambiente.insert("CM_ESTACAO_LARGADA", QString::number(largada));
        p->setProcessEnvironment(ambiente);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=OutraEstacao.*", "--gtest_brief=1"});
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    // What the workstation reported as NAME=value lines, once it ended.
    static QMap<QString, int> relatorioDe(QProcess& p) {
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QMap<QString, int> relatorio;
        for (const QString& linha : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
            if (linha.contains('=')) {
                relatorio.insert(linha.section('=', 0, 0), linha.section('=', 1).toInt());
            }
        }
        return relatorio;
    }
    // The accounts the workstation opened.
    static int contasAbertasPor(QProcess& p) {
        const QMap<QString, int> relatorio = relatorioDe(p);
        EXPECT_TRUE(relatorio.contains("ABERTAS"));
        return relatorio.value("ABERTAS");
    }

    ServidorFirebird servidor;
    QString banco;
    std::unique_ptr<fb::Conexao> principal;
};

TEST_F(RegistroServidor, DuasEstacoesAbrindoAsMesmasMesasAoMesmoTempoFazemUmaContaPorMesa) {
    const qint64 largada = QDateTime::currentMSecsSinceEpoch() + 1500;
    auto a = outraEstacao("abre", largada);
    auto b = outraEstacao("abre", largada);
    const int abertasA = contasAbertasPor(*a);
    const int abertasB = contasAbertasPor(*b);

    EXPECT_EQ(abertasA + abertasB, kMesas);
    for (int id = 1; id <= kMesas; ++id) {
        EXPECT_EQ(conta(*principal, QStringLiteral("select count(*) from mesas_abertas "
                                                   "where id_mesa = %1 and status = 0")
                                        .arg(id)),
                  1)
            << id;
    }
    EXPECT_EQ(conta(*principal, "select count(*) from mesas_itens"), kMesas * kItens.size());
    EXPECT_EQ(conta(*principal, "select count(*) from mesas_abertas a where (select count(*) "
                                "from mesas_itens i where i.id_mesa = a.id) <> 2"),
              0);
}

TEST_F(RegistroServidor, AtualizacaoDeOutraEstacaoNaoFechaMesaQueEstaSendoAberta) {
    const qint64 largada = QDateTime::currentMSecsSinceEpoch() + 1500;
    auto atualiza = outraEstacao("atualiza", largada);
    gConexao = principal.get();
    {
        TDmTrevalo trevalo;
        esperaAte(largada);
        for (int id = 1; id <= kMesas; ++id) {
            EXPECT_GT(trevalo.AbreMesaComItens(id, kItens), 0) << id;
        }
    }
    gConexao = nullptr;
    contasAbertasPor(*atualiza);

    EXPECT_EQ(conta(*principal, "select count(*) from mesas_abertas where status = 0"), kMesas);
    EXPECT_EQ(conta(*principal, "select count(*) from mesas_itens i join mesas_abertas a "
                                "on a.id = i.id_mesa where a.status <> 0"),
              0);
    EXPECT_EQ(conta(*principal, "select count(*) from mesas_abertas where valor <> 46"), 0);
}

// Accounts 1 and 2 of tables 1 and 2 hold items of their own; at the same moment one workstation
// moves every item of account 1 to table 2 and the other every item of account 2 to table 1.
// Both lock the two accounts in the same order, so neither waits on a deadlock or meets a
// conflict: every item moves and both totals are right.
TEST_F(RegistroServidor, TransferenciasOpostasAoMesmoTempoNaoSeTravam) {
    {
        fb::Transacao t(*principal);
        for (const int id : {1, 2}) {
            fb::Comando q(t, "insert into mesas_abertas (id, id_mesa, numero_mesa, status, valor, "
                             "data, hora) values (:pID, :pID, :pNumero, 0, :pValor, "
                             "'2024-03-01', '1899-12-30 20:00:00')");
            q.define("pID", id);
            q.define("pNumero", QString::number(id));
            q.define("pValor", kItensPorConta);
            q.executa();
        }
        fb::Comando q(t, "insert into mesas_itens (id, id_mesa, id_produto, quant, preco_unit, "
                         "preco_total, cancelado, descricao) values (gen_id(mesas_itens_id, 1), "
                         ":pConta, 1, 1, 1, 1, 'N', 'ITEM')");
        for (int i = 0; i < 2 * kItensPorConta; ++i) {
            q.define("pConta", i % 2 + 1);
            q.executa();
        }
        t.commit();
    }
    const qint64 largada = QDateTime::currentMSecsSinceEpoch() + 1500;
    auto de1 = outraEstacao("transfere", largada, 1);
    auto de2 = outraEstacao("transfere", largada, 2);
    for (QProcess* p : {de1.get(), de2.get()}) {
        const QMap<QString, int> relatorio = relatorioDe(*p);
        EXPECT_EQ(relatorio.value("TRANSFERIDOS"), kItensPorConta);
        EXPECT_EQ(relatorio.value("CONFLITOS", -1), 0);
    }

    EXPECT_EQ(conta(*principal, "select count(*) from mesas_itens "
                                "where id_mesa_origem is distinct from 3 - id_mesa"),
              0);
    EXPECT_EQ(conta(*principal, "select count(*) from mesas_abertas where valor <> 30"), 0);
}

// The other workstation's part, run only as a child of the tests above: "abre" opens every table
// with two items, "atualiza" refreshes the board's totals again and again for two seconds,
// "transfere" moves every item of its account to the other of tables 1 and 2.
TEST(OutraEstacao, Papel) {
    const QString papel = qEnvironmentVariable("CM_ESTACAO_PAPEL");
    if (papel.isEmpty()) {
        GTEST_SKIP() << "only as another workstation of RegistroServidor";
    }
    fb::Conexao conexao({qEnvironmentVariable("CM_ESTACAO_BANCO"), "SYSDBA", "masterkey", 5});
    conexao.abre();
    gConexao = &conexao;
    int abertas = 0;
    {
        TDmTrevalo trevalo;
        const qint64 largada = qEnvironmentVariable("CM_ESTACAO_LARGADA").toLongLong();
        esperaAte(largada);
        if (papel == "abre") {
            for (int id = 1; id <= kMesas; ++id) {
                abertas += trevalo.AbreMesaComItens(id, kItens) > 0 ? 1 : 0;
            }
        } else if (papel == "transfere") {
            const int origem = qEnvironmentVariableIntValue("CM_ESTACAO_CONTA");
            QList<int> itens;
            {
                fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
                fb::Comando q(t, "select id from mesas_itens where id_mesa = :pConta");
                q.define("pConta", origem);
                q.executa();
                while (q.proxima()) {
                    itens << q.valor(0).toInt();
                }
            }
            int transferidos = 0;
            for (const int item : itens) {
                transferidos += trevalo.TransfereItemMesa(item, origem, 3 - origem) ==
                                TDmTrevalo::ResultadoTransferencia::Transferido;
            }
            std::printf("TRANSFERIDOS=%d\nCONFLITOS=%llu\n", transferidos,
                        static_cast<unsigned long long>(fb::ContadorIdas().conflitos.load()));
        } else {
            while (QDateTime::currentMSecsSinceEpoch() < largada + 2000) {
                trevalo.Dados_MesasAbertas();
                trevalo.GravaTotaisMesasAbertas();
            }
        }
    }
    gConexao = nullptr;
    std::printf("ABERTAS=%d\n", abertas);
}

} // namespace
