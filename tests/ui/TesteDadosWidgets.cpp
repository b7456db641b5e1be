/*
 * Drives each data-bound widget kind over a two-row in-memory dataset and a three-row lookup list,
 * with real focus, key and mouse events. The fixture binds every widget to one FonteDados, so
 * moving the cursor, swapping the dataset or defining a field shows up in all of them. Edits reach
 * the dataset only when focus leaves, Enter is pressed or gravaEdicoes is called. Dialogs are
 * recorded by RoteiroDialogos, so tests can check that none was shown or read its text.
 * Focus-based steps need the window active, which SetUp asserts.
 */
#include "tests/ui/uRoteiroDialogos.h"
#include "ui/dados/uDbCheckBox.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/dados/uDbMemo.h"
#include "ui/dados/uDbNavegador.h"
#include "ui/dados/uDbRadioGroup.h"
#include "ui/dados/uFonteDados.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using dataset::ClientDataSet;
using dataset::TipoCampo;
using Estado = dataset::ClientDataSet::Estado;

namespace {

// A window with one widget of each kind over an in-memory table of two rows, and a list of
// groups for the drop-down.
class Widgets : public ::testing::Test {
protected:
    // The datasets are filled and put on their first row before the sources get them, and the
    // widgets are bound last, so each widget starts showing row 0.
    void SetUp() override {
        grupos.criaDataSet();
        for (const auto& [id, nome] : {std::pair{10, "BEBIDAS"}, {20, "PRATOS"}, {30, "DOCES"}}) {
            grupos.acrescenta();
            grupos.define("ID", id);
            grupos.define("DESCRICAO", nome);
            grupos.posta();
        }
        // The list is left on row 0. Later tests check that showing a key does not move it, while
        // picking a row in the combo does.
        grupos.primeiro();
        fonteGrupos.defineDataSet(&grupos);

        ds.criaDataSet();
        // Row 0 has TIPO "B", which is index 1 of M/B/E, and GRUPO 20, which shows as PRATOS.
        acrescenta(ds, "MESA", 1234.5, "S", "B", "primeira\nlinhas", 20);
        // Row 1 has TIPO "X", which matches no radio item, and a null GRUPO (an empty QVariant),
        // so neither widget has a selection there.
        acrescenta(ds, "BALCAO", 7, "N", "X", "", QVariant());
        ds.primeiro();
        fonte.defineDataSet(&ds);

        nome->defineCampo(&fonte, "NOME");
        preco->defineCampo(&fonte, "PRECO");
        ativo->defineCampo(&fonte, "ATIVO");
        // "S" reads as checked and "N" as unchecked. These are also the letters a click writes
        // back.
        ativo->defineLetras("S", "N");
        // Labels and stored values pair by position, so the selected index is the position of the
        // field's value in the second list.
        tipo->defineItens({"Mesa", "Balcão", "Entrega"}, {"M", "B", "E"});
        tipo->defineCampo(&fonte, "TIPO");
        obs->defineCampo(&fonte, "OBS");
        grupo->defineLista(&fonteGrupos, "ID", {"DESCRICAO"});
        // The combo stores ID in GRUPO and shows DESCRICAO. It searches fonteGrupos by key to find
        // the text.
        grupo->defineCampo(&fonte, "GRUPO");

        auto* layout = new QVBoxLayout(&janela);
        for (QWidget* w :
             std::initializer_list<QWidget*>{nome, preco, ativo, tipo, obs, grupo, outro}) {
            layout->addWidget(w);
        }
        janela.show();
        // Focus and keyboard events need an active window. The assertion stops the test if the
        // window never activates.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }

    // Appends and posts one row. A default QVariant for grupo leaves GRUPO null.
    static void acrescenta(ClientDataSet& d, const char* nome, double preco, const char* ativo,
                           const char* tipo, const char* obs, const QVariant& grupo) {
        d.acrescenta();
        d.define("NOME", nome);
        d.define("PRECO", preco);
        d.define("ATIVO", ativo);
        d.define("TIPO", tipo);
        d.define("OBS", obs);
        d.define("GRUPO", grupo);
        d.posta();
    }

    // Gives the edit the focus and replaces its text as the user would.
    void digita(QWidget* edit, const QString& texto) {
        edit->setFocus();
        // Ctrl+A selects the whole text, so the typed text replaces the old value instead of
        // adding to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, texto);
    }
    void saiDoCampo() { outro->setFocus(); }
    // A click on the box or the round of a check box or radio button.
    static void clicaMarca(QWidget* botao) {
        QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(8, botao->height() / 2));
    }

    RoteiroDialogos roteiro;
    ClientDataSet grupos{{{.nome = "ID", .tipo = TipoCampo::Inteiro}, {.nome = "DESCRICAO"}}};
    FonteDados fonteGrupos;
    // PRECO shows grouped and edits ungrouped. In the tests 1234.5 shows as "1.234,50" and edits
    // as "1234,50".
    ClientDataSet ds{{{.nome = "NOME", .tamanho = 10},
                      {.nome = "PRECO",
                       .tipo = TipoCampo::Real,
                       .formatoExibicao = "###,##0.00",
                       .formatoEdicao = "###,##0.00"},
                      {.nome = "ATIVO", .tamanho = 1},
                      {.nome = "TIPO", .tamanho = 1},
                      {.nome = "OBS", .tipo = TipoCampo::Memo},
                      {.nome = "GRUPO", .tipo = TipoCampo::Inteiro}}};
    FonteDados fonte;
    QWidget janela;
    DbEdit* nome = new DbEdit(&janela);
    DbEdit* preco = new DbEdit(&janela);
    DbCheckBox* ativo = new DbCheckBox(QStringLiteral("Ativo"), &janela);
    DbRadioGroup* tipo = new DbRadioGroup(QStringLiteral("Tipo"), &janela);
    DbMemo* obs = new DbMemo(&janela);
    DbLookupCombo* grupo = new DbLookupCombo(&janela);
    QLineEdit* outro = new QLineEdit(&janela);
};

TEST_F(Widgets, MostramORegistroAtualEAcompanhamOCursor) {
    EXPECT_EQ(nome->text(), QStringLiteral("MESA"));
    // 1234.5 through "###,##0.00" gives "1.234,50": a dot groups the thousands and a comma marks
    // the decimals.
    EXPECT_EQ(preco->text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(ativo->isChecked());
    EXPECT_EQ(tipo->itemSelecionado(), 1);
    EXPECT_EQ(obs->toPlainText(), QStringLiteral("primeira\nlinhas"));
    EXPECT_EQ(grupo->currentText(), QStringLiteral("PRATOS"));

    ds.proximo();
    EXPECT_EQ(nome->text(), QStringLiteral("BALCAO"));
    EXPECT_EQ(preco->text(), QStringLiteral("7,00"));
    EXPECT_FALSE(ativo->isChecked());
    EXPECT_EQ(tipo->itemSelecionado(), -1) << "no item stands for X";
    EXPECT_EQ(obs->toPlainText(), QString());
    EXPECT_EQ(grupo->currentIndex(), -1);
    EXPECT_EQ(grupos.registroAtual(), 0) << "showing a key does not move the list";

    // Another dataset in the same source: every widget follows.
    ClientDataSet outraTabela{ds.campos()};
    outraTabela.criaDataSet();
    acrescenta(outraTabela, "VARANDA", 1, "S", "E", "fundos", 30);
    fonte.defineDataSet(&outraTabela);
    EXPECT_EQ(nome->text(), QStringLiteral("VARANDA"));
    EXPECT_EQ(tipo->itemSelecionado(), 2);
    EXPECT_EQ(grupo->currentText(), QStringLiteral("DOCES"));
    // With no dataset, the widgets clear instead of keeping the last row.
    fonte.defineDataSet(nullptr);
    EXPECT_EQ(nome->text(), QString());
}

TEST_F(Widgets, DbEditEditaNoFormatoDeEdicaoEGravaAoSair) {
    preco->setFocus();
    // Focus alone switches to the editing format. Typing comes later.
    EXPECT_EQ(preco->text(), QStringLiteral("1234,50")) << "no thousands dots while editing";
    digita(preco, QStringLiteral("99,9"));
    EXPECT_EQ(ds.estado(), Estado::Edicao) << "typing puts the dataset in edit";
    // The dataset enters edit on the first key, but the value stays 1234.5 until focus leaves.
    EXPECT_EQ(ds.valor("PRECO"), QVariant(1234.5)) << "written only when the edit is left";
    saiDoCampo();
    EXPECT_EQ(ds.valor("PRECO"), QVariant(99.9));
    EXPECT_EQ(preco->text(), QStringLiteral("99,90"));

    // Enter writes as well.
    digita(nome, QStringLiteral("SALAO"));
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_EQ(ds.valor("NOME"), QVariant(QStringLiteral("SALAO")));
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
}

TEST_F(Widgets, DbEditRecusaTextoInvalidoEFicaComOFoco) {
    digita(preco, QStringLiteral("doze"));
    saiDoCampo();
    // Leaving with text that is not a number shows one error box, keeps the focus in the edit and
    // keeps the typed text. The dataset value does not change.
    EXPECT_EQ(roteiro.textos(), QStringList{"'doze' is not a valid floating point value"});
    EXPECT_EQ(QApplication::focusWidget(), preco);
    EXPECT_EQ(preco->text(), QStringLiteral("doze"));
    EXPECT_EQ(ds.valor("PRECO"), QVariant(1234.5));

    // Cancelling the record drops what was typed.
    ds.cancela();
    // Cancelling reloads the field, so the edit shows the posted value again in the editing format
    // because it still has the focus.
    EXPECT_EQ(preco->text(), QStringLiteral("1234,50"));
}

TEST_F(Widgets, DbEditMaiusculasEDigitacaoPendenteSobreviveAOutroCampo) {
    nome->defineMaiusculas(true);
    digita(nome, QStringLiteral("bar"));
    // The case change happens while typing, not when the edit writes.
    EXPECT_EQ(nome->text(), QStringLiteral("BAR"));
    // The window changes another field while the user is still in this one.
    ds.define("PRECO", 5.0);
    // Defining another field redraws that field's widget but must not overwrite the unwritten text
    // in the focused edit.
    EXPECT_EQ(nome->text(), QStringLiteral("BAR"));
    EXPECT_EQ(preco->text(), QStringLiteral("5,00"));
    // gravaEdicoes writes the pending text of the focused edit and returns true when it succeeds.
    EXPECT_TRUE(fonte.gravaEdicoes());
    EXPECT_EQ(ds.valor("NOME"), QVariant(QStringLiteral("BAR")));
}

TEST_F(Widgets, CheckBoxGravaAsLetrasDoCampo) {
    // Each letter pair runs inside its own edit, which is cancelled at the end, so the next pair
    // starts from the posted row.
    for (const auto& [marcado, desmarcado] : {std::pair{"T", "F"}, {"S", "N"}}) {
        SCOPED_TRACE(marcado);
        ativo->defineLetras(marcado, desmarcado);
        ds.edita();
        ds.define("ATIVO", marcado);
        EXPECT_TRUE(ativo->isChecked());
        clicaMarca(ativo);
        EXPECT_EQ(ds.valor("ATIVO"), QVariant(QString::fromUtf8(desmarcado)));
        clicaMarca(ativo);
        EXPECT_EQ(ds.valor("ATIVO"), QVariant(QString::fromUtf8(marcado)));
        ds.define("ATIVO", QVariant());
        EXPECT_FALSE(ativo->isChecked()) << "null reads unchecked";
        ds.cancela();
    }
}

TEST_F(Widgets, RadioGroupGravaOValorDoItem) {
    const auto itens = tipo->findChildren<QRadioButton*>();
    ASSERT_EQ(itens.size(), 3);
    // Button 2 is "Entrega", whose value is "E". The click alone also puts the dataset in edit.
    clicaMarca(itens[2]);
    EXPECT_EQ(ds.estado(), Estado::Edicao);
    EXPECT_EQ(ds.valor("TIPO"), QVariant(QStringLiteral("E")));
    ds.cancela();
    // Cancel restores "B", which is index 1.
    EXPECT_EQ(tipo->itemSelecionado(), 1);
}

TEST_F(Widgets, LookupGravaAChaveEMoveALista) {
    grupo->setFocus();
    // Down moves from PRATOS (index 1) to DOCES (index 2). This writes the key 30 and also moves
    // grupos to row 2.
    QTest::keyClick(grupo, Qt::Key_Down);
    EXPECT_EQ(grupo->currentText(), QStringLiteral("DOCES"));
    EXPECT_EQ(ds.valor("GRUPO"), QVariant(30));
    EXPECT_EQ(grupos.registroAtual(), 2) << "the row picked becomes the list's current";

    // A key set by the window shows its row; the list stays where the user left it.
    ds.define("GRUPO", 10);
    EXPECT_EQ(grupo->currentText(), QStringLiteral("BEBIDAS"));
    EXPECT_EQ(grupos.registroAtual(), 2);

    grupo->defineLarguraLista(300);
    EXPECT_EQ(grupo->view()->minimumWidth(), 300);
}

TEST_F(Widgets, MemoGravaAoSair) {
    obs->setFocus();
    // selectAll makes the typed text replace the old notes.
    obs->selectAll();
    QTest::keyClicks(obs, QStringLiteral("sem sal"));
    EXPECT_EQ(ds.estado(), Estado::Edicao);
    saiDoCampo();
    EXPECT_EQ(ds.valor("OBS"), QVariant(QStringLiteral("sem sal")));
}

TEST_F(Widgets, SomenteLeituraOuDataSetFechadoNaoMudamNada) {
    preco->defineSomenteLeitura(true);
    // A read-only edit ignores the keys, so the dataset stays in navigation and the text stays as
    // it was.
    digita(preco, QStringLiteral("1"));
    EXPECT_EQ(ds.estado(), Estado::Navegacao);
    EXPECT_EQ(preco->text(), QStringLiteral("1234,50"));

    // Once the dataset is closed, the edits turn read-only and a click does not check the box. No
    // dialog appears either.
    ds.fecha();
    EXPECT_TRUE(nome->isReadOnly());
    clicaMarca(ativo);
    EXPECT_FALSE(ativo->isChecked());
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
}

TEST_F(Widgets, NavegadorMoveOCursorEConheceAsPontas) {
    DbNavegador navegador(&janela);
    navegador.defineFonte(&fonte);
    const auto habilitados = [&navegador] {
        return std::array{navegador.BtnPrimeiro->isEnabled(), navegador.BtnAnterior->isEnabled(),
                          navegador.BtnProximo->isEnabled(), navegador.BtnUltimo->isEnabled()};
    };
    // On row 0 of 2, first and previous are disabled. After the move to the last row, next and
    // last are disabled. With the dataset closed, all four are disabled.
    EXPECT_EQ(habilitados(), (std::array{false, false, true, true}));
    navegador.BtnUltimo->click();
    EXPECT_EQ(ds.registroAtual(), 1);
    EXPECT_EQ(nome->text(), QStringLiteral("BALCAO"));
    EXPECT_EQ(habilitados(), (std::array{true, true, false, false}));
    navegador.BtnAnterior->click();
    EXPECT_EQ(ds.registroAtual(), 0);
    ds.fecha();
    EXPECT_EQ(habilitados(), (std::array{false, false, false, false}));
}

} // namespace
