// The board's item corrections through the real window and database: the transfer panel with
// its chooser, Esc and Enter, and "Cancelar Item da Mesa" (F7).
#include "tables/uFrmMovMesas.h"
#include "tests/tables/uAmbienteQuadro.h"
#include "tests/tables/uQuadroMesas.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uDbLookupCombo.h"

#include <QAction>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

using Dialogos::Resposta;
using Dialogos::Tipo;

namespace {

const QString kDiferente = QStringLiteral("Selecione uma mesa diferente!!!");
const QString kNaoAberta =
    QStringLiteral("A mesa selecionada não esta aberta ou esta cancelada!!!");
const QString kConfirmaTransf = QStringLiteral("Confirma a transferencia do item selecinado?");
const QString kConfirmaCancel = QStringLiteral("Confirma o cancelamendo do item selecionado?");
const QString kMotivo = QStringLiteral("Motivo do cancelamento:");
const QString kSemItem = QStringLiteral("Não há item na mesa para transferir.");
const QString kReleia =
    QStringLiteral("As mesas foram lidas novamente do banco de dados. Selecione o item outra vez.");

class TransferenciaJanela : public AmbienteQuadro {
protected:
    void SetUp() override {
        AmbienteQuadro::SetUp();
        origem = conta(mesa("1", "VARANDA 1"), "1", 0, 15); // opened 2024-03-01
        movido = item(origem, 10);
        fica = item(origem, 5);
        mesaDestino = mesa("2", "VARANDA 2");
        destino = conta(mesaDestino, "2", 0, 7);
        item(destino, 7);
        ExecutaComando("update mesas_abertas set data = '2024-03-02' where id = :p",
                       {{"p", destino}});
        livre = mesa("3", "VARANDA 3");
    }
    // Starts a transfer of the item, chooses a table by the number the chooser shows and presses
    // Enter.
    void transfere(int idItem, const QString& numero) {
        ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", idItem));
        janela->ActTransfereItem->trigger();
        EXPECT_TRUE(janela->PnMesas->isVisible());
        EXPECT_TRUE(janela->ComboMesas->hasFocus());
        ASSERT_NO_FATAL_FAILURE(escolheMesa(janela->ComboMesas, numero));
        QTest::keyClick(janela->ComboMesas, Qt::Key_Return);
    }
    static int idMesaDoItem(int idItem) {
        return ConsultaValor("select id_mesa from mesas_itens where id = :p", {{"p", idItem}})
            .toInt();
    }

    int origem = 0, movido = 0, fica = 0, mesaDestino = 0, destino = 0, livre = 0;
};

TEST_F(TransferenciaJanela, EscolhaRecusadaMantemOPainelENaoGravaNada) {
    struct Caso {
        const char* nome;
        QString numero;
        Tipo tipo;
        QString texto;
    };
    const QList<Caso> casos{
        {"the source table itself", "1", Tipo::Informacao, kDiferente},
        {"a free table", "3", Tipo::Aviso, kNaoAberta},
    };
    abre();
    clicaMesa(*janela, "1");
    for (const Caso& c : casos) {
        roteiro.limpa();
        transfere(movido, c.numero);
        ASSERT_EQ(roteiro.mostrados().size(), 1) << c.nome;
        EXPECT_EQ(roteiro.mostrados()[0].tipo, c.tipo) << c.nome;
        EXPECT_EQ(roteiro.mostrados()[0].texto, c.texto) << c.nome;
        EXPECT_TRUE(janela->PnMesas->isVisible()) << c.nome;
        EXPECT_TRUE(janela->ComboMesas->hasFocus()) << c.nome;
        EXPECT_EQ(idMesaDoItem(movido), origem) << c.nome;
        EXPECT_DOUBLE_EQ(valorNoBanco(origem), 15) << c.nome;
    }
    QTest::keyClick(janela->ComboMesas, Qt::Key_Escape);
    EXPECT_FALSE(janela->PnMesas->isVisible());
}

TEST_F(TransferenciaJanela, TransferenciaMoveRefazTotaisETrazADataMaisAntiga) {
    abre();
    clicaMesa(*janela, "1");
    roteiro.responde(Resposta::Sim);
    transfere(movido, "2");

    EXPECT_EQ(roteiro.textos(), QStringList{kConfirmaTransf});
    EXPECT_FALSE(janela->PnMesas->isVisible());
    EXPECT_EQ(idMesaDoItem(movido), destino);
    EXPECT_DOUBLE_EQ(valorNoBanco(origem), 5);
    EXPECT_DOUBLE_EQ(valorNoBanco(destino), 17);
    EXPECT_EQ(ConsultaValor("select data from mesas_abertas where id = :p", {{"p", destino}})
                  .toDateTime()
                  .date(),
              QDate(2024, 3, 1));
    EXPECT_EQ(
        ConsultaValor("select numero_mesa_orig from mesas_itens where id = :p", {{"p", movido}})
            .toString(),
        "1");
}

// The chooser's key is the description: a free table sharing the open destination's description
// takes the item to the first table with it.
TEST_F(TransferenciaJanela, MesasDeMesmaDescricaoLevamAPrimeira) {
    mesa("6", "VARANDA 2");
    abre();
    clicaMesa(*janela, "1");
    roteiro.responde(Resposta::Sim);
    transfere(movido, "6");
    EXPECT_EQ(roteiro.textos(), QStringList{kConfirmaTransf});
    EXPECT_EQ(idMesaDoItem(movido), destino);
}

// The chooser shows the table Enter will take: the current registered table at first, then the
// one picked, by the arrow keys or by a click on its row in the open list.
TEST_F(TransferenciaJanela, EscolhedorMostraAMesaEscolhidaPorTecladoOuClique) {
    abre();
    clicaMesa(*janela, "1");
    janela->ActTransfereItem->trigger();
    DbLookupCombo* combo = janela->ComboMesas;
    ASSERT_TRUE(combo->hasFocus());
    EXPECT_EQ(combo->currentText(), "1");
    const struct {
        Qt::Key tecla;
        QString numero;
        int idMesa;
    } passos[]{
        {Qt::Key_Down, "2", mesaDestino},
        {Qt::Key_Down, "3", livre},
        {Qt::Key_Up, "2", mesaDestino},
    };
    for (const auto& p : passos) {
        QTest::keyClick(combo, p.tecla);
        EXPECT_EQ(combo->currentText(), p.numero);
        EXPECT_EQ(trevalo.CdsMesas.inteiro("ID"), p.idMesa) << p.numero.toStdString();
    }

    combo->showPopup();
    QAbstractItemView* lista = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
    const QPoint ponto = lista->visualRect(lista->model()->index(2, 1)).center();
    QTest::mouseMove(lista->viewport(), ponto);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(combo->currentText(), "3");
    EXPECT_EQ(trevalo.CdsMesas.inteiro("ID"), livre);
    EXPECT_TRUE(janela->PnMesas->isVisible());

    // Enter takes the table shown.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(roteiro.textos(), QStringList{kNaoAberta});
}

// Each table of the open list shows on one line, whole, however long its description.
TEST_F(TransferenciaJanela, ListaDoEscolhedorMostraCadaMesaInteiraNumaLinha) {
    mesa("MESA 10", "MESA 10 - SALÃO DE FESTAS DO SEGUNDO ANDAR");
    abre();
    clicaMesa(*janela, "1");
    janela->ActTransfereItem->trigger();
    janela->ComboMesas->showPopup();
    auto* lista = qobject_cast<QTableView*>(janela->ComboMesas->view());
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
    EXPECT_FALSE(lista->wordWrap());
    const QFontMetrics medida(lista->font());
    const QAbstractItemModel* m = lista->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString texto = m->index(r, c).data().toString();
            EXPECT_GT(lista->columnWidth(c), medida.horizontalAdvance(texto))
                << texto.toStdString();
        }
    }
    EXPECT_GE(lista->viewport()->width(), lista->horizontalHeader()->length());
    janela->ComboMesas->hidePopup();
}

TEST_F(TransferenciaJanela, MoverOUnicoItemFechaAOrigemETiraDoQuadro) {
    ExecutaComando("delete from mesas_itens where id = :p", {{"p", fica}});
    abre();
    clicaMesa(*janela, "1");
    roteiro.responde(Resposta::Sim);
    transfere(movido, "2");

    EXPECT_EQ(statusNoBanco(origem), 2);
    EXPECT_FALSE(botoesMesas(*janela).contains("1"));
    EXPECT_TRUE(botoesMesas(*janela).contains("2"));
    EXPECT_FALSE(trevalo.CdsMesasAbertas.localiza("ID", origem));
}

TEST_F(TransferenciaJanela, GradeVaziaOuNaoNaPerguntaNaoGravamNada) {
    // An account with no item row yet: the user is told before any question and nothing moves,
    // whether the grid was empty at "Tranferir Item" or became so while the chooser was open.
    const int vazia = conta(mesa("4", "VARANDA 4"), "4", 0, 0);
    abre();
    clicaMesa(*janela, "4");
    ASSERT_TRUE(trevalo.CdsMesasItens.vazio());
    janela->ActTransfereItem->trigger();
    ASSERT_EQ(roteiro.textos(), QStringList{kSemItem});
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Informacao);
    EXPECT_FALSE(janela->PnMesas->isVisible());

    roteiro.limpa();
    clicaMesa(*janela, "1");
    janela->ActTransfereItem->trigger();
    ASSERT_TRUE(janela->PnMesas->isVisible());
    clicaMesa(*janela, "4");
    janela->ComboMesas->setFocus();
    ASSERT_NO_FATAL_FAILURE(escolheMesa(janela->ComboMesas, "2"));
    QTest::keyClick(janela->ComboMesas, Qt::Key_Return);
    EXPECT_EQ(roteiro.textos(), QStringList{kSemItem});
    EXPECT_FALSE(janela->PnMesas->isVisible());
    EXPECT_EQ(ConsultaValor("select count(*) from mesas_itens where id_mesa in (:a, :b)",
                            {{"a", destino}, {"b", vazia}})
                  .toInt(),
              1);
    EXPECT_DOUBLE_EQ(valorNoBanco(destino), 7);

    roteiro.limpa();
    clicaMesa(*janela, "1");
    roteiro.responde(Resposta::Nao);
    transfere(movido, "2");
    EXPECT_EQ(roteiro.textos(), QStringList{kConfirmaTransf});
    EXPECT_FALSE(janela->PnMesas->isVisible());
    EXPECT_EQ(idMesaDoItem(movido), origem);
    EXPECT_DOUBLE_EQ(valorNoBanco(origem), 15);
}

// A lost connection leaves the board's views closed: the next action on an item reads the board
// again, which shows another current item, so it tells the user to choose the item again.
TEST_F(TransferenciaJanela, QuadroRelidoPedeParaEscolherOItemDeNovo) {
    const struct {
        const char* nome;
        std::function<void(TFrmMovMesas&)> acao;
    } casos[]{
        {"Tranferir Item", [](TFrmMovMesas& j) { j.ActTransfereItem->trigger(); }},
        {"F7", [](TFrmMovMesas& j) { QTest::keyClick(&j, Qt::Key_F7); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        abre();
        clicaMesa(*janela, "1");
        ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", fica));
        trevalo.CdsMesasItens.fecha();
        roteiro.limpa();
        c.acao(*janela);
        ASSERT_EQ(roteiro.textos(), QStringList{kReleia});
        EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Informacao);
        EXPECT_FALSE(janela->PnMesas->isVisible());
        EXPECT_TRUE(trevalo.CdsMesasItens.ativo());
        EXPECT_EQ(janela->sIDMesa, origem) << "the table stays selected";
        EXPECT_EQ(ConsultaValor("select count(*) from mesas_itens where id_mesa = :p "
                                "and cancelado = 'N'",
                                {{"p", origem}})
                      .toInt(),
                  2);
    }
}

// The board still shows table 1 after the cashier closed it: its items stay as they were sold.
TEST_F(TransferenciaJanela, MesaFechadaNoCaixaDepoisDaLeituraNaoPerdeNemCancelaItem) {
    abre();
    clicaMesa(*janela, "1");
    ExecutaComando("update mesas_abertas set status = 3 where id = :p", {{"p", origem}});

    ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", movido));
    roteiro.responde(Resposta::Sim);
    roteiro.responde(Resposta(QStringLiteral("Demora")));
    QTest::keyClick(janela.get(), Qt::Key_F7);
    EXPECT_EQ(roteiro.textos(), (QStringList{kConfirmaCancel, kMotivo, kNaoAberta}));

    roteiro.limpa();
    roteiro.responde(Resposta::Sim);
    transfere(movido, "2");
    EXPECT_EQ(roteiro.textos(), (QStringList{kConfirmaTransf, kNaoAberta}));
    EXPECT_FALSE(janela->PnMesas->isVisible());
    EXPECT_FALSE(botoesMesas(*janela).contains("1"));

    EXPECT_EQ(idMesaDoItem(movido), origem);
    EXPECT_EQ(ConsultaValor("select cancelado from mesas_itens where id = :p", {{"p", movido}})
                  .toString(),
              "N");
    EXPECT_DOUBLE_EQ(valorNoBanco(origem), 15);
    EXPECT_DOUBLE_EQ(valorNoBanco(destino), 7);
}

TEST_F(TransferenciaJanela, CancelarComF7MarcaOItemTiraDoTotalEMantemALinhaVermelha) {
    abre();
    clicaMesa(*janela, "1");
    janela->Memo1->setPlainText("CONTA");
    ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", movido));
    roteiro.responde(Resposta::Nao);
    QTest::keyClick(janela.get(), Qt::Key_F7);
    EXPECT_EQ(roteiro.textos(), QStringList{kConfirmaCancel});
    EXPECT_EQ(ConsultaValor("select cancelado from mesas_itens where id = :p", {{"p", movido}})
                  .toString(),
              "N");
    EXPECT_EQ(janela->Memo1->toPlainText(), "CONTA");

    for (int vez = 1; vez <= 2; ++vez) {
        roteiro.responde(Resposta::Sim);
        roteiro.responde(Resposta(QStringLiteral("Erro de lançamento")));
        QTest::keyClick(janela.get(), Qt::Key_F7);
        EXPECT_EQ(ConsultaValor("select cancelado from mesas_itens where id = :p", {{"p", movido}})
                      .toString(),
                  "S")
            << vez;
        EXPECT_DOUBLE_EQ(valorNoBanco(origem), 5) << vez;
        EXPECT_DOUBLE_EQ(trevalo.CdsMesasAbertas.valor("VALOR").toDouble(), 5) << vez;
        EXPECT_TRUE(janela->Memo1->toPlainText().isEmpty()) << vez;
        EXPECT_EQ(trevalo.CdsMesasItens.quantidade(), 2) << vez;
        EXPECT_EQ(trevalo.CdsMesasItens.inteiro("ID"), movido) << vez;
        const qsizetype linha = trevalo.CdsMesasItens.registroAtual();
        EXPECT_EQ(janela->DBGrid2->modelo().estiloLinha(linha).texto, QColor(255, 0, 0)) << vez;
    }
    EXPECT_FALSE(trevalo.CdsMesasAbertas.temAlteracoes());
}

} // namespace
