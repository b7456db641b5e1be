// Workstations reaching one database through a private server on 127.0.0.1.
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uServidorFirebird.h"

#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace {

// Fixture that gives each test its own ServidorFirebird, which the tests use to open connections,
// stop it, restart it and read its database path.
class Servidor : public ::testing::Test {
protected:
    ServidorFirebird servidor;
};

// Opens the account of table 7 with the given ID and commits; nothing is caught.
void abreConta(fb::Conexao& c, int id) {
    // The transaction is a local, so an fb::Erro thrown by executa or commit leaves it without a
    // commit and passes to the caller; each call is its own commit, which is what lets two calls
    // race.
    fb::Transacao t(c);
    fb::Comando q(t, "insert into MESAS_ABERTAS (ID, ID_MESA, STATUS) values (:pID, 7, 0)");
    q.define("pID", id);
    q.executa();
    t.commit();
}

// Counts only accounts of table 7 with STATUS 0, the rows abreConta writes; proxima moves onto the
// single row count(*) returns before valor(0) reads it.
qlonglong contaAbertas(fb::Conexao& c) {
    fb::Transacao t(c, fb::Transacao::Modo::Leitura);
    fb::Comando q(t, "select count(*) from MESAS_ABERTAS where ID_MESA = 7 and STATUS = 0");
    q.executa();
    q.proxima();
    return q.valor(0).toLongLong();
}

} // namespace

// Plain test without the fixture: it passes only if the constructor throws std::runtime_error
// whose text names the missing program path; if construction succeeds, FAIL() records it.
TEST(ServidorFirebirdAusente, ConstrutorFalhaComOProgramaQueFalta) {
    ProgramasFirebird programas;
    programas.servidor = QStringLiteral("/nao/existe/firebird");
    try {
        ServidorFirebird s(programas);
        FAIL() << "o servidor não deveria ter sido criado";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nao/existe/firebird"), std::string::npos)
            << e.what();
    }
}

TEST_F(Servidor, DuasConexoesSimultaneasTiramValoresDiferentesDoGerador) {
    constexpr int kPorEstacao = 100;
    auto a = servidor.conexao();
    auto b = servidor.conexao();
    // Both threads block in arrive_and_wait until the count of 2 is reached, so their draws start
    // together and overlap instead of running one after the other.
    std::latch largada(2);
    const auto gera = [&largada](fb::Conexao* c, std::vector<qlonglong>* saida) {
        largada.arrive_and_wait();
        for (int i = 0; i < kPorEstacao; ++i) {
            fb::Transacao t(*c);
            fb::Comando q(t, "select gen_id(MESAS_ABERTAS_ID, 1) from rdb$database");
            q.executa();
            q.proxima();
            saida->push_back(q.valor(0).toLongLong());
            t.commit();
        }
    };
    std::vector<qlonglong> va, vb;
    // Each thread has its own connection and its own output vector, so nothing is written by both;
    // the vectors are read only after both joins.
    std::thread ta(gera, a.get(), &va), tb(gera, b.get(), &vb);
    ta.join();
    tb.join();
    // The set drops repeats, so one value handed to both connections makes its size fall below 2 *
    // kPorEstacao = 200.
    std::set<qlonglong> todos(va.begin(), va.end());
    todos.insert(vb.begin(), vb.end());
    EXPECT_EQ(todos.size(), 2u * kPorEstacao);
    // Smallest to largest must span exactly 200 numbers: if the smallest is 1, the largest must be
    // 200, meaning no value was skipped between the two connections.
    EXPECT_EQ(*todos.rbegin() - *todos.begin() + 1, 2 * kPorEstacao);
}

// Both connections insert different IDs for the same table 7 at once; one insert is expected to
// fail on the unique constraint while the other is stored.
TEST_F(Servidor, SoUmaDeDuasAberturasSimultaneasDaMesmaMesaGrava) {
    auto a = servidor.conexao();
    auto b = servidor.conexao();
    std::latch largada(2);
    std::optional<fb::Erro> erroA, erroB;
    const auto abre = [&largada](fb::Conexao* c, int id, std::optional<fb::Erro>* erro) {
        largada.arrive_and_wait();
        try {
            abreConta(*c, id);
        } catch (const fb::Erro& e) {
            erro->emplace(e);
        }
    };
    std::thread ta(abre, a.get(), 1, &erroA), tb(abre, b.get(), 2, &erroB);
    ta.join();
    tb.join();
    // Stops the test when both or neither failed, before the line below dereferences an empty
    // optional.
    ASSERT_NE(erroA.has_value(), erroB.has_value()) << "exatamente uma abertura deve falhar";
    const fb::Erro& erro = erroA ? *erroA : *erroB;
    EXPECT_TRUE(erro.violacaoUnica()) << erro.mensagem().toStdString();
    EXPECT_TRUE(erro.mensagem().contains("UNQ_MESA_ABERTA")) << erro.mensagem().toStdString();
    // A fresh connection counts the committed rows: exactly one open account for table 7.
    EXPECT_EQ(contaAbertas(*servidor.conexao()), 1);
}

// A transaction open across a restart fails with a lost-connection error, while the same
// connection runs its next transaction against the restarted server.
TEST_F(Servidor, ReinicioFalhaOQueEstavaEmCursoEAProximaTransacaoReconecta) {
    auto c = servidor.conexao();
    abreConta(*c, 1);
    // Begun before the restart: its work is lost with the server and is not run again.
    auto emCurso = std::make_unique<fb::Transacao>(*c);
    auto leitura = std::make_unique<fb::Comando>(*emCurso, "select id from MESAS_ABERTAS");
    leitura->executa();
    servidor.reinicia();
    try {
        fb::Comando q(*emCurso, "insert into MESAS_ABERTAS (ID, ID_MESA, STATUS) "
                                "values (2, 8, 0)");
        q.executa();
        FAIL() << "a transação anterior ao reinício não deveria funcionar";
    } catch (const fb::Erro& e) {
        EXPECT_TRUE(e.conexaoPerdida()) << e.codigo() << " " << e.mensagem().toStdString();
    }

    // This new transaction on c is expected to succeed and to see the account committed before the
    // restart; afterwards c is no longer marked lost.
    EXPECT_EQ(contaAbertas(*c), 1);
    EXPECT_FALSE(c->perdida());
    // Handles of the old attachment are let go after the new one is open.
    leitura.reset();
    emCurso.reset();
    // Counts every row, so a result of 1 means the insert of account 2 for table 8 was not kept.
    fb::Transacao t(*c, fb::Transacao::Modo::Leitura);
    fb::Comando q(t, "select count(*) from MESAS_ABERTAS");
    q.executa();
    q.proxima();
    EXPECT_EQ(q.valor(0).toInt(), 1) << "a conta 2 não deveria ter sido gravada";
}

TEST_F(Servidor, ComOServidorParadoCadaTransacaoTentaDeNovoEVoltaQuandoEleVolta) {
    auto c = servidor.conexao();
    abreConta(*c, 1);
    servidor.para();
    // Two attempts show that a failed start does not stop the next transaction from trying again;
    // each attempt is expected to throw and leave c marked lost.
    for (int tentativa = 1; tentativa <= 2; ++tentativa) {
        try {
            fb::Transacao t(*c);
            FAIL() << "transação iniciada com o servidor parado";
        } catch (const fb::Erro& e) {
            EXPECT_TRUE(e.conexaoPerdida())
                << tentativa << ": " << e.codigo() << " " << e.mensagem().toStdString();
        }
        EXPECT_TRUE(c->perdida()) << tentativa;
    }
    servidor.reinicia();
    // After the restart the next transaction on the same object works, and c is again not lost and
    // still open.
    EXPECT_EQ(contaAbertas(*c), 1);
    EXPECT_FALSE(c->perdida());
    EXPECT_TRUE(c->aberta());
}

TEST_F(Servidor, ServidorParadoRecusaConexoes) {
    // The path is read before the stop and then used for a connection opened directly, not through
    // servidor.conexao().
    const QString caminho = servidor.caminhoBanco();
    servidor.para();
    EXPECT_FALSE(servidor.rodando());
    fb::Conexao c({caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 1});
    try {
        c.abre();
        FAIL() << "conexão aberta com o servidor parado";
    } catch (const fb::Erro& e) {
        EXPECT_TRUE(e.conexaoPerdida()) << e.codigo() << " " << e.mensagem().toStdString();
    }
}
