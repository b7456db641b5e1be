// The board of open tables, the real window over a real database, driven by clicks: the
// buttons filled from the open accounts, the selection by a button's number and the refresh.
#include "data/uSessaoEmpresa.h"
#include "platform/fb/FbContador.h"
#include "platform/ini/uArquivoIni.h"
#include "tables/uFrmMovMesas.h"
#include "tests/tables/uAmbienteQuadro.h"
#include "ui/dados/uDbGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <limits>
#include <memory>

using Dialogos::Tipo;

namespace {

// Button text colours: open accounts are drawn in red and "FECHADA" buttons in green.
const QColor kVermelho(255, 0, 0);
const QColor kVerde(0, 128, 0);
const QString kSelecionada = QStringLiteral("Selecionada a mesa número: ");
const QString kNenhumaSelecionada =
    QStringLiteral("Nenhuma mesa selecionada. Clique no botão de uma mesa.");
const QString kAvisoFechada = QStringLiteral("Mesa fechada. Selecione outra!");
const QString kAvisoNaoEncontrada = QStringLiteral("Número da mesa não encontrado no cadastro!");

class FrmMovMesas : public AmbienteQuadro {
protected:
    // Buttons are numbered from 1 as on the board: botao(1) is Mesas[0], the one at the top left.
    QPushButton* botao(int numero) const { return janela->Mesas.at(numero - 1); }
    // The first button with that caption: the board shows the open accounts in the order the
    // database stores them, which after updates need not be the order they were opened in.
    QPushButton* botao(const QString& legenda) const {
        for (QPushButton* b : janela->Mesas) {
            if (b->text() == legenda) {
                return b;
            }
        }
        // The failure is recorded, and the first button is returned so the test can go on without
        // a null pointer.
        ADD_FAILURE() << "no button " << legenda.toStdString();
        return janela->Mesas.at(0);
    }
    QStringList captions() const { return botoesMesas(*janela); }
    // The colour of a button's text, which tells open accounts from closed ones.
    static QColor cor(const QPushButton* b) { return b->palette().color(QPalette::ButtonText); }
    void clica(QPushButton* b) const { QTest::mouseClick(b, Qt::LeftButton); }
    // Presses the action button whose caption matches, recording a failure if there is none.
    void clicaAcao(const QString& texto) const {
        for (QPushButton* b : janela->BotoesAcoes) {
            if (b->text() == texto) {
                clica(b);
                return;
            }
        }
        ADD_FAILURE() << "no action " << texto.toStdString();
    }
    QString painel(int i) const { return janela->StatusBar1Panels.at(i)->text(); }
    // The items grid, column "Produto", row by row.
    QStringList produtosNaGrade() const {
        const QAbstractItemModel* m = janela->DBGrid2->model();
        QStringList p;
        for (int r = 0; r < m->rowCount(); ++r) {
            p << m->index(r, 0).data().toString();
        }
        return p;
    }
    // The ID of the current row of the open accounts dataset.
    int contaAtual() const { return trevalo.CdsMesasAbertas.inteiro("ID"); }
    // The captions of the buttons drawn apart from the black panel, as the pressed table's is.
    QStringList marcados() const { return botoesMarcados(*janela); }
};

TEST_F(FrmMovMesas, DisposicaoDoQuadro) {
    TFrmMovMesas& j = abre();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Movimentação de Mesas"));
    EXPECT_EQ(j.size(), QSize(1010, 680));
    EXPECT_EQ(j.GroupBox1->title(), QStringLiteral(" Mesas Abertas "));
    EXPECT_EQ(j.GroupBox1->height(), 393);
    EXPECT_EQ(j.GroupBox2->title(), QStringLiteral(" Itens da Mesa "));
    EXPECT_EQ(j.GroupBox2->height(), 246);

    // 42 buttons in six rows of seven: button n sits at row (n-1)/7 and column (n-1)%7; e.g. n = 9
    // gives row 1, column 1, at (149, 64).
    ASSERT_EQ(j.Mesas.size(), 42);
    for (int n = 1; n <= 42; ++n) {
        SCOPED_TRACE(n);
        const QPushButton* b = botao(n);
        const int r = (n - 1) / 7;
        const int c = (n - 1) % 7;
        EXPECT_EQ(b->objectName(), QStringLiteral("Mesa%1").arg(n));
        EXPECT_EQ(b->pos(), QPoint(7 + 142 * c, 7 + 57 * r));
        EXPECT_EQ(b->height(), 57);
        // Buttons in the last column may be two pixels wider.
        EXPECT_TRUE(b->width() == 142 || (c == 6 && b->width() == 144));
        EXPECT_TRUE(b->isFlat());
        EXPECT_TRUE(b->font().bold());
        EXPECT_EQ(b->font().pixelSize(), 13);
    }
    EXPECT_EQ(j.Panel1->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(j.StatusBar1Panels.size(), 2);
    EXPECT_EQ(j.StatusBar1Panels[0]->width(), 950);
    EXPECT_EQ(j.StatusBar1Panels[1]->width(), 50);

    const QAbstractItemModel* m = j.DBGrid2->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c) {
        titulos << m->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titulos, (QStringList{"Produto", "Descrição", "Quant."}));
    EXPECT_EQ(j.DBGrid2->columnWidth(1), 320);
    EXPECT_EQ(j.DBGrid2->columnWidth(2), 77);
    EXPECT_EQ(j.DBGrid2->width(), 500);
    EXPECT_EQ(j.DBGrid2->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(j.DBGrid2->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(j.DBGrid2->horizontalHeader()->font().bold());
    EXPECT_EQ(j.DBGrid2->horizontalHeader()->palette().color(QPalette::ButtonText),
              QColor(128, 0, 0));
    EXPECT_FALSE(j.PnMesas->isVisible());

    EXPECT_EQ(j.Memo1->size(), QSize(321, 177));
    EXPECT_EQ(j.CheckSubtotal->text(), QStringLiteral("R$ Subtotal"));
    EXPECT_EQ(j.CheckUnitario->text(), QStringLiteral("R$ Unitário"));
    EXPECT_EQ(j.CheckTotalGeral->text(), QStringLiteral("R$ Total Geral"));
    EXPECT_EQ(j.BitBtn2->text(), QStringLiteral("&Imprimir"));

    QStringList acoes;
    for (const QPushButton* b : j.BotoesAcoes) {
        acoes << b->text();
        EXPECT_EQ(b->size(), QSize(200, 34));
    }
    EXPECT_EQ(acoes, (QStringList{"Abrir Mesas", "Vender Item", "Tranferir Item", "Atualiza Mesas",
                                  "Encerrar"}));
    // The action buttons must stand left to right in the order of the list above.
    for (int i = 1; i < j.BotoesAcoes.size(); ++i) {
        EXPECT_GT(j.BotoesAcoes[i]->x(), j.BotoesAcoes[i - 1]->x()) << "left to right";
    }

    QStringList menu;
    for (const QAction* a : j.PopupMenu1->actions()) {
        // Each menu entry is its text plus its shortcut, e.g. "Imprime F4".
        menu << a->text() + " " + a->shortcut().toString();
    }
    EXPECT_EQ(menu, (QStringList{"Cancelar Item da Mesa F7", "Seleciona Item F1",
                                 "Adiciona Item F2", "Seleciona Todos F3", "Imprime F4",
                                 "Histórico da Mesa F8", "Relatório de Cancelamentos F11"}));
}

TEST_F(FrmMovMesas, AoSerCriadoLeAImpressoraDoCupomIni) {
    // Each case rewrites cupom.ini in the fixture's folder and builds a new board; a missing file
    // or a missing NOME key leaves " ".
    struct Caso {
        const char* nome;
        QList<std::pair<QString, QString>> chaves; // section, key=value
        QString impressora;
    };
    const QList<Caso> casos{
        {"no file", {}, " "},
        {"name given", {{"IMPRESSORA", "NOME=EPSON TM-T20"}}, "EPSON TM-T20"},
        {"other key only", {{"IMPRESSORA", "PORTA=9100"}}, " "},
        {"file changed", {{"impressora", "nome=BALCAO"}}, "BALCAO"},
    };
    const QString arquivo = pasta.filePath("cupom.ini");
    for (const Caso& c : casos) {
        QFile::remove(arquivo);
        // Each pair is a section and a "key=value" line, split at the first '='; section('=', 1)
        // keeps any further '=' in the value.
        for (const auto& [secao, linha] : c.chaves) {
            ArquivoIni(arquivo).escreveTexto(secao, linha.section('=', 0, 0),
                                             linha.section('=', 1));
        }
        // Set beforehand so that a board leaving the value alone would fail the check.
        gImpressoraCupom = "antes";
        // Creating the window, without showing it, is enough for it to read the file.
        TFrmMovMesas criada;
        EXPECT_EQ(gImpressoraCupom, c.impressora) << c.nome;
    }
}

TEST_F(FrmMovMesas, SemContaAbertaTodosFechadaEmVerde) {
    // A registered table with no account, and an account with status 3; neither gets a button, so
    // all 42 read FECHADA in green.
    mesa("1");
    conta(mesa("2"), "2", 3);
    abre();
    EXPECT_EQ(captions(), QStringList(42, "FECHADA"));
    for (const QPushButton* b : janela->Mesas) {
        EXPECT_EQ(cor(b), kVerde) << b->objectName().toStdString();
    }
    EXPECT_EQ(painel(0), QStringLiteral("Nenhuma mesa aberta no momento."));
    EXPECT_EQ(painel(1), QString());
    EXPECT_TRUE(produtosNaGrade().isEmpty());
    // The items dataset is open even though it is empty.
    EXPECT_TRUE(trevalo.CdsMesasItens.ativo());
    for (const QCheckBox* c :
         {janela->CheckSubtotal, janela->CheckUnitario, janela->CheckTotalGeral}) {
        EXPECT_TRUE(c->isChecked());
    }
}

// A fresh board has no table selected, and every part of it says so: the status bar, the empty
// grid, no marked button and the bill's keys; the first press selects.
TEST_F(FrmMovMesas, AoAbrirNenhumaMesaFicaSelecionadaAteUmBotao) {
    const int a = mesaAberta("12");
    item(a, 10, "N", 501);
    item(a, 10, "N", 502);
    const int b = mesaAberta("VARANDA");
    item(b, 10, "N", 503);
    abre();
    QStringList esperadas{"12", "VARANDA"};
    // The board's remaining buttons, up to 42, read FECHADA.
    while (esperadas.size() < 42) {
        esperadas << "FECHADA";
    }
    EXPECT_EQ(captions(), esperadas);
    EXPECT_EQ(cor(botao(1)), kVermelho);
    EXPECT_EQ(cor(botao(2)), kVermelho);
    EXPECT_EQ(cor(botao(3)), kVerde);
    EXPECT_EQ(painel(0), kNenhumaSelecionada);
    EXPECT_EQ(painel(1), QString());
    EXPECT_TRUE(produtosNaGrade().isEmpty());
    EXPECT_EQ(marcados(), QStringList());
    EXPECT_EQ(janela->sIDMesa, 0);
    EXPECT_TRUE(gMesaSelecionada.isEmpty());
    // Each key shows the same message on its own, since the dialogs are cleared before each one.
    for (const Qt::Key tecla : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3}) {
        roteiro.limpa();
        QTest::keyClick(janela.get(), tecla);
        EXPECT_EQ(roteiro.textos(), QStringList{QStringLiteral("Nenhuma mesa selecionada. Clique "
                                                               "no botão da mesa antes de montar "
                                                               "a conta.")});
    }
    EXPECT_TRUE(janela->Memo1->toPlainText().isEmpty());

    // Pressing button 2 selects VARANDA, shows its product 503 and marks only that button;
    // pressing button 1 then moves the mark.
    clica(botao(2));
    EXPECT_EQ(painel(0), kSelecionada + "VARANDA");
    EXPECT_EQ(produtosNaGrade(), QStringList{"503"});
    EXPECT_EQ(marcados(), QStringList{"VARANDA"});
    clica(botao(1));
    EXPECT_EQ(marcados(), QStringList{"12"});
}

TEST_F(FrmMovMesas, QuarentaEDuasOuMaisContasOcupamTodosOsBotoes) {
    QList<int> contas;
    QStringList numeros;
    // The second round keeps the 42 accounts of the first and adds one; the k-th account gets one
    // item of 2.5 * k, e.g. M3 gets 7.5, while 1 is stored as its value.
    for (const int abertas : {42, 43}) {
        SCOPED_TRACE(abertas);
        while (numeros.size() < abertas) {
            numeros << QStringLiteral("M%1").arg(numeros.size() + 1);
            contas << mesaAberta(numeros.last(), 1);
            item(contas.last(), 2.5 * numeros.size());
        }
        abre();
        // Only the first 42 accounts get buttons.
        EXPECT_EQ(captions(), numeros.mid(0, 42));
        for (const QPushButton* b : janela->Mesas) {
            EXPECT_EQ(cor(b), kVermelho);
        }
        clicaAcao("Atualiza Mesas");
        EXPECT_EQ(captions(), numeros.mid(0, 42));
        // Every account's total is recomputed, the 43rd's included.
        for (int i = 0; i < abertas; ++i) {
            EXPECT_DOUBLE_EQ(valorNoBanco(contas[i]), 2.5 * (i + 1)) << i;
        }
        // Every value goes back to 1, so the next round's refresh again has totals to write.
        ExecutaComando("update mesas_abertas set valor = 1");
    }
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

TEST_F(FrmMovMesas, BotaoSelecionaAContaDoSeuNumeroEEsvaziaOCupom) {
    const int a = mesaAberta("1");
    item(a, 10, "N", 501);
    const int b = mesaAberta("2");
    item(b, 10, "N", 502);
    item(b, 10, "S", 503);
    abre();
    janela->Memo1->setPlainText("CUPOM");
    clica(botao(2));
    EXPECT_EQ(contaAtual(), b);
    EXPECT_EQ(janela->sIDMesa, b);
    EXPECT_EQ(gMesaSelecionada, QStringLiteral("2"));
    EXPECT_EQ(painel(0), kSelecionada + "2");
    EXPECT_EQ(painel(1), QString::number(b));
    EXPECT_EQ(produtosNaGrade(), (QStringList{"502", "503"}));
    EXPECT_TRUE(janela->Memo1->toPlainText().isEmpty());
    // Cancelled items are drawn in red.
    const QAbstractItemModel* m = janela->DBGrid2->model();
    // Row 0, a live item, has no colour of its own; row 1, cancelled, is red in all three columns.
    EXPECT_FALSE(m->index(0, 1).data(Qt::ForegroundRole).isValid());
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(m->index(1, c).data(Qt::ForegroundRole).value<QColor>(), kVermelho);
    }

    // Filling the board again keeps the selected account current, with its items and number.
    trevalo.Dados_MesasAbertas();
    janela->PreencheMesas();
    EXPECT_EQ(contaAtual(), b);
    EXPECT_EQ(produtosNaGrade(), (QStringList{"502", "503"}));
    EXPECT_EQ(painel(0), kSelecionada + "2");
    EXPECT_EQ(painel(1), QString::number(b));
    EXPECT_EQ(janela->sIDMesa, b);
    EXPECT_EQ(gMesaSelecionada, QStringLiteral("2"));

    // Once it has left the board, no table is selected and no table's items are shown.
    ExecutaComando("update mesas_abertas set status = 3 where id = :pID", {{"pID", b}});
    trevalo.Dados_MesasAbertas();
    janela->PreencheMesas();
    EXPECT_TRUE(produtosNaGrade().isEmpty());
    EXPECT_EQ(marcados(), QStringList());
    EXPECT_EQ(painel(0), kNenhumaSelecionada);
    EXPECT_EQ(painel(1), QString());
    EXPECT_EQ(janela->sIDMesa, 0);
    EXPECT_TRUE(gMesaSelecionada.isEmpty());
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

TEST_F(FrmMovMesas, BotaoFechadaOuNumeroQueNaoEstaMaisAbertoAvisaEMantemASelecao) {
    struct Caso {
        const char* nome;
        QString botao;
        std::function<void(fb::Conexao&, int)> outraEstacao; // given the pressed account
        QString aviso;
    };
    // Each case closes every account, opens 1 and 2 anew and presses 1; the other connection then
    // changes account 2, and pressing its button must warn.
    const QList<Caso> casos{
        {"FECHADA", "FECHADA", [](fb::Conexao&, int) {}, kAvisoFechada},
        {"closed by another workstation", "2",
         [](fb::Conexao& outra, int id) {
             naOutraEstacao(outra, "update mesas_abertas set status = 3 where id = :pID",
                            {{"pID", id}});
         },
         kAvisoNaoEncontrada},
        {"closed and opened again after the board read", "2",
         [](fb::Conexao& outra, int id) {
             naOutraEstacao(outra, "update mesas_abertas set status = 3 where id = :pID",
                            {{"pID", id}});
             naOutraEstacao(outra,
                            "insert into mesas_abertas (id, id_mesa, numero_mesa, status) "
                            "select gen_id(mesas_abertas_id, 1), id_mesa, numero_mesa, 0 "
                            "from mesas_abertas where id = :pID",
                            {{"pID", id}});
         },
         kAvisoNaoEncontrada},
    };
    const auto outra = banco.outraConexao();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Closes the previous case's accounts so only 1 and 2 are open.
        ExecutaComando("update mesas_abertas set status = 3");
        const int a = mesaAberta("1");
        item(a, 10, "N", 501);
        const int b = mesaAberta("2");
        item(b, 10, "N", 502);
        abre();
        clica(botao(QStringLiteral("1")));
        c.outraEstacao(*outra, b);
        roteiro.limpa();
        janela->Memo1->setPlainText("CUPOM");

        clica(botao(c.botao));
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Aviso);
        EXPECT_EQ(roteiro.mostrados()[0].texto, c.aviso);
        // The selection stays on account 1 with its items and status bar, but the pane is emptied
        // even though the press failed.
        EXPECT_EQ(contaAtual(), a);
        EXPECT_EQ(produtosNaGrade(), QStringList{"501"});
        EXPECT_EQ(painel(0), kSelecionada + "1");
        EXPECT_EQ(painel(1), QString::number(a));
        EXPECT_EQ(gMesaSelecionada, QStringLiteral("1"));
        EXPECT_EQ(janela->sIDMesa, a);
        EXPECT_TRUE(janela->Memo1->toPlainText().isEmpty());
    }
}

TEST_F(FrmMovMesas, MesmoNumeroEmDuasContasLevaSempreAPrimeira) {
    // Two open accounts with the same number 12; pressing either button selects the first.
    const int primeira = mesaAberta("12");
    item(primeira, 10, "N", 501);
    const int segunda = mesaAberta("12");
    item(segunda, 10, "N", 502);
    abre();
    EXPECT_EQ(captions().mid(0, 3), (QStringList{"12", "12", "FECHADA"}));
    for (const int n : {2, 1}) {
        clica(botao(n));
        EXPECT_EQ(janela->sIDMesa, primeira) << n;
        EXPECT_EQ(contaAtual(), primeira) << n;
        EXPECT_EQ(produtosNaGrade(), QStringList{"501"}) << n;
    }
}

TEST_F(FrmMovMesas, NumeroMudadoNoCadastroNaoMudaOBotaoDaContaAberta) {
    const int registrada = mesa("5");
    const int idConta = conta(registrada, "5");
    item(idConta, 10);
    // The registered number changes to 50 after the account was opened; the button keeps the
    // account's own "5", and pressing it selects the account with no dialog.
    ExecutaComando("update mesas set numero_mesa = '50' where id = :pID", {{"pID", registrada}});
    abre();
    EXPECT_EQ(botao(1)->text(), QStringLiteral("5"));
    clica(botao(1));
    EXPECT_EQ(janela->sIDMesa, idConta);
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

TEST_F(FrmMovMesas, AtualizaMesasGravaTotaisFechaContaSemItensERestauraASelecao) {
    // velha holds 3 with items 10 live and 4 cancelled, so 10; vazia has no item, so status 2 with
    // its 8 kept; cancelada has only cancelled items, so 0 and still open; recebe holds 1 with one
    // live item of 1.
    const int velha = mesaAberta("1", 3);
    item(velha, 10, "N", 501);
    item(velha, 4, "S", 502);
    const int vazia = mesaAberta("2", 8);
    const int cancelada = mesaAberta("3", 6);
    item(cancelada, 6, "S", 503);
    item(cancelada, 2, "S", 504);
    const int recebe = mesaAberta("4", 1);
    item(recebe, 1, "N", 505);
    abre();
    clica(botao(3));
    // Another workstation sells to table 4 after this board read it.
    const auto outra = banco.outraConexao();
    // The other connection adds 9 to table 4, so the refresh must write 1 + 9 = 10 for it.
    naOutraEstacao(*outra,
                   "insert into mesas_itens (id, id_mesa, id_produto, preco_total, cancelado) "
                   "values (gen_id(mesas_itens_id, 1), :pConta, 506, 9, 'N')",
                   {{"pConta", recebe}});
    // Changed so the check below shows the refresh checks the unit price again and empties the
    // pane.
    janela->CheckUnitario->setChecked(false);
    janela->Memo1->setPlainText("CUPOM");

    clicaAcao("Atualiza Mesas");
    EXPECT_DOUBLE_EQ(valorNoBanco(velha), 10);
    EXPECT_EQ(statusNoBanco(vazia), 2);
    EXPECT_DOUBLE_EQ(valorNoBanco(vazia), 8);
    EXPECT_EQ(statusNoBanco(cancelada), 0);
    EXPECT_DOUBLE_EQ(valorNoBanco(cancelada), 0);
    EXPECT_DOUBLE_EQ(valorNoBanco(recebe), 10);
    EXPECT_EQ(statusNoBanco(recebe), 0);
    EXPECT_EQ(captions().mid(0, 5), (QStringList{"1", "2", "3", "4", "FECHADA"}))
        << "the closed account keeps its button until the next read";
    EXPECT_EQ(contaAtual(), cancelada);
    EXPECT_EQ(produtosNaGrade(), (QStringList{"503", "504"}));
    EXPECT_EQ(painel(0), kSelecionada + "3");
    EXPECT_EQ(painel(1), QString::number(cancelada));
    EXPECT_TRUE(janela->CheckUnitario->isChecked());
    EXPECT_TRUE(janela->Memo1->toPlainText().isEmpty());

    // A second refresh reads again, so account 2, closed by the first, loses its button and the
    // rest move up; the selection stays on 3.
    clicaAcao("Atualiza Mesas");
    EXPECT_EQ(captions().mid(0, 4), (QStringList{"1", "3", "4", "FECHADA"}));
    EXPECT_EQ(contaAtual(), cancelada);
    EXPECT_EQ(janela->sIDMesa, cancelada);
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

TEST_F(FrmMovMesas, AtualizaMesasSemMesaRegistradaSoEsvaziaOsItens) {
    // Status 0 and a stored value of 3; the refresh only empties the grid and leaves the value at
    // 3 rather than the item's 10.
    const int idConta = conta(1, "1", 0, 3); // an account whose table is not registered
    item(idConta, 10, "N", 501);
    abre();
    clica(botao(1));
    ASSERT_EQ(produtosNaGrade(), QStringList{"501"});
    clicaAcao("Atualiza Mesas");
    EXPECT_TRUE(produtosNaGrade().isEmpty());
    EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 3);
}

// Another workstation holds one account: the refresh writes the others at once and says
// nothing; that workstation stores the held account's total itself.
TEST_F(FrmMovMesas, AtualizaMesasDeixaAContaPresaEGravaAsOutras) {
    const int presa = mesaAberta("1", 0);
    item(presa, 12);
    const int outraConta = mesaAberta("2", 0);
    item(outraConta, 5, "N", 502);
    abre();
    clica(botao(2));
    const auto outra = banco.outraConexao();
    // The other connection's pending update locks account presa's row until the rollback below.
    fb::Transacao pendente(*outra);
    fb::Comando trava(pendente, "update mesas_abertas set cer_conferencia = 1 where id = :pID");
    trava.define("pID", presa);
    trava.executa();

    // The refresh shows no message, writes 5 for outraConta at once, and the current row of the
    // dataset holds 5 too.
    clicaAcao("Atualiza Mesas");
    EXPECT_TRUE(roteiro.textos().isEmpty());
    EXPECT_DOUBLE_EQ(valorNoBanco(outraConta), 5);
    EXPECT_DOUBLE_EQ(trevalo.CdsMesasAbertas.valor("VALOR").toDouble(), 5);
    pendente.rollback();
    // After the rollback presa still holds 0: this refresh never wrote its 12.
    EXPECT_DOUBLE_EQ(valorNoBanco(presa), 0);
    EXPECT_EQ(captions().mid(0, 3), (QStringList{"1", "2", "FECHADA"}));
    EXPECT_EQ(contaAtual(), outraConta);
    EXPECT_EQ(produtosNaGrade(), QStringList{"502"});
}

// The refresh over many accounts, each in one of the states a night leaves them in, with IDs
// from 1 to the largest the column holds: every account ends as its state asks, the board shows
// what the database holds, and the statements sent do not grow with the accounts.
TEST_F(FrmMovMesas, AtualizaMesasComMuitasContasGravaCadaUmaComoPedeESemMaisComandos) {
    struct Caso {
        const char* nome;
        double valorGravado;
        QList<std::pair<double, const char*>> itens;
        int statusAntes;
        double valor; // what the database holds after the refresh
        int status;
    };
    // The six cases are cycled over the accounts: account i takes case i % 6.
    const QList<Caso> casos{
        {"stale total", 5, {{10, "N"}, {2.5, "N"}}, 0, 12.5, 0},
        {"already right", 4, {{4, "N"}}, 0, 4, 0},
        {"cancelled rows", 30, {{10, "S"}, {20, "N"}}, 0, 20, 0},
        {"all cancelled", 30, {{10, "S"}}, 0, 0, 0},
        {"no row at all", 7, {}, 0, 7, 2},
        {"closed by a sale", 9, {{1, "N"}}, 3, 9, 3},
    };
    // With few accounts and with more than one piece of the list the refresh sends.
    for (const int n : {8, 1501}) {
        SCOPED_TRACE(n);
        // Removed items first, then accounts, then tables, so every round starts from an empty
        // database.
        ExecutaComando("delete from mesas_itens");
        ExecutaComando("delete from mesas_abertas");
        ExecutaComando("delete from mesas");
        QList<int> ids;
        {
            // A single transaction inserts everything; each account's ID equals its table's, and
            // its number is that ID as text.
            fb::Transacao t(banco.conexao());
            fb::Comando mesa(t, "insert into mesas (id, numero_mesa, descricao) "
                                "values (:pID, :pNumero, 'SALAO')");
            fb::Comando conta(t, "insert into mesas_abertas (id, id_mesa, numero_mesa, status, "
                                 "valor, data, hora) values (:pID, :pID, :pNumero, :pStatus, "
                                 ":pValor, '2024-03-01', '1899-12-30 20:15:00')");
            fb::Comando item(t, "insert into mesas_itens (id, id_mesa, id_produto, preco_total, "
                                "cancelado) values (gen_id(mesas_itens_id, 1), :pConta, 1, "
                                ":pTotal, :pCancelado)");
            for (int i = 0; i < n; ++i) {
                const Caso& c = casos[i % casos.size()];
                // IDs go 1, 8, 15, and so on in steps of 7, while the last one is
                // std::numeric_limits<int>::max(); with n = 8 the seventh and eighth accounts take
                // cases 0 and 1 again.
                const int id = i == n - 1 ? std::numeric_limits<int>::max() : 1 + i * 7;
                ids << id;
                for (fb::Comando* cmd : {&mesa, &conta}) {
                    cmd->define("pID", id);
                    cmd->define("pNumero", QString::number(id));
                }
                conta.define("pStatus", c.statusAntes);
                conta.define("pValor", c.valorGravado);
                mesa.executa();
                conta.executa();
                for (const auto& [total, cancelado] : c.itens) {
                    item.define("pConta", id);
                    item.define("pTotal", total);
                    item.define("pCancelado", QString::fromLatin1(cancelado));
                    item.executa();
                }
            }
            t.commit();
        }
        abre();
        // The first button whose account stays open after the refresh: the buttons come in the
        // order the database gives the accounts.
        QHash<int, int> statusDepois;
        for (int i = 0; i < n; ++i) {
            statusDepois.insert(ids[i], casos[i % casos.size()].status);
        }
        const QStringList mostradas = captions();
        // A caption without a case, such as FECHADA, maps to -1 and is skipped; the bound stops
        // the search at the last button at most.
        int numero = 1;
        while (numero < mostradas.size() &&
               statusDepois.value(mostradas[numero - 1].toInt(), -1) != 0) {
            ++numero;
        }
        clica(botao(numero));
        const int selecionada = janela->sIDMesa;
        ASSERT_NE(selecionada, 0);

        // Statements are counted around the refresh: at most 5 are executed whatever n is, and
        // none is prepared more often than statements are executed.
        const fb::Idas antes = fb::ContadorIdas().leitura();
        clicaAcao("Atualiza Mesas");
        const fb::Idas depois = fb::ContadorIdas().leitura();
        EXPECT_LE(depois.execucoes - antes.execucoes, 5u);
        EXPECT_LE(depois.preparos - antes.preparos, depois.execucoes - antes.execucoes);

        // Every account's VALOR and STATUS as the database holds them, by ID.
        QHash<int, std::pair<double, int>> noBanco;
        {
            fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Leitura);
            fb::Comando c(t, "select id, valor, status from mesas_abertas");
            c.executa();
            while (c.proxima()) {
                noBanco.insert(c.valor(0).toInt(), {c.valor(1).toDouble(), c.valor(2).toInt()});
            }
        }
        // The accounts open before the refresh, including those it closes, are exactly those the
        // dataset must hold.
        QSet<int> abertasAntes;
        for (int i = 0; i < n; ++i) {
            const Caso& c = casos[i % casos.size()];
            EXPECT_EQ(noBanco.value(ids[i]), std::pair(c.valor, c.status))
                << c.nome << " " << ids[i];
            if (c.statusAntes == 0) {
                abertasAntes << ids[i];
            }
        }
        // The view holds every account it read, closed ones too, as the database holds them, in
        // the order the database gave them (rows written after deletes need not come in the
        // order they were inserted); the buttons follow that order.
        dataset::ClientDataSet& contas = trevalo.CdsMesasAbertas;
        QSet<int> naVisao;
        QStringList esperados;
        for (qsizetype r = 0; r < contas.quantidade(); ++r) {
            const int id = contas.valor(r, contas.indiceCampo("ID")).toInt();
            naVisao << id;
            // Only the first kBotoes accounts become captions; the rest of the buttons read
            // FECHADA.
            if (esperados.size() < TQuadroMesas::kBotoes) {
                esperados << QString::number(id);
            }
            EXPECT_EQ(std::pair(contas.valor(r, contas.indiceCampo("VALOR")).toDouble(),
                                contas.valor(r, contas.indiceCampo("STATUS")).toInt()),
                      noBanco.value(id))
                << id;
        }
        EXPECT_EQ(contas.quantidade(), abertasAntes.size());
        EXPECT_EQ(naVisao, abertasAntes);
        // The refresh leaves no pending change in the dataset.
        EXPECT_FALSE(contas.temAlteracoes());
        while (esperados.size() < TQuadroMesas::kBotoes) {
            esperados << "FECHADA";
        }
        EXPECT_EQ(captions(), esperados);
        EXPECT_EQ(janela->sIDMesa, selecionada);
        EXPECT_EQ(contaAtual(), selecionada);
        EXPECT_EQ(trevalo.CdsMesasItens.inteiro("ID_MESA"), selecionada);
        EXPECT_EQ(painel(0), kSelecionada + QString::number(selecionada));
        EXPECT_EQ(painel(1), QString::number(selecionada));
        // Reset so the next round opens a new window over the rebuilt database.
        janela.reset();
    }
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

TEST_F(FrmMovMesas, EncerrarFechaOQuadro) {
    abre();
    // The Encerrar button hides the board.
    clicaAcao("Encerrar");
    EXPECT_FALSE(janela->isVisible());
}

} // namespace
