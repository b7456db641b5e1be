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

const QString kNaoAberta =
    QStringLiteral("A mesa selecionada não esta aberta ou esta cancelada!!!");
const QString kConfirmaTransf = QStringLiteral("Confirma a transferencia do item selecinado?");
const QString kConfirmaCancel = QStringLiteral("Confirma o cancelamendo do item selecionado?");
const QString kMotivo = QStringLiteral("Motivo do cancelamento:");
const QString kSemItem = QStringLiteral("Não há item na mesa para transferir.");
const QString kReleia =
    QStringLiteral("As mesas foram lidas novamente do banco de dados. Selecione o item outra vez.");
const QString kItemCancelado = QStringLiteral("O item está cancelado.");

// The question of a transfer, naming the item and both tables after the board's words.
QString confirmaTransf(const QString& item, const QString& de, const QString& para) {
    return kConfirmaTransf +
           QStringLiteral("\n\n%1\nda mesa %2 para a mesa %3").arg(item, de, para);
}

class TransferenciaJanela : public AmbienteQuadro {
protected:
    void SetUp() override {
        AmbienteQuadro::SetUp();
        origem = conta(mesa("1", "VARANDA 1"), "1", 0, 15); // opened 2024-03-01
        movido = item(origem, 10);
        fica = item(origem, 5);
        ExecutaComando("update mesas_itens set descricao = 'CAFE' where id = :p", {{"p", movido}});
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

// The chooser offers the open tables the item may go to, each shown by its number and
// description, the same text in the open list and in the closed box; neither the item's own table
// nor a free one is offered.
TEST_F(TransferenciaJanela, EscolhedorOfereceSoAsOutrasMesasAbertasComOMesmoTexto) {
    conta(mesa("4", ""), "4", 0, 0);
    abre();
    clicaMesa(*janela, "1");
    janela->ActTransfereItem->trigger();
    ASSERT_TRUE(janela->PnMesas->isVisible());
    DbLookupCombo* combo = janela->ComboMesas;
    const QAbstractItemModel* lista = combo->model();
    ASSERT_EQ(lista->columnCount(), 1);
    QStringList oferecidas;
    for (int r = 0; r < lista->rowCount(); ++r) {
        oferecidas << lista->index(r, 0).data().toString();
        combo->setCurrentIndex(r);
        EXPECT_EQ(combo->currentText(), oferecidas.last());
    }
    EXPECT_EQ(oferecidas, (QStringList{"2 - VARANDA 2", "4"}));
}

// The destination closed at the cashier after the chooser opened: the user is told, the panel
// stays for another choice and nothing is written.
TEST_F(TransferenciaJanela, DestinoFechadoDepoisDeEscolhidoMantemOPainelENaoGravaNada) {
    abre();
    clicaMesa(*janela, "1");
    janela->ActTransfereItem->trigger();
    ExecutaComando("update mesas_abertas set status = 3 where id = :p", {{"p", destino}});
    ASSERT_NO_FATAL_FAILURE(escolheMesa(janela->ComboMesas, "2"));
    QTest::keyClick(janela->ComboMesas, Qt::Key_Return);
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Aviso);
    EXPECT_EQ(roteiro.mostrados()[0].texto, kNaoAberta);
    EXPECT_TRUE(janela->PnMesas->isVisible());
    EXPECT_TRUE(janela->ComboMesas->hasFocus());
    EXPECT_EQ(idMesaDoItem(movido), origem);
    EXPECT_DOUBLE_EQ(valorNoBanco(origem), 15);
    QTest::keyClick(janela->ComboMesas, Qt::Key_Escape);
    EXPECT_FALSE(janela->PnMesas->isVisible());
}

// Esc, wherever the focus is, and the panel's button leave the transfer with nothing written.
TEST_F(TransferenciaJanela, EscOuCancelarSaemDoEscolhedor) {
    const struct {
        const char* nome;
        std::function<void(TFrmMovMesas&)> sai;
    } saidas[]{
        {"the Cancel button",
         [](TFrmMovMesas& j) { QTest::mouseClick(j.BtnCancelaTransferencia, Qt::LeftButton); }},
        {"Esc in the chooser",
         [](TFrmMovMesas& j) { QTest::keyClick(j.ComboMesas, Qt::Key_Escape); }},
        {"Esc after the focus left the chooser",
         [](TFrmMovMesas& j) {
             j.BtnCancelaTransferencia->setFocus();
             QTest::keyClick(j.BtnCancelaTransferencia, Qt::Key_Escape);
         }},
    };
    abre();
    clicaMesa(*janela, "1");
    for (const auto& s : saidas) {
        SCOPED_TRACE(s.nome);
        janela->ActTransfereItem->trigger();
        ASSERT_TRUE(janela->PnMesas->isVisible());
        s.sai(*janela);
        EXPECT_FALSE(janela->PnMesas->isVisible());
    }
    EXPECT_EQ(idMesaDoItem(movido), origem);
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

// Another table pressed while the chooser is open shows that table's items: the chooser closes,
// and the next transfer moves the item of the table shown, named in the question.
TEST_F(TransferenciaJanela, OutraMesaPressionadaFechaOEscolhedor) {
    const int cerveja = item(destino, 7);
    ExecutaComando("update mesas_itens set descricao = 'CERVEJA' where id = :p", {{"p", cerveja}});
    abre();
    clicaMesa(*janela, "1");
    ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", movido));
    janela->ActTransfereItem->trigger();
    ASSERT_TRUE(janela->PnMesas->isVisible());
    clicaMesa(*janela, "2");
    EXPECT_FALSE(janela->PnMesas->isVisible());
    QTest::keyClick(janela->ComboMesas, Qt::Key_Return);
    EXPECT_TRUE(roteiro.textos().isEmpty());
    EXPECT_EQ(idMesaDoItem(movido), origem);
    EXPECT_EQ(idMesaDoItem(cerveja), destino);

    roteiro.responde(Resposta::Sim);
    transfere(cerveja, "1");
    EXPECT_EQ(roteiro.textos(), QStringList{confirmaTransf("CERVEJA", "2", "1")});
    EXPECT_EQ(idMesaDoItem(cerveja), origem);
    EXPECT_EQ(idMesaDoItem(movido), origem);
}

// A cancelled item stays where it was cancelled: the user is told before any question.
TEST_F(TransferenciaJanela, ItemCanceladoNaoSeTransfere) {
    const int cancelado = item(origem, 3, "S");
    abre();
    clicaMesa(*janela, "1");
    ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", cancelado));
    janela->ActTransfereItem->trigger();
    ASSERT_EQ(roteiro.textos(), QStringList{kItemCancelado});
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Informacao);
    EXPECT_FALSE(janela->PnMesas->isVisible());
    EXPECT_EQ(idMesaDoItem(cancelado), origem);
}

// Cancelled at another workstation while the chooser was open: the transfer refuses it.
TEST_F(TransferenciaJanela, ItemCanceladoComOEscolhedorAbertoNaoSeTransfere) {
    abre();
    clicaMesa(*janela, "1");
    ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", movido));
    janela->ActTransfereItem->trigger();
    ExecutaComando("update mesas_itens set cancelado = 'S' where id = :p", {{"p", movido}});
    roteiro.responde(Resposta::Sim);
    ASSERT_NO_FATAL_FAILURE(escolheMesa(janela->ComboMesas, "2"));
    QTest::keyClick(janela->ComboMesas, Qt::Key_Return);
    EXPECT_EQ(roteiro.textos(), (QStringList{confirmaTransf("CAFE", "1", "2"), kItemCancelado}));
    EXPECT_FALSE(janela->PnMesas->isVisible());
    EXPECT_EQ(idMesaDoItem(movido), origem);
    EXPECT_DOUBLE_EQ(valorNoBanco(destino), 7);
}

TEST_F(TransferenciaJanela, TransferenciaMoveRefazTotaisETrazADataMaisAntiga) {
    abre();
    clicaMesa(*janela, "1");
    roteiro.responde(Resposta::Sim);
    transfere(movido, "2");

    EXPECT_EQ(roteiro.textos(), QStringList{confirmaTransf("CAFE", "1", "2")});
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

// Open tables sharing a description are told apart by their numbers: the item goes to the one
// chosen.
TEST_F(TransferenciaJanela, MesasDeMesmaDescricaoSeDistinguemPeloNumero) {
    const int seis = conta(mesa("6", "VARANDA 2"), "6", 0, 0);
    item(seis, 1);
    abre();
    clicaMesa(*janela, "1");
    roteiro.responde(Resposta::Sim);
    transfere(movido, "6 - VARANDA 2");
    EXPECT_EQ(roteiro.textos(), QStringList{confirmaTransf("CAFE", "1", "6")});
    EXPECT_EQ(idMesaDoItem(movido), seis);
}

// The chooser shows the table Enter will take: the first one offered at first, then the one
// picked, by the arrow keys or by a click on its row in the open list.
TEST_F(TransferenciaJanela, EscolhedorMostraAMesaEscolhidaPorTecladoOuClique) {
    const int quatro = conta(mesa("4", "VARANDA 4"), "4", 0, 0);
    item(quatro, 1);
    abre();
    clicaMesa(*janela, "1");
    janela->ActTransfereItem->trigger();
    DbLookupCombo* combo = janela->ComboMesas;
    ASSERT_TRUE(combo->hasFocus());
    EXPECT_EQ(combo->currentText(), "2 - VARANDA 2");
    for (const auto& [tecla, texto] :
         {std::pair{Qt::Key_Down, "4 - VARANDA 4"}, std::pair{Qt::Key_Up, "2 - VARANDA 2"}}) {
        QTest::keyClick(combo, tecla);
        EXPECT_EQ(combo->currentText(), texto);
    }

    combo->showPopup();
    QAbstractItemView* lista = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
    const QPoint ponto = lista->visualRect(lista->model()->index(1, 0)).center();
    QTest::mouseMove(lista->viewport(), ponto);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(combo->currentText(), "4 - VARANDA 4");
    EXPECT_TRUE(janela->PnMesas->isVisible());

    // Enter takes the table shown.
    roteiro.responde(Resposta::Sim);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(roteiro.textos(), QStringList{confirmaTransf("CAFE", "1", "4")});
    EXPECT_EQ(idMesaDoItem(movido), quatro);
}

// Each table of the open list shows on one line, whole, however long its description.
TEST_F(TransferenciaJanela, ListaDoEscolhedorMostraCadaMesaInteiraNumaLinha) {
    conta(mesa("MESA 10", "MESA 10 - SALÃO DE FESTAS DO SEGUNDO ANDAR"), "MESA 10", 0, 0);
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
    // An account with no item row yet: the user is told before any question and nothing moves.
    conta(mesa("4", "VARANDA 4"), "4", 0, 0);
    abre();
    clicaMesa(*janela, "4");
    ASSERT_TRUE(trevalo.CdsMesasItens.vazio());
    janela->ActTransfereItem->trigger();
    ASSERT_EQ(roteiro.textos(), QStringList{kSemItem});
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Informacao);
    EXPECT_FALSE(janela->PnMesas->isVisible());

    roteiro.limpa();
    clicaMesa(*janela, "1");
    roteiro.responde(Resposta::Nao);
    transfere(movido, "2");
    EXPECT_EQ(roteiro.textos(), QStringList{confirmaTransf("CAFE", "1", "2")});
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
    EXPECT_EQ(roteiro.textos(),
              (QStringList{kConfirmaCancel, kMotivo,
                           kNaoAberta + "\n\nA mesa 1 foi fechada. O item não foi cancelado."}));

    roteiro.limpa();
    roteiro.responde(Resposta::Sim);
    transfere(movido, "2");
    EXPECT_EQ(roteiro.textos(),
              (QStringList{confirmaTransf("CAFE", "1", "2"),
                           kNaoAberta + "\n\nA mesa 1 foi fechada. O item não foi transferido."}));
    EXPECT_FALSE(janela->PnMesas->isVisible());
    EXPECT_FALSE(botoesMesas(*janela).contains("1"));

    EXPECT_EQ(idMesaDoItem(movido), origem);
    EXPECT_EQ(ConsultaValor("select cancelado from mesas_itens where id = :p", {{"p", movido}})
                  .toString(),
              "N");
    EXPECT_DOUBLE_EQ(valorNoBanco(origem), 15);
    EXPECT_DOUBLE_EQ(valorNoBanco(destino), 7);
}

// A bill composed before the pressed table's items changed no longer holds: every change empties
// the pane, so that "Imprime" cannot charge a moved or cancelled item.
TEST_F(TransferenciaJanela, MudancaNosItensDaMesaEsvaziaAConta) {
    const struct {
        const char* nome;
        std::function<void()> muda;
    } casos[]{
        {"transfer",
         [this] {
             roteiro.responde(Resposta::Sim);
             transfere(movido, "2");
         }},
        {"cancel",
         [this] {
             ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", fica));
             roteiro.responde(Resposta::Sim);
             roteiro.responde(Resposta(QStringLiteral("Demora")));
             QTest::keyClick(janela.get(), Qt::Key_F7);
         }},
        {"refresh", [this] { janela->ActAtualizaMesas->trigger(); }},
    };
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        clicaMesa(*janela, "1");
        janela->Memo1->setPlainText("CONTA DA MESA 1");
        c.muda();
        EXPECT_TRUE(janela->Memo1->toPlainText().isEmpty());
    }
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

    roteiro.responde(Resposta::Sim);
    roteiro.responde(Resposta(QStringLiteral("Erro de lançamento")));
    QTest::keyClick(janela.get(), Qt::Key_F7);
    EXPECT_EQ(ConsultaValor("select cancelado from mesas_itens where id = :p", {{"p", movido}})
                  .toString(),
              "S");
    EXPECT_DOUBLE_EQ(valorNoBanco(origem), 5);
    EXPECT_DOUBLE_EQ(trevalo.CdsMesasAbertas.valor("VALOR").toDouble(), 5);
    EXPECT_TRUE(janela->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(trevalo.CdsMesasItens.quantidade(), 2);
    EXPECT_EQ(trevalo.CdsMesasItens.inteiro("ID"), movido);
    const qsizetype linha = trevalo.CdsMesasItens.registroAtual();
    EXPECT_EQ(janela->DBGrid2->modelo().estiloLinha(linha).texto, QColor(255, 0, 0));
    EXPECT_FALSE(trevalo.CdsMesasAbertas.temAlteracoes());

    // F7 again on the red row: told at once, nothing asked and nothing written.
    const qlonglong versao = versaoNoBanco(origem);
    roteiro.limpa();
    QTest::keyClick(janela.get(), Qt::Key_F7);
    EXPECT_EQ(roteiro.textos(), QStringList{QStringLiteral("O item já está cancelado.")});
    EXPECT_EQ(versaoNoBanco(origem), versao);
    EXPECT_EQ(ConsultaValor("select count(*) from mesas_cancelamentos").toInt(), 1);
}

} // namespace
