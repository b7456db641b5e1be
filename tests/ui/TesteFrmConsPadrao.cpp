/*
 * Runs a lookup window built on TFrmConsPadrao over two MESAS rows inserted in SetUp. The subclass
 * supplies the search as a query on CdsConsulta, and the grid shows that dataset. Clicking a
 * header sorts by that column and colours its title. The tests cover the starting layout and
 * focus, the Enter path from the text to the search button, the grid's tag while it has focus, and
 * that only Fechar acts: it closes the window and the result.
 */
#include "lib/uLibrary.h"
#include "tests/apoio/uBancoTeste.h"
#include "tests/ui/uRoteiroDialogos.h"
#include "ui/dados/uDbGrid.h"
#include "ui/uFrmConsPadrao.h"
#include "ui/uTag.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A lookup of the registered tables, as a descendant writes its search.
class TFrmConsMesas : public TFrmConsPadrao {
protected:
    // This override is the search that SbLocalizar runs. It replaces the query on CdsConsulta with
    // MESAS in ID order.
    void ActLocalizarExecute() override {
        CdsConsulta.reescreve({"select ID, NUMERO_MESA from MESAS order by ID"});
    }
};

class FrmConsPadrao : public ::testing::Test {
protected:
    void SetUp() override {
        // ID order (B, A) is the reverse of NUMERO_MESA order, so sorting by the title visibly
        // changes the rows.
        ExecutaComando("insert into MESAS (ID, NUMERO_MESA) values (1, 'B')");
        ExecutaComando("insert into MESAS (ID, NUMERO_MESA) values (2, 'A')");
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }

    // Reads column 1 (NUMERO_MESA) of every row in the dataset's current order.
    QStringList numeros() const {
        QStringList n;
        for (qsizetype i = 0; i < janela.CdsConsulta.quantidade(); ++i) {
            n << janela.CdsConsulta.valor(i, 1).toString();
        }
        return n;
    }

    BancoTeste banco;
    RoteiroDialogos roteiro;
    TFrmConsMesas janela;
};

TEST_F(FrmConsPadrao, AbreComPesquisaPorDescricaoEFocoNoTexto) {
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Consulta"));
    EXPECT_EQ(janela.size(), QSize(885, 440));
    EXPECT_NE(janela.minimumSize(), janela.maximumSize()) << "resizable";
    ASSERT_EQ(janela.CbxTipoPesq->count(), 2);
    EXPECT_EQ(janela.CbxTipoPesq->itemText(0), QStringLiteral("Código"));
    EXPECT_EQ(janela.CbxTipoPesq->currentText(), QStringLiteral("Descrição"));
    EXPECT_EQ(QApplication::focusWidget(), janela.EdtLocalizar);
    EXPECT_FALSE(janela.CdsConsulta.ativo());
    EXPECT_EQ(janela.GridDados->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(FrmConsPadrao, EnterNoTextoVaiAoLocalizarQuePesquisaEOTituloOrdena) {
    // Enter in the text only moves the focus to the search button. Enter there runs the search.
    QTest::keyClick(janela.EdtLocalizar, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela.SbLocalizar);
    QTest::keyClick(janela.SbLocalizar, Qt::Key_Return);
    EXPECT_EQ(numeros(), (QStringList{"B", "A"}));
    EXPECT_EQ(janela.GridDados->model()->rowCount(), 2);

    QHeaderView* titulos = janela.GridDados->horizontalHeader();
    // A click 5 pixels into the header of section 1 sorts by NUMERO_MESA, turning B, A into A, B.
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(numeros(), (QStringList{"A", "B"}));
    EXPECT_EQ(janela.GridDados->modelo().corTitulo(1), QColor(119, 187, 255));
}

TEST_F(FrmConsPadrao, GridTemTag1SoEnquantoTemOFoco) {
    // The grid's tag is 1 only while it has focus and goes back to 0 when focus leaves.
    EXPECT_EQ(Tag(janela.GridDados), 0);
    janela.GridDados->setFocus();
    EXPECT_EQ(Tag(janela.GridDados), 1);
    janela.EdtLocalizar->setFocus();
    EXPECT_EQ(Tag(janela.GridDados), 0);
}

TEST_F(FrmConsPadrao, SoFecharAgeNaBaseEFechaOResultado) {
    janela.SbLocalizar->click();
    ASSERT_TRUE(janela.CdsConsulta.ativo());
    for (QPushButton* b :
         {janela.BtnNovo, janela.BtnAlterar, janela.BtnExcluir, janela.BtnImprimir}) {
        SCOPED_TRACE(b->text().toStdString());
        b->click();
        EXPECT_TRUE(janela.isVisible());
    }
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
    EXPECT_EQ(janela.BtnFechar->text(), QStringLiteral("Fechar"));
    janela.BtnFechar->click();
    EXPECT_FALSE(janela.isVisible());
    // Fechar also deactivates the result dataset.
    EXPECT_FALSE(janela.CdsConsulta.ativo());
}

} // namespace
