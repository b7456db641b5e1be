// Printing agents as separate programs against a private Firebird server: one killed between the
// print and the mark, and two working the same queue while a workstation registers items.
#include "data/uAgenteProducao.h"
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uServidorFirebird.h"
#include "tests/producao/uBytesTicket.h"
#include "tests/producao/uFilasProducao.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

using producao::FilasProducao;
using producao::kFilaBar;
using producao::kFilaCozinha;

const QByteArray kReimpressao = QByteArrayLiteral("REIMPRESS\xC3O");

class ProducaoServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sFila = std::make_unique<FilasProducao>(); }
    static void TearDownTestSuite() { sFila.reset(); }

    void SetUp() override {
        ASSERT_TRUE(sFila->erroFilas().isEmpty()) << sFila->erroFilas().toStdString();
        sFila->limpa();
        principal = servidor.conexao();
        gConexao = principal.get();
        trevalo = std::make_unique<TDmTrevalo>();
        executa("insert into producao_setor (id, nome, impressora) values (1, 'COZINHA', '" +
                kFilaCozinha + "')");
        executa("insert into producao_setor (id, nome, impressora) values (2, 'BAR', '" + kFilaBar +
                "')");
        executa("insert into producao_setor_grupo (id_grupo, id_setor) values (1, 1)");
        executa("insert into producao_setor_grupo (id_grupo, id_setor) values (2, 2)");
        executa("insert into produtos (id, descricao, grupo, unidade, ativo, codigo_ncm, "
                "edita_desc_ped, bens_consumo, prod_componente, a_granel, item_a_compor) values "
                "(1, 'X-BURGUER', 1, 'UN', 'T', '09012100', 'N', 'N', 'N', 'N', 'N')");
        executa("insert into produtos (id, descricao, grupo, unidade, ativo, codigo_ncm, "
                "edita_desc_ped, bens_consumo, prod_componente, a_granel, item_a_compor) values "
                "(2, 'CERVEJA', 2, 'UN', 'T', '09012100', 'N', 'N', 'N', 'N', 'N')");
        for (int id = 1; id <= kMesas; ++id) {
            executa(QStringLiteral("insert into mesas (id, numero_mesa, descricao) values "
                                   "(%1, '%1', 'SALAO')")
                        .arg(id));
        }
    }
    void TearDown() override {
        for (auto& p : agentes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        trevalo.reset();
        gConexao = nullptr;
    }

    void executa(const QString& sql) const {
        fb::Transacao t(*principal);
        fb::ExecutaTexto(t, sql);
        t.commit();
    }
    qlonglong conta(const QString& sql) const {
        fb::Transacao t(*principal, fb::Transacao::Modo::Leitura);
        fb::Comando c(t, sql);
        c.executa();
        c.proxima();
        return c.valor(0).toLongLong();
    }

    // The headless agent against the server; `paraAntesDeMarcar` makes it stop after its first
    // print, before marking it.
    QProcess& agente(const QString& nome, bool paraAntesDeMarcar = false) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        if (paraAntesDeMarcar) {
            ambiente.insert(QStringLiteral("CONTROLE_MESAS_PRODUCAO_PARA_ANTES_DE_MARCAR"),
                            QStringLiteral("1"));
        }
        p->setProcessEnvironment(ambiente);
        p->start(QStringLiteral(CM_AGENTE_PRODUCAO),
                 {QStringLiteral("--banco"), servidor.caminhoBanco(), QStringLiteral("--usuario"),
                  QStringLiteral("SYSDBA"), QStringLiteral("--senha"), QStringLiteral("masterkey"),
                  QStringLiteral("--reserva"), QStringLiteral("2"), QStringLiteral("--nome"),
                  nome});
        EXPECT_TRUE(p->waitForStarted(10000));
        agentes.push_back(std::move(p));
        return *agentes.back();
    }
    // Waits until no ticket is pending or claimed.
    bool todosImpressos(int esperaMs) const {
        QElapsedTimer relogio;
        relogio.start();
        while (conta("select count(*) from producao_ticket where estado <> 'I'") > 0) {
            if (relogio.elapsed() > esperaMs) {
                return false;
            }
            QTest::qWait(100);
        }
        return true;
    }
    // The ticket numbers printed in a capture file, in order, and how many were reprints.
    static QList<int> numerosImpressos(const QString& fila, int* reimpressos = nullptr) {
        const QByteArray bytes = sFila->capturado(fila, 0, 0);
        QList<int> numeros;
        static const QRegularExpression pedido(QStringLiteral("  PEDIDO (\\d+)\\n"));
        const QString texto = QString::fromLatin1(bytes);
        for (auto m = pedido.globalMatch(texto); m.hasNext();) {
            numeros << m.next().captured(1).toInt();
        }
        if (reimpressos != nullptr) {
            *reimpressos = static_cast<int>(bytes.count(kReimpressao));
        }
        return numeros;
    }

    static constexpr int kMesas = 8;
    ServidorFirebird servidor;
    std::unique_ptr<fb::Conexao> principal;
    std::unique_ptr<TDmTrevalo> trevalo;
    std::vector<std::unique_ptr<QProcess>> agentes;
    static inline std::unique_ptr<FilasProducao> sFila;
};

TEST_F(ProducaoServidor, AgenteMortoEntreImprimirEMarcarReimprimeComCabecalho) {
    ASSERT_GT(trevalo->AbreMesaComItens(1, {{1, "X-BURGUER", 2, 10, 20}}), 0);
    QProcess& primeiro = agente(QStringLiteral("primeiro"), true);
    ASSERT_TRUE(primeiro.waitForReadyRead(20000)) << primeiro.readAllStandardError().toStdString();
    EXPECT_EQ(primeiro.readAllStandardOutput(), "impresso sem marcar 1\n");
    const QByteArray impresso = sFila->capturado(kFilaCozinha, 1, 10000);
    ASSERT_FALSE(impresso.isEmpty());
    ::kill(static_cast<pid_t>(primeiro.processId()), SIGKILL);
    ASSERT_TRUE(primeiro.waitForFinished(5000));
    EXPECT_EQ(conta("select count(*) from producao_ticket where estado = 'R'"), 1);

    QProcess& segundo = agente(QStringLiteral("segundo"));
    ASSERT_TRUE(todosImpressos(20000));
    const QByteArray tudo = sFila->capturado(kFilaCozinha, 2 * impresso.size(), 10000);
    ASSERT_TRUE(tudo.startsWith(impresso));
    const QByteArray reimpresso = tudo.mid(impresso.size());
    EXPECT_TRUE(reimpresso.contains(kReimpressao));
    EXPECT_FALSE(impresso.contains(kReimpressao));
    QByteArray semCabecalho = reimpresso;
    semCabecalho.replace(producao::kCabecalhoReimpressao, "");
    EXPECT_EQ(semCabecalho, impresso) << "the reprint is the same ticket under its heading";
    EXPECT_EQ(conta("select impressoes from producao_ticket"), 1);

    ::kill(static_cast<pid_t>(segundo.processId()), SIGTERM);
    ASSERT_TRUE(segundo.waitForFinished(10000));
    EXPECT_EQ(segundo.exitCode(), 0);
}

TEST_F(ProducaoServidor, DoisAgentesNaMesmaFilaImprimemCadaPedidoUmaVez) {
    const int segundos = qEnvironmentVariableIntValue("CM_PRODUCAO_SEGUNDOS") > 0
                             ? qEnvironmentVariableIntValue("CM_PRODUCAO_SEGUNDOS")
                             : 12;
    agente(QStringLiteral("agente-a"));
    agente(QStringLiteral("agente-b"));
    QList<int> contas;
    for (int m = 1; m <= kMesas; ++m) {
        contas << trevalo->AbreMesaComItens(m, {{1, "X-BURGUER", 1, 10, 10}});
    }
    QElapsedTimer relogio;
    relogio.start();
    int vendas = 0;
    while (relogio.elapsed() < segundos * 1000) {
        const int c = contas[vendas % kMesas];
        ASSERT_TRUE(
            trevalo->RegistraItensMesa(c, {{1, "X-BURGUER", 1, 10, 10}, {2, "CERVEJA", 2, 8, 16}}));
        ++vendas;
        QTest::qWait(20);
    }
    ASSERT_TRUE(todosImpressos(60000));
    QTest::qWait(1500);

    const qlonglong tickets = conta("select count(*) from producao_ticket");
    EXPECT_EQ(tickets, kMesas + 2 * vendas);
    int reimpressos = 0;
    QList<int> numeros = numerosImpressos(kFilaCozinha, &reimpressos) + numerosImpressos(kFilaBar);
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(reimpressos, 0);
    EXPECT_EQ(numeros.size(), tickets);
    EXPECT_EQ(std::adjacent_find(numeros.begin(), numeros.end()), numeros.end())
        << "no ticket printed twice";
    EXPECT_EQ(conta("select count(distinct agente) from producao_ticket"), 2)
        << "both agents took part";
    EXPECT_EQ(conta("select sum(impressoes) from producao_ticket"), tickets);
}

// The agent killed (SIGKILL, or a service restart's SIGTERM) while its ticket is halfway out and
// the queue then stopped: the spooler would send the whole job again, unmarked, once the queue
// goes on. The job is kept in the database with its ticket, so the next agent goes on following
// it, cancels it and prints the ticket again as a reprint.
TEST_F(ProducaoServidor, AgenteParadoNoMeioDoTrabalhoOutroSegueOTrabalhoEReimprime) {
    for (const int sinal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(sinal);
        sFila->limpa();
        executa("update producao_setor set impressora = '" + producao::kFilaLenta +
                "' where id = 1");
        ASSERT_GT(
            trevalo->AbreMesaComItens(sinal == SIGKILL ? 1 : 2, {{1, "X-BURGUER", 2, 10, 20}}), 0);
        QProcess& primeiro = agente(QStringLiteral("primeiro"));
        // Halfway: the slow printer waits in the middle of the job.
        ASSERT_FALSE(sFila->capturado(producao::kFilaLenta, 1, 10000).isEmpty());
        ::kill(static_cast<pid_t>(primeiro.processId()), sinal);
        ASSERT_TRUE(primeiro.waitForFinished(10000));
        const QByteArray metade = sFila->capturado(producao::kFilaLenta, 1, 0);
        ASSERT_EQ(sFila->comando("cupsdisable", {producao::kFilaLenta}), QString());

        QProcess& segundo = agente(QStringLiteral("segundo"));
        bool pendente = false;
        for (int i = 0; i < 200 && !pendente; ++i) {
            QTest::qWait(100);
            pendente = conta("select count(*) from producao_ticket where estado = 'P' and "
                             "reimpressao = 'S'") == 1;
        }
        EXPECT_TRUE(pendente) << segundo.readAllStandardError().toStdString();
        ASSERT_EQ(sFila->comando("cupsenable", {producao::kFilaLenta}), QString());
        ASSERT_TRUE(todosImpressos(30000)) << segundo.readAllStandardError().toStdString();
        QTest::qWait(1500);
        const QByteArray tudo = sFila->capturado(producao::kFilaLenta, 0, 0);
        ASSERT_TRUE(tudo.startsWith(metade));
        QByteArray resto = tudo.mid(metade.size());
        EXPECT_TRUE(resto.contains(producao::kCabecalhoReimpressao)) << tudo.toStdString();
        resto.replace(producao::kCabecalhoReimpressao, "");
        EXPECT_TRUE(resto.startsWith(metade)) << "the whole ticket under the heading";
        EXPECT_EQ(numerosImpressos(producao::kFilaLenta).size(), 2) << "the torn copy and one more";
        ::kill(static_cast<pid_t>(segundo.processId()), SIGTERM);
        ASSERT_TRUE(segundo.waitForFinished(10000));
        executa("update producao_ticket set estado = 'I'");
    }
}

// The server restarted under the agent: its connection is renewed on its next pass, and so is
// its interest in the database's event, so that a ticket committed afterwards wakes it at once
// rather than at the slow poll.
TEST_F(ProducaoServidor, AgenteRenovaOAvisoDoBancoQuandoAConexaoERenovada) {
    AgenteProducao::Opcoes opcoes;
    opcoes.banco = principal->parametros();
    opcoes.banco.banco = servidor.caminhoBanco();
    opcoes.msVarredura = 600000;
    AgenteProducao agente(opcoes);
    agente.Inicia();
    ASSERT_GT(trevalo->AbreMesaComItens(1, {{1, "X-BURGUER", 2, 10, 20}}), 0);
    ASSERT_TRUE(todosImpressos(20000));
    servidor.reinicia();
    // Any pass renews the connection; this one is asked for, and given time to end.
    agente.Acorda();
    QTest::qWait(2000);
    ASSERT_GT(trevalo->AbreMesaComItens(2, {{1, "X-BURGUER", 2, 10, 20}}), 0);
    EXPECT_TRUE(todosImpressos(20000)) << "woken by the event, not by the ten-minute poll";
    agente.Para();
}

// The database away while the queue is stopped in the middle of a ticket: the agent still watches
// the spooler and cancels the job before it goes out again whole and unmarked, and prints the
// ticket again as a reprint once the database is back.
TEST_F(ProducaoServidor, BancoForaEnquantoAFilaParaNoMeioDoPedidoReimprimeAoVoltar) {
    executa("update producao_setor set impressora = '" + producao::kFilaLenta + "' where id = 1");
    AgenteProducao::Opcoes opcoes;
    opcoes.banco = principal->parametros();
    opcoes.banco.banco = servidor.caminhoBanco();
    AgenteProducao agente(opcoes);
    agente.Inicia();
    ASSERT_GT(trevalo->AbreMesaComItens(1, {{1, "X-BURGUER", 2, 10, 20}}), 0);
    ASSERT_FALSE(sFila->capturado(producao::kFilaLenta, 1, 10000).isEmpty());
    // Seen going to the printer.
    QTest::qWait(1000);
    const QByteArray metade = sFila->capturado(producao::kFilaLenta, 1, 0);
    principal.reset();
    gConexao = nullptr;
    servidor.para();
    ASSERT_EQ(sFila->comando("cupsdisable", {producao::kFilaLenta}), QString());
    QTest::qWait(1500);
    ASSERT_EQ(sFila->comando("cupsenable", {producao::kFilaLenta}), QString());
    // Long enough for the spooler to send the job again, had it not been cancelled.
    QTest::qWait(1500);
    servidor.reinicia();
    principal = servidor.conexao();
    gConexao = principal.get();
    ASSERT_TRUE(todosImpressos(30000));
    QTest::qWait(1500);
    agente.Para();
    const QByteArray tudo = sFila->capturado(producao::kFilaLenta, 0, 0);
    ASSERT_TRUE(tudo.startsWith(metade));
    EXPECT_TRUE(
        tudo.mid(metade.size()).startsWith(producao::kInicio + producao::kCabecalhoReimpressao))
        << tudo.toStdString();
    int reimpressos = 0;
    EXPECT_EQ(numerosImpressos(producao::kFilaLenta, &reimpressos).size(), 2);
    EXPECT_EQ(reimpressos, 1);
}

} // namespace
