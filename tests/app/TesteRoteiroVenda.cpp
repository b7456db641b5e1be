// The road of a sale, on the real windows over a fresh database: a product registered from the
// product lookup, a table registered, the table opened and sold to through the board with the
// product found in its lookup, and the table's bill printed to a receipt queue of a private CUPS
// scheduler.
#include "data/uDmClientes.h"
#include "devices/uDmAcBr.h"
#include "platform/ini/uArquivoIni.h"
#include "products/uConsultaProdutos.h"
#include "products/uFrmCadProdutos.h"
#include "products/uFrmProdutos.h"
#include "tables/uFrmAbreRegistra.h"
#include "tables/uFrmCadMesas.h"
#include "tables/uFrmMovMesas.h"
#include "tables/uQuadroMesas.h"
#include "tests/apoio/uFilaCupsTeste.h"
#include "tests/products/TesteConsultaAmbiente.h"
#include "tests/tables/uQuadroMesas.h"
#include "tests/tables/uVendaMesas.h"
#include "ui/dados/uDbEdit.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using Dialogos::Resposta;

namespace {

const QString kFila = QStringLiteral("CAIXA_SALAO");

class RoteiroVenda : public AmbienteConsulta {
protected:
    static void SetUpTestSuite() { sFila = std::make_unique<FilaCupsTeste>(kFila); }
    static void TearDownTestSuite() { sFila.reset(); }

    void SetUp() override {
        AmbienteConsulta::SetUp();
        ASSERT_TRUE(sFila->erro().isEmpty()) << sFila->erro().toStdString();
        clientes = std::make_unique<TDmClientes>();
        DmClientes = clientes.get();
        acbr = std::make_unique<TDmAcBr>();
        DmAcBr = acbr.get();
    }
    void TearDown() override {
        gMesaSelecionada.clear();
        DmAcBr = nullptr;
        DmClientes = nullptr;
        AmbienteConsulta::TearDown();
    }

    // Types into an edit of a register and leaves it with Tab, as the checks on leaving expect.
    static void preenche(QLineEdit* edit, const QString& texto) {
        digita(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The product lookup in its food mode, opened by the registration window: the product is
    // looked for by the search type and text given, and the first row found is taken.
    static void procuraNaMesa(int tipo, const QString& texto) {
        quandoAbrir<TFrmProdutos>([tipo, texto](TFrmProdutos& consulta) {
            EXPECT_TRUE(consulta.isFood);
            pesquisa(consulta, tipo, texto);
            EXPECT_FALSE(consulta.isVisible()) << "food mode closes on the first row found";
        });
    }

    std::unique_ptr<TDmClientes> clientes;
    std::unique_ptr<TDmAcBr> acbr;
    static inline std::unique_ptr<FilaCupsTeste> sFila;
};

TEST_F(RoteiroVenda, ProdutoCadastradoEVendidoAMesaSaiNaContaImpressa) {
    // 1. The product registered from the lookup's "Novo".
    TFrmProdutos consulta;
    abre(consulta);
    EXPECT_TRUE(descricoes(consulta).isEmpty());
    int idProduto = 0;
    quandoAbrir<TFrmCadProdutos>([&idProduto](TFrmCadProdutos& cadastro) {
        EXPECT_EQ(cadastro.windowTitle(), "Cadastro de Produtos");
        preenche(cadastro.EdtDescricao, "Pudim de leite");
        preenche(cadastro.EdtNCM, "09012100");
        preenche(cadastro.EdtPrecoCompra, "6,00");
        // F4 straight from the last edit: what it holds is saved with the rest.
        digita(cadastro.EdtPrecoVenda, "12,50");
        idProduto = DmProdutos->CdsProdutos.inteiro("ID");
        QTest::keyClick(cadastro.EdtPrecoVenda, Qt::Key_F4);
        EXPECT_FALSE(cadastro.isVisible());
    });
    QTest::mouseClick(consulta.BtnNovo, Qt::LeftButton);
    EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('|').toStdString();
    ASSERT_GT(idProduto, 0);
    EXPECT_EQ(noBanco("select descricao, preco_compra, preco_venda, codigo_ncm from produtos"),
              QStringList{"PUDIM DE LEITE 6 12.5 09012100"});
    // Searched again: the new product is listed with its price.
    EXPECT_EQ(descricoes(consulta), QStringList{"PUDIM DE LEITE"});
    EXPECT_EQ(colunaDaGrade(consulta.GridDados, 6), QStringList{"12,50"});
    QTest::mouseClick(consulta.BtnFechar, Qt::LeftButton);

    // 2. The table registered.
    {
        TFrmCadMesas mesas;
        abre(mesas);
        tecla(Qt::Key_F2);
        preenche(mesas.findChild<DbEdit*>("EdtNUMERO_MESA"), "12");
        preenche(mesas.findChild<DbEdit*>("EdtDESCRICAO"), "VARANDA");
        tecla(Qt::Key_F4);
        EXPECT_EQ(noBanco("select numero_mesa, descricao from mesas"), QStringList{"12 VARANDA"});
    }

    // 3. The board: the table opened with two puddings, found by their description.
    ArquivoIni(pasta.filePath("cupom.ini"))
        .escreveTexto(QStringLiteral("IMPRESSORA"), QStringLiteral("NOME"), kFila);
    TFrmMovMesas quadro;
    abre(quadro);
    EXPECT_FALSE(botoesMesas(quadro).contains("12"));
    roteiro.responde(Resposta::Nao);
    roteiro.responde(Resposta::Sim);
    quandoAbrir<TFrmAbreRegistra>([](TFrmAbreRegistra& registro) {
        escolheMesa(registro.ComboMesa, "VARANDA");
        procuraNaMesa(PesqDescricao, "PUDIM");
        QTest::mouseClick(registro.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(registro.EdtProduto->text(), "PUDIM DE LEITE");
        QTest::keyClicks(registro.DbQuant, "2");
        QTest::mouseClick(registro.Frame->BtnConfirmar, Qt::LeftButton);
    });
    quadro.ActAbreMesa->trigger();
    EXPECT_EQ(roteiro.textos(), (QStringList{kComposto, kConfirma}));
    ASSERT_TRUE(botoesMesas(quadro).contains("12"));

    // 4. One more sold to the open table, found by its code.
    clicaMesa(quadro, "12");
    EXPECT_EQ(quadro.StatusBar1Panels[0]->text(), "Selecionada a mesa número: 12");
    roteiro.limpa();
    roteiro.responde(Resposta::Nao);
    roteiro.responde(Resposta::Sim);
    procuraNaMesa(PesqCodigo, QString::number(idProduto));
    quandoAbrir<TFrmAbreRegistra>([](TFrmAbreRegistra& registro) {
        EXPECT_FALSE(registro.ComboMesa->isEnabled());
        EXPECT_EQ(registro.EdtProduto->text(), "PUDIM DE LEITE");
        QTest::keyClicks(registro.DbQuant, "1");
        QTest::mouseClick(registro.Frame->BtnConfirmar, Qt::LeftButton);
    });
    quadro.ActVendeItem->trigger();
    EXPECT_EQ(roteiro.textos(), (QStringList{kComposto, kConfirma}));
    clicaMesa(quadro, "12");
    EXPECT_EQ(colunaDaGrade(quadro.DBGrid2, 1), (QStringList{"PUDIM DE LEITE", "PUDIM DE LEITE"}));
    EXPECT_EQ(colunaDaGrade(quadro.DBGrid2, 2), (QStringList{"2", "1"}));
    EXPECT_EQ(noBanco("select valor from mesas_abertas"), QStringList{"37.5"});

    // 5. The whole table's bill composed in the pane and printed.
    roteiro.limpa();
    // Back from the modal windows the board is active again (the window manager's work, which
    // the offscreen platform leaves undone).
    quadro.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&quadro));
    QTest::keyClick(&quadro, Qt::Key_F3);
    const QString conta = quadro.Memo1->toPlainText();
    EXPECT_TRUE(conta.contains("PUDIM DE LEITE\nQUANTIDADE: 2,00   X  R$: 12,50   = R$ 25,00\n"))
        << conta.toStdString();
    EXPECT_TRUE(conta.contains("PUDIM DE LEITE\nQUANTIDADE: 1,00   X  R$: 12,50   = R$ 12,50\n"))
        << conta.toStdString();
    EXPECT_TRUE(conta.endsWith("VALOR TOTAL DO PEDIDO  -> R$ 37,50")) << conta.toStdString();
    QTest::mouseClick(quadro.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('|').toStdString();
    const QByteArray impresso = sFila->capturado(conta.size());
    EXPECT_TRUE(impresso.startsWith("\x1b"
                                    "E"));
    for (const char* trecho : {"PUDIM DE LEITE\r\nQUANTIDADE: 2,00   X  R$: 12,50   = R$ 25,00",
                               "PUDIM DE LEITE\r\nQUANTIDADE: 1,00   X  R$: 12,50   = R$ 12,50",
                               "VALOR TOTAL DO PEDIDO  -> R$ 37,50"}) {
        EXPECT_TRUE(impresso.contains(trecho)) << trecho << "\n" << impresso.toStdString();
    }
}

} // namespace
