/*
 * Exercises the window helpers. Enter acts as Tab, whether installed on a window or brought by
 * TFrmPadrao. HabilitaBotoes sets a frame's buttons from the dataset's state, OrdenaGridPeloTitulo
 * sorts on a title click and colours that title, and AbreFormModal destroys its window. preenche
 * gives the tests an in-memory NOME table, and JanelaComCampos is a template on its base so the
 * same controls are checked on a plain QWidget and on TFrmPadrao.
 */
#include "tests/ui/uRoteiroDialogos.h"
#include "ui/dados/uDbGrid.h"
#include "ui/uAbreFormModal.h"
#include "ui/uEnterComoTab.h"
#include "ui/uFrameBotaoVertical.h"
#include "ui/uFrameConfirmaCancela.h"
#include "ui/uFrmPadrao.h"
#include "ui/uHabilitaBotoes.h"
#include "ui/uOrdenaGrid.h"
#include "ui/uTag.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using dataset::ClientDataSet;
using dataset::TipoCampo;

namespace {

// An in-memory table with the given text values in NOME, one row each, browsing the first.
void preenche(ClientDataSet& ds, const QStringList& nomes) {
    // The table is created before rows go in; primeiro is skipped on an empty table, which is left
    // as created.
    ds.criaDataSet();
    for (const QString& n : nomes) {
        ds.acrescenta();
        ds.define("NOME", n);
        ds.posta();
    }
    if (!ds.vazio()) {
        ds.primeiro();
    }
}

// Two edits, a grid and a button, in tab order.
template <typename Base> struct JanelaComCampos : Base {
    // Each control gets the window as parent, so Qt deletes it with the window. They are created
    // in declaration order, which is also Qt's default tab order.
    ClientDataSet tabela{{{.nome = "NOME"}}};
    FonteDados fonte;
    QLineEdit* primeiro = new QLineEdit(this);
    QLineEdit* segundo = new QLineEdit(this);
    DbGrid* grid = new DbGrid(this);
    QPushButton* botao = new QPushButton(QStringLiteral("Botão"), this);
    QCheckBox* marca = new QCheckBox(QStringLiteral("Marca"), this);
    QRadioButton* opcao = new QRadioButton(QStringLiteral("Opção"), this);

    JanelaComCampos() {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(primeiro), static_cast<QWidget*>(segundo),
                           static_cast<QWidget*>(grid), static_cast<QWidget*>(botao),
                           static_cast<QWidget*>(marca), static_cast<QWidget*>(opcao)}) {
            layout->addWidget(w);
        }
        // Filled before the grid is attached, so the grid shows rows A and B from the start.
        preenche(tabela, {"A", "B"});
        fonte.defineDataSet(&tabela);
        grid->defineFonte(&fonte);
    }
};

// Installs the Enter handling itself; the TFrmPadrao variant gets it from its base.
struct JanelaSimples : JanelaComCampos<QWidget> {
    JanelaSimples() { InstalaEnterComoTab(this); }
};

template <typename Janela> void confereEnterComoTab() {
    Janela j;
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    QSignalSpy enterNoGrid(j.grid, &DbGrid::enterPressionado);
    QSignalSpy clique(j.botao, &QPushButton::clicked);

    j.primeiro->setFocus();
    // Both Return and keypad Enter move focus to the next control.
    QTest::keyClick(j.primeiro, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), j.segundo);
    QTest::keyClick(j.segundo, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), j.grid);

    // The grid acts on Enter itself.
    QTest::keyClick(j.grid, Qt::Key_Return);
    // The grid keeps focus and reports Enter through enterPressionado, once.
    EXPECT_EQ(QApplication::focusWidget(), j.grid);
    EXPECT_EQ(enterNoGrid.count(), 1);

    // A button is pressed.
    j.botao->setFocus();
    QTest::keyClick(j.botao, Qt::Key_Return);
    EXPECT_EQ(clique.count(), 1);

    // A check box or an option is never toggled: Enter moves on.
    j.marca->setFocus();
    // Enter never toggles a check box or an option; it moves on. From the last control the test
    // checks only that focus leaves it, not where it lands.
    QTest::keyClick(j.marca, Qt::Key_Return);
    EXPECT_FALSE(j.marca->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), j.opcao);
    QTest::keyClick(j.opcao, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(j.opcao->isChecked());
    EXPECT_NE(QApplication::focusWidget(), j.opcao);

    // Other keys reach the control.
    j.primeiro->setFocus();
    // Other keys still reach the edit, typed as a lowercase x.
    QTest::keyClick(j.primeiro, Qt::Key_X);
    EXPECT_EQ(j.primeiro->text(), QStringLiteral("x"));
    EXPECT_EQ(QApplication::focusWidget(), j.primeiro);
}

TEST(EnterComoTab, InstaladoNumaJanelaQualquer) {
    confereEnterComoTab<JanelaSimples>();
}

TEST(EnterComoTab, JanelaBaseJaTraz) {
    confereEnterComoTab<JanelaComCampos<TFrmPadrao>>();
}

// esperado lists Incluir, Excluir, Confirmar and Cancelar in that order; "incluindo" appends to an
// empty table, and still only Incluir is off.
TEST(HabilitaBotoes, SegueOEstadoDoDataSet) {
    struct Caso {
        const char* nome;
        std::function<void(ClientDataSet&)> prepara;
        // Incluir, Excluir, Confirmar, Cancelar
        std::array<bool, 4> esperado;
    };
    const Caso casos[] = {
        {"vazio", [](ClientDataSet& ds) { preenche(ds, {}); }, {true, false, false, false}},
        {"com linhas", [](ClientDataSet& ds) { preenche(ds, {"A"}); }, {true, true, false, false}},
        {"incluindo",
         [](ClientDataSet& ds) {
             preenche(ds, {});
             ds.acrescenta();
         },
         {false, true, true, true}},
        {"alterando",
         [](ClientDataSet& ds) {
             preenche(ds, {"A"});
             ds.edita();
         },
         {false, true, true, true}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TFrameBotaoVertical frame;
        const QList<QAbstractButton*> botoes{frame.BtnIncluir, frame.BtnExcluir, frame.BtnConfirmar,
                                             frame.BtnCancelar};
        ClientDataSet ds{{{.nome = "NOME"}}};
        c.prepara(ds);
        for (qsizetype i = 0; i < botoes.size(); ++i) {
            // Each button starts in the opposite state, so a right result proves HabilitaBotoes
            // set it rather than left it.
            botoes[i]->setEnabled(!c.esperado[i]);
        }
        HabilitaBotoes(&frame, &ds);
        for (qsizetype i = 0; i < botoes.size(); ++i) {
            EXPECT_EQ(botoes[i]->isEnabled(), c.esperado[i])
                << botoes[i]->objectName().toStdString();
        }

        // A button with a tag keeps the state its window gave it; Cancelar always follows.
        for (qsizetype i = 0; i < botoes.size(); ++i) {
            // With tag 1 on every button and the opposite states set again, only Cancelar changes;
            // the other three keep what was set.
            DefineTag(botoes[i], 1);
            botoes[i]->setEnabled(!c.esperado[i]);
        }
        HabilitaBotoes(&frame, &ds);
        EXPECT_NE(frame.BtnIncluir->isEnabled(), c.esperado[0]);
        EXPECT_NE(frame.BtnExcluir->isEnabled(), c.esperado[1]);
        EXPECT_NE(frame.BtnConfirmar->isEnabled(), c.esperado[2]);
        EXPECT_EQ(frame.BtnCancelar->isEnabled(), c.esperado[3]);
    }
}

TEST(HabilitaBotoes, DataSetFechadoOuBotoesAusentes) {
    TFrameBotaoVertical vertical;
    ClientDataSet fechado{{{.nome = "NOME"}}};
    vertical.BtnIncluir->setEnabled(false);
    vertical.BtnCancelar->setEnabled(true);
    // A closed dataset, or a null frame or dataset, leaves the buttons as they were.
    HabilitaBotoes(&vertical, &fechado);
    HabilitaBotoes(nullptr, &fechado);
    HabilitaBotoes(&vertical, nullptr);
    EXPECT_FALSE(vertical.BtnIncluir->isEnabled());
    EXPECT_TRUE(vertical.BtnCancelar->isEnabled());

    // A frame with only Confirmar and Cancelar.
    TFrameConfirmaCancela confirma;
    ClientDataSet ds{{{.nome = "NOME"}}};
    preenche(ds, {"A"});
    // A browsing dataset, neither inserting nor editing, turns off both Confirmar and Cancelar.
    HabilitaBotoes(&confirma, &ds);
    EXPECT_FALSE(confirma.BtnConfirmar->isEnabled());
    EXPECT_FALSE(confirma.BtnCancelar->isEnabled());
}

class OrdenaGrid : public ::testing::Test {
protected:
    void SetUp() override {
        // TAMANHO is computed from NOME's length; the handler is set before filling, so it is in
        // place as rows are added.
        ds.onCalcFields = [](ClientDataSet& d) { d.define("TAMANHO", d.texto("NOME").size()); };
        preenche(ds, {"BB", "A", "CCC"});
        fonte.defineDataSet(&ds);
        grid.defineFonte(&fonte);
        // A title click reaches the sort routine through the grid's tituloClicado signal.
        QObject::connect(&grid, &DbGrid::tituloClicado,
                         [this](int coluna) { OrdenaGridPeloTitulo(&ds, &grid, coluna); });
        grid.resize(600, 200);
        grid.show();
        // The grid must be shown so clicks land on real title positions.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    void clicaTitulo(int coluna) {
        QHeaderView* titulos = grid.horizontalHeader();
        // Clicks 5 pixels into the section from its left edge and 5 pixels down.
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(coluna) + 5, 5));
    }
    QStringList nomes() const {
        QStringList n;
        for (qsizetype i = 0; i < ds.quantidade(); ++i) {
            n << ds.valor(i, 0).toString();
        }
        return n;
    }
    QList<QColor> cores() const {
        QList<QColor> c;
        for (int i = 0; i < grid.modelo().columnCount(); ++i) {
            c << grid.modelo().corTitulo(i);
        }
        return c;
    }

    RoteiroDialogos roteiro;
    ClientDataSet ds{{{.nome = "NOME"},
                      {.nome = "OBS", .tipo = TipoCampo::Memo},
                      {.nome = "TAMANHO", .tipo = TipoCampo::Inteiro, .calculado = true}}};
    FonteDados fonte;
    DbGrid grid;
    // face is the plain title colour from the grid's palette and azul the sorted title's; both are
    // built after grid, which is declared first.
    const QColor face = grid.palette().color(QPalette::Button);
    const QColor azul = QColor(119, 187, 255);
};

TEST_F(OrdenaGrid, MemoECalculadoNaoOrdenamETitulosFicamLisos) {
    // The memo column (1) and the calculated one (2) leave BB, A, CCC unsorted and every title
    // plain.
    for (const int coluna : {1, 2}) {
        SCOPED_TRACE(coluna);
        clicaTitulo(coluna);
        EXPECT_EQ(nomes(), (QStringList{"BB", "A", "CCC"}));
        EXPECT_EQ(cores(), (QList<QColor>{face, face, face}));
    }
}

TEST_F(OrdenaGrid, TextoOrdenaEPintaOTituloDeAzul) {
    // Text sorts ascending, and only its title turns blue, which views get as the header's
    // BackgroundRole.
    clicaTitulo(0);
    EXPECT_EQ(nomes(), (QStringList{"A", "BB", "CCC"}));
    EXPECT_EQ(cores(), (QList<QColor>{azul, face, face}));
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
              azul);

    // Another click on the memo takes the colour off but leaves the order.
    clicaTitulo(1);
    EXPECT_EQ(nomes(), (QStringList{"A", "BB", "CCC"}));
    EXPECT_EQ(cores(), (QList<QColor>{face, face, face}));
}

TEST_F(OrdenaGrid, DataSetFechadoNaoMudaNada) {
    ds.fecha();
    clicaTitulo(0);
    // With the table closed, the click leaves the titles reporting invalid colours.
    EXPECT_EQ(cores(), (QList<QColor>{QColor(), QColor(), QColor()}));
}

// A window that counts its live copies and may fail while shown.
struct JanelaContada : QDialog {
    // Static, so the count outlives each window: 0 after a call means every copy was destroyed.
    static inline int vivas = 0;
    static inline bool falha = false;
    explicit JanelaContada(QWidget* pai)
        : QDialog(pai) {
        ++vivas;
    }
    ~JanelaContada() override { --vivas; }
    int exec() override {
        if (falha) {
            throw std::runtime_error("falhou ao mostrar");
        }
        // Queued for the event loop that exec starts, so the dialog accepts itself instead of
        // blocking the test.
        QTimer::singleShot(0, this, &QDialog::accept);
        return QDialog::exec();
    }
};

TEST(AbreFormModal, DestroiAJanelaAoFecharOuComErro) {
    JanelaContada::falha = false;
    // Both after a normal close and when exec throws, no window is left alive.
    AbreFormModal<JanelaContada>();
    EXPECT_EQ(JanelaContada::vivas, 0);

    JanelaContada::falha = true;
    EXPECT_THROW(AbreFormModal<JanelaContada>(), std::runtime_error);
    EXPECT_EQ(JanelaContada::vivas, 0);
}

} // namespace
