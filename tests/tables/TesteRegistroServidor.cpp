// Two program instances against one database through a private server on 127.0.0.1: both open
// the same free tables at the same moment, and one refreshes the board while the other opens
// tables. The second instance is this test program run again in the role of another workstation.
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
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
    std::unique_ptr<QProcess> outraEstacao(const QString& papel, qint64 largada) const {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("CM_ESTACAO_PAPEL", papel);
        ambiente.insert("CM_ESTACAO_BANCO", banco);
        ambiente.insert("CM_ESTACAO_LARGADA", QString::number(largada));
        p->setProcessEnvironment(ambiente);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=OutraEstacao.*", "--gtest_brief=1"});
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    // The accounts the workstation opened, from its output.
    static int contasAbertasPor(QProcess& p) {
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        const qsizetype i = saida.indexOf("ABERTAS=");
        EXPECT_GE(i, 0) << saida.toStdString();
        return saida.mid(i + 8).section('\n', 0, 0).toInt();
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

// The other workstation's part, run only as a child of the tests above: "abre" opens every table
// with two items, "atualiza" refreshes the board's totals again and again for two seconds.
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
