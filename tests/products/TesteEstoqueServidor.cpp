// Stock rows made by two workstations through a private server on 127.0.0.1: one product has one
// stock row per company, whatever the other workstation does while this one makes it.
#include "lib/uLibrary.h"
#include "lib/uMensagens.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uServidorFirebird.h"

#include <chrono>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <thread>

namespace {

// Reads the stock table in a read-only transaction and formats each row as "product company
// quantity", ordered by product then company, so a test can compare the whole table with one list.
// For example, product 10 in company 1 with 7.0 gives "10 1 7", because QString::arg prints a
// double without trailing zeros.
QStringList linhasDeEstoque(fb::Conexao& c) {
    fb::Transacao t(c, fb::Transacao::Modo::Leitura);
    fb::Comando q(t, "select idproduto, idempresa, quantidade from estoque "
                     "order by idproduto, idempresa");
    q.executa();
    QStringList linhas;
    while (q.proxima()) {
        linhas << QStringLiteral("%1 %2 %3")
                      .arg(q.valor(0).toInt())
                      .arg(q.valor(1).toInt())
                      .arg(q.valor(2).toDouble());
    }
    return linhas;
}

// Binds each named parameter and runs the statement inside the caller's transaction. Committing or
// rolling back is left to the caller.
void executa(fb::Transacao& t, const QString& sql, const dataset::Parametros& parametros = {}) {
    fb::Comando q(t, sql);
    for (const auto& [nome, valor] : parametros) {
        q.define(nome, valor);
    }
    q.executa();
}

// The id comes from the estoque_id generator, so two inserts can only collide on the product and
// company pair, never on the id.
const QString kInsereEstoque =
    QStringLiteral("insert into estoque (id, idempresa, idproduto, quantidade) "
                   "values (gen_id(estoque_id, 1), :pEmpresa, :pProduto, :pQuant)");

class EstoqueServidor : public ::testing::Test {
protected:
    // The server connection also becomes the global gConexao that the routine under test uses.
    // Messages the program would show are collected in mensagens. The product is committed here,
    // with 3 in its estoque column, so that both workstations' transactions can see it.
    void SetUp() override {
        principal = servidor.conexao();
        gConexao = principal.get();
        DefineExibidorMensagens([this](const QString& t) { mensagens << t; });
        fb::Transacao t(*principal);
        executa(t,
                "insert into produtos (id, descricao, unidade, ativo, codigo_ncm, "
                "edita_desc_ped, bens_consumo, prod_componente, a_granel, item_a_compor, estoque) "
                "values (:pID, 'CAFE', 'UN', 'T', '09012100', 'N', 'N', 'N', 'N', 'N', 3)",
                {{"pID", kProduto}});
        t.commit();
    }
    // Clears the two global hooks set in SetUp, because both point into this fixture.
    void TearDown() override {
        DefineExibidorMensagens(nullptr);
        gConexao = nullptr;
    }

    static constexpr int kProduto = 10;
    ServidorFirebird servidor;
    std::unique_ptr<fb::Conexao> principal;
    QStringList mensagens;
};

// The other workstation is in the middle of making the same row when this one starts: it holds
// its transaction a moment and then ends it.
TEST_F(EstoqueServidor, OutraEstacaoFazendoAMesmaLinhaDeixaUmaSo) {
    // Each case gives the only row expected once both workstations finish. When the other
    // workstation commits, its 7 remains. When it rolls back, the row this workstation made
    // remains, and that row starts from the product's stock of 3 because GeraEstoqueEmpresa is
    // given 0.
    const struct {
        const char* caso;
        bool bloqueiaProduto; // as this program does
        bool confirma;
        QString esperado;
    } casos[]{
        {"locks the product and commits", true, true, "10 1 7"},
        {"does not lock the product and commits", false, true, "10 1 7"},
        {"locks the product and rolls back", true, false, "10 1 3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            fb::Transacao t(*principal);
            // The table is emptied and committed before each case, so every case starts with no
            // stock rows.
            executa(t, "delete from estoque");
            t.commit();
        }
        mensagens.clear();
        // The latch is released only after the other workstation's insert is pending, or after it
        // has failed. GeraEstoqueEmpresa therefore starts while the other transaction is still
        // open.
        std::latch comecou(1);
        QString erroDaOutra;
        std::thread outra([&] {
            bool avisou = false;
            try {
                auto conexao = servidor.conexao();
                fb::Transacao t(*conexao);
                if (c.bloqueiaProduto) {
                    fb::Comando bloqueio(t, "select id from produtos where id = :pID with lock");
                    bloqueio.define("pID", kProduto);
                    bloqueio.executa();
                    bloqueio.proxima();
                }
                executa(t, kInsereEstoque,
                        {{"pEmpresa", 1}, {"pProduto", kProduto}, {"pQuant", 7}});
                comecou.count_down();
                avisou = true;
                // Keeps the other transaction open long enough that this workstation's routine
                // meets the uncommitted row before it is committed or rolled back.
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                c.confirma ? t.commit() : t.rollback();
            } catch (const fb::Erro& e) {
                erroDaOutra = e.mensagem();
                // Releases the latch on a failure before the insert too; without this the main
                // thread would wait forever.
                if (!avisou) {
                    comecou.count_down();
                }
            }
        });
        comecou.wait();
        EXPECT_NO_THROW(GeraEstoqueEmpresa(kProduto, 1, 0));
        // Joins before checking, so erroDaOutra is read only after the other thread has finished
        // writing it.
        outra.join();
        ASSERT_TRUE(erroDaOutra.isEmpty()) << erroDaOutra.toStdString();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_EQ(linhasDeEstoque(*principal), QStringList{c.esperado});
    }
}

// Checks the database rule on its own. A second row for product 10 in company 1, from another
// connection, must fail as a unique violation, while company 2 is still accepted.
TEST_F(EstoqueServidor, BancoAceitaUmaLinhaPorProdutoEEmpresa) {
    auto outra = servidor.conexao();
    const auto insere = [](fb::Conexao& conexao, int empresa) {
        fb::Transacao t(conexao);
        executa(t, kInsereEstoque, {{"pEmpresa", empresa}, {"pProduto", kProduto}, {"pQuant", 1}});
        t.commit();
    };
    insere(*principal, 1);
    try {
        insere(*outra, 1);
        ADD_FAILURE() << "a second row for the product in company 1 was accepted";
    } catch (const fb::Erro& e) {
        EXPECT_TRUE(e.violacaoUnica()) << e.mensagem().toStdString();
    }
    insere(*outra, 2);
    EXPECT_EQ(linhasDeEstoque(*principal), QStringList({"10 1 1", "10 2 1"}));
}

} // namespace
