// The database server stops in the middle of a session and starts again: every action tried
// meanwhile shows one message in Portuguese and writes nothing, and once the server is back the
// same program carries on, with everything confirmed before still there.
#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"
#include "products/uFrmProdutos.h"
#include "tables/uFrmAbreRegistra.h"
#include "tables/uFrmCadMesas.h"
#include "tables/uFrmMovMesas.h"
#include "tests/apoio/uServidorFirebird.h"
#include "tests/tables/uProgramaMesas.h"
#include "tests/tables/uQuadroMesas.h"
#include "tests/ui/uQuandoAbrir.h"
#include "tests/ui/uRoteiroDialogos.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/uAbreFormModal.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using Dialogos::Resposta;
using Dialogos::Tipo;

namespace {

const QString kPerdida = QStringLiteral("A conexão com o banco de dados foi perdida. "
                                        "Verifique a rede e o servidor e tente novamente.");
constexpr int kPrazoAcao = 5000; // ms an action may keep a window open

// While it lives, a modal window left open past the deadline fails the test and is closed, so
// that no action waits forever.
class Prazo {
public:
    Prazo()
        : mLimite(kPrazoAcao) {
        QObject::connect(&mRelogio, &QTimer::timeout, [this] {
            auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (janela != nullptr && mLimite.hasExpired()) {
                ADD_FAILURE() << "window left open: " << janela->windowTitle().toStdString();
                janela->reject();
            }
        });
        mRelogio.start(50);
    }

private:
    QDeadlineTimer mLimite;
    QTimer mRelogio;
};

// The session's connection through the private server, set before the data modules bind their
// queries to it.
struct Sessao {
    explicit Sessao(ServidorFirebird& servidor)
        : conexao(servidor.conexao()) {
        gConexao = conexao.get();
    }
    ~Sessao() { gConexao = nullptr; }
    std::unique_ptr<fb::Conexao> conexao;
};

class QuedaServidor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        ligaPrograma(pasta.path(), trevalo);
        ligaVenda(trevalo, produtos);
    }
    void TearDown() override {
        desligaVenda();
        desligaPrograma();
    }

    static int mesa(const QString& numero, const QString& descricao) {
        const int id = GeraID(QStringLiteral("MESAS"));
        ExecutaComando("insert into mesas (id, numero_mesa, descricao) "
                       "values (:pID, :pNumero, :pDescricao)",
                       {{"pID", id}, {"pNumero", numero}, {"pDescricao", descricao}});
        return id;
    }
    static QVariant valor(const QString& sql, int id) { return ConsultaValor(sql, {{"pID", id}}); }

    // Tables, accounts and items as the database holds them, read on an attachment of its own.
    QStringList noBanco() {
        auto c = servidor.conexao();
        fb::Transacao t(*c, fb::Transacao::Modo::Leitura);
        QStringList linhas;
        for (const char* sql :
             {"select id || ' ' || numero_mesa || ' ' || descricao from mesas order by id",
              "select id || ' ' || id_mesa || ' ' || status || ' ' || valor "
              "from mesas_abertas order by id",
              "select id || ' ' || id_mesa || ' ' || id_produto || ' ' || quant || ' ' || "
              "preco_total || ' ' || cancelado from mesas_itens order by id"}) {
            fb::Comando q(t, sql);
            q.executa();
            while (q.proxima()) {
                linhas << q.valor(0).toString();
            }
        }
        return linhas;
    }

    // The boxes that tell the user something, leaving out the questions the script answered.
    QStringList avisos() const {
        QStringList textos;
        for (const Dialogos::Dialogo& d : roteiro.mostrados()) {
            if (d.tipo != Tipo::Pergunta && d.tipo != Tipo::Confirmacao &&
                d.tipo != Tipo::Escolha) {
                textos << d.texto;
            }
        }
        return textos;
    }

    struct Acao {
        const char* nome;
        std::function<void()> faz;
    };
    // Each action shows the lost connection once and nothing else.
    void cadaUmaAvisaAQueda(const QList<Acao>& acoes) {
        for (const Acao& a : acoes) {
            roteiro.limpa();
            {
                const Prazo prazo;
                a.faz();
            }
            EXPECT_EQ(avisos(), QStringList{kPerdida}) << a.nome;
        }
    }

    ServidorFirebird servidor;
    QTemporaryDir pasta;
    Sessao sessao{servidor};
    TDmTrevalo trevalo;
    TDmProdutos produtos;
    RoteiroDialogos roteiro;
};

class QuedaNoQuadro : public QuedaServidor {
protected:
    void TearDown() override {
        quadro.reset();
        gMesaSelecionada.clear();
        QuedaServidor::TearDown();
    }

    // Starts a transfer of the current item, chooses the table by its number and presses Enter.
    void transfereItemAtual(const QString& numero) const {
        quadro->ActTransfereItem->trigger();
        ASSERT_TRUE(quadro->PnMesas->isVisible());
        ASSERT_NO_FATAL_FAILURE(escolheMesa(quadro->ComboMesas, numero));
        QTest::keyClick(quadro->ComboMesas, Qt::Key_Return);
    }
    // "Vender Item" on the current table: the lookup hands back the product, the quantity is
    // typed and the registration confirmed.
    void vende(int idProduto, const QString& quant) {
        roteiro.responde(Resposta::Nao);
        roteiro.responde(Resposta::Sim);
        quandoAbrir<TFrmProdutos>([idProduto](TFrmProdutos& j) {
            j.sIDProd = idProduto;
            j.close();
        });
        quandoAbrir<TFrmAbreRegistra>([quant](TFrmAbreRegistra& j) {
            j.DbQuant->setText(quant);
            QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
        });
        quadro->ActVendeItem->trigger();
    }

    std::unique_ptr<TFrmMovMesas> quadro;
};

TEST_F(QuedaNoQuadro, AcoesDuranteAQuedaAvisamUmaVezNaoGravamEDepoisFuncionamSemReiniciar) {
    const int m1 = mesa("1", "MESA UM");
    const int m2 = mesa("2", "MESA DOIS");
    const int cafe = produtoAVenda("CAFE", 4.5);
    // Confirmed before the outage.
    const int conta1 =
        trevalo.AbreMesaComItens(m1, {{cafe, "CAFE", 2, 4.5, 9}, {cafe, "CAFE", 1, 4.5, 4.5}});
    const int conta2 = trevalo.AbreMesaComItens(m2, {{cafe, "CAFE", 1, 4.5, 4.5}});
    ASSERT_GT(conta1, 0);
    ASSERT_GT(conta2, 0);
    quadro = std::make_unique<TFrmMovMesas>();
    quadro->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quadro.get()));
    // The waiter presses table 1: the actions below work on its items.
    clicaMesa(*quadro, "1");
    ASSERT_EQ(trevalo.CdsMesasAbertas.inteiro("ID"), conta1);
    const QStringList antes = noBanco();

    servidor.para();
    cadaUmaAvisaAQueda({
        {"select a table", [&] { clicaMesa(*quadro, "2"); }},
        {"cancel an item",
         [&] {
             roteiro.responde(Resposta::Sim);
             roteiro.responde(Resposta(QStringLiteral("Demora")));
             quadro->CancelarItemdaMesa1->trigger();
         }},
        {"transfer an item",
         [&] {
             transfereItemAtual("2");
             QTest::keyClick(quadro->ComboMesas, Qt::Key_Escape);
         }},
        {"sell an item: the registration window cannot read the tables and closes",
         [&] {
             roteiro.responde(Resposta::Nao);
             quadro->ActVendeItem->trigger();
         }},
        {"refresh the board", [&] { quadro->ActAtualizaMesas->trigger(); }},
        {"select a table after the failed refresh", [&] { clicaMesa(*quadro, "2"); }},
        // Opening a window reads its views: the window closes and the command reports it.
        {"open the board from the menu",
         [] { Dialogos::Executa([] { AbreFormModal<TFrmMovMesas>(); }); }},
        {"open the table register from the menu",
         [] { Dialogos::Executa([] { AbreFormModal<TFrmCadMesas>(); }); }},
    });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    servidor.reinicia();
    EXPECT_EQ(noBanco(), antes) << "nothing written meanwhile, nothing confirmed before lost";

    // The server stops again while a registration window is open: the confirmation fails and
    // keeps the window with what was typed; once it is closed, the board's refresh fails.
    roteiro.limpa();
    roteiro.responde(Resposta::Nao);
    roteiro.responde(Resposta::Sim);
    quandoAbrir<TFrmProdutos>([cafe](TFrmProdutos& j) {
        j.sIDProd = cafe;
        j.close();
    });
    bool mantida = false;
    quandoAbrir<TFrmAbreRegistra>([&](TFrmAbreRegistra& j) {
        servidor.para();
        j.DbQuant->setText("5");
        QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
        mantida = j.isVisible() && j.DbQuant->text() == "5";
        QTest::mouseClick(j.Frame->BtnCancelar, Qt::LeftButton);
    });
    {
        const Prazo prazo;
        quadro->ActVendeItem->trigger();
    }
    EXPECT_TRUE(mantida);
    EXPECT_EQ(avisos(), (QStringList{kPerdida, kPerdida}));
    servidor.reinicia();
    EXPECT_EQ(noBanco(), antes);

    roteiro.limpa();
    // The failed refresh left the board's views closed: the press reads them again.
    clicaMesa(*quadro, "2");
    EXPECT_EQ(quadro->StatusBar1Panels[0]->text(), "Selecionada a mesa número: 2");
    EXPECT_EQ(trevalo.CdsMesasAbertas.inteiro("ID"), conta2);
    {
        const Prazo prazo;
        vende(cafe, "3");
    }
    EXPECT_DOUBLE_EQ(valor("select valor from mesas_abertas where id = :pID", conta2).toDouble(),
                     18);

    clicaMesa(*quadro, "1");
    const int movido = trevalo.CdsMesasItens.inteiro("ID");
    roteiro.responde(Resposta::Sim);
    transfereItemAtual("2");
    EXPECT_EQ(valor("select id_mesa from mesas_itens where id = :pID", movido).toInt(), conta2);

    const int cancelado = trevalo.CdsMesasItens.inteiro("ID");
    roteiro.responde(Resposta::Sim);
    roteiro.responde(Resposta(QStringLiteral("Demora")));
    quadro->CancelarItemdaMesa1->trigger();
    EXPECT_EQ(valor("select cancelado from mesas_itens where id = :pID", cancelado).toString(),
              "S");

    quadro->ActAtualizaMesas->trigger();
    EXPECT_EQ(quadro->Mesas[0]->text(), "1");
    EXPECT_EQ(quadro->Mesas[1]->text(), "2");
    EXPECT_EQ(avisos(), QStringList()) << "every action works again";
    EXPECT_DOUBLE_EQ(valor("select valor from mesas_abertas where id = :pID", conta1).toDouble(),
                     0);
    EXPECT_DOUBLE_EQ(valor("select valor from mesas_abertas where id = :pID", conta2).toDouble(),
                     27);
}

TEST_F(QuedaServidor, CadastroEConsultaDuranteAQuedaGuardamODigitadoEGravamQuandoOServidorVolta) {
    const int salao = mesa("1", "SALAO");
    produtoAVenda("CAFE", 4.5);
    TFrmCadMesas cadastro;
    cadastro.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cadastro));
    TFrmProdutos consulta;
    consulta.sApenasConsulta = true;
    consulta.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&consulta));
    ASSERT_EQ(consulta.CdsConsulta.quantidade(), 1);
    const QStringList antes = noBanco();

    servidor.para();
    cadaUmaAvisaAQueda({
        {"save an edited table",
         [&] {
             auto* descricao = cadastro.findChild<DbEdit*>("EdtDESCRICAO");
             descricao->setFocus();
             QTest::keyClick(descricao, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(descricao, "VARANDA");
             cadastro.ActConfirmar->trigger();
         }},
        {"add a table", [&] { cadastro.ActIncluir->trigger(); }},
        {"search products", [&] { consulta.ActLocalizar->trigger(); }},
    });
    // The edit waits in the view's log; the failed addition left no row behind.
    EXPECT_TRUE(trevalo.CdsMesas.temAlteracoes());
    EXPECT_EQ(trevalo.CdsMesas.estado(), dataset::ClientDataSet::Estado::Navegacao);
    EXPECT_EQ(trevalo.CdsMesas.quantidade(), 1);

    servidor.reinicia();
    EXPECT_EQ(noBanco(), antes);
    roteiro.limpa();
    cadastro.ActConfirmar->trigger();
    EXPECT_EQ(valor("select descricao from mesas where id = :pID", salao).toString(), "VARANDA");
    EXPECT_FALSE(trevalo.CdsMesas.temAlteracoes());
    consulta.ActLocalizar->trigger();
    EXPECT_EQ(consulta.CdsConsulta.quantidade(), 1);
    quandoAbrir<TFrmCadMesas>([](TFrmCadMesas& j) { j.close(); });
    {
        const Prazo prazo;
        EXPECT_TRUE(Dialogos::Executa([] { AbreFormModal<TFrmCadMesas>(); }));
    }
    EXPECT_EQ(avisos(), QStringList());
}

// A view reading its rows on demand keeps a cursor of the attachment that the server dropped.
TEST_F(QuedaServidor, LeituraAbertaAntesDaQuedaFalhaUmaVezEAVisaoReabre) {
    // More rows than the client library fetches ahead in one go.
    dataset::Query query({"select a.rdb$field_name from rdb$fields a cross join rdb$relations b"},
                         gConexao);
    dataset::Provider provider(query);
    dataset::ClientDataSet nomes(provider);
    nomes.defineLinhasPorPacote(1);
    nomes.abre();
    ASSERT_EQ(nomes.quantidade(), 1);

    servidor.reinicia();
    // Another action takes the connection up again before the view reads on.
    const int total =
        ConsultaValor("select count(*) from rdb$fields a cross join rdb$relations b").toInt();
    try {
        while (nomes.haMaisRegistros()) {
            nomes.buscaMais();
        }
        FAIL() << "the old cursor read every row";
    } catch (const fb::Erro& e) {
        EXPECT_TRUE(e.conexaoPerdida()) << e.codigo() << " " << e.mensagem().toStdString();
    }
    EXPECT_LT(nomes.quantidade(), total);
    EXPECT_FALSE(nomes.haMaisRegistros());

    EXPECT_TRUE(nomes.reabre());
    nomes.buscaMais();
    EXPECT_EQ(nomes.quantidade(), 2);
}

} // namespace
