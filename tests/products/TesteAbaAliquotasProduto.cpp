// The state tax rows tab, the real widget in a window of its own over the views the product
// register loads for it.
#include "data/uDmClientes.h"
#include "products/uAbaAliquotasProduto.h"
#include "tests/products/TesteRegistrosAmbiente.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>

using Dialogos::Resposta;
using Estado = dataset::ClientDataSet::Estado;

namespace {

// Each test gets one product, CAFE, with two tax rows (RJ at 18 and SP at 12) and a bare QWidget
// window that hosts the tab.
class AbaAliquotas : public AmbienteRegistros {
protected:
    void SetUp() override {
        AmbienteRegistros::SetUp();
        // The global DmClientes points at the module owned here. TearDown clears the pointer
        // before the fixture destroys the module.
        clientes = std::make_unique<TDmClientes>();
        DmClientes = clientes.get();
        cafe = produto("CAFE");
        linha("RJ", 18);
        linha("SP", 12);
        janela.resize(800, 400);
    }
    void TearDown() override {
        DmClientes = nullptr;
        AmbienteRegistros::TearDown();
    }
    void linha(const QString& uf, double aliquota) const {
        // Every row gets the same CST, CFOP, CSOSN and a zero reduction, so a stored row reads
        // like "RJ 000 5102 18 0 102". The id comes from the produto_aliquota_id generator.
        ExecutaComando("insert into produto_aliquota (id, idproduto, uf, cst, cfop, aliquota, "
                       "reducao_base, csosn) values (gen_id(produto_aliquota_id, 1), :pProd, "
                       ":pUF, '000', '5102', :pAliq, 0, '102')",
                       {{"pProd", cafe}, {"pUF", uf}, {"pAliq", aliquota}});
    }
    // Loads the views as the register does on show, prepares the tab and shows it.
    void abreAba() {
        // The product must be found. It is put in edit before its tax rows and the lookup views
        // are loaded, and Prepara runs only after all of them are open.
        ASSERT_TRUE(produtos->Dados_Produto(cafe));
        produtos->CdsProdutos.edita();
        produtos->Dados_Produto_Aliquota(cafe, {});
        trevalo->Dados_CST();
        trevalo->Dados_CFOP();
        trevalo->Dados_CSOSN();
        clientes->Dados_UF();
        aba->Prepara();
        abre(janela);
    }
    // The tax rows view belongs to the products module; the tab works on it, not on a copy.
    dataset::ClientDataSet& aliquotas() const { return produtos->CdsProduto_Aliquota; }
    // noBanco joins each row's columns with spaces; a null column shows as "-", as in "AC - - 4.5
    // 0 -".
    static QStringList linhasNoBanco() {
        return noBanco("select uf, cst, cfop, aliquota, reducao_base, csosn from produto_aliquota "
                       "order by id");
    }
    // The grid takes focus first, so the key reaches the grid and its menu shortcuts.
    void teclaNaGrade(Qt::Key k) {
        aba->GridAliquotas->setFocus();
        QTest::keyClick(aba->GridAliquotas, k);
    }
    void clica(QToolButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }

    std::unique_ptr<TDmClientes> clientes;
    int cafe = 0;
    QWidget janela;
    // Parented to janela, so the window deletes it; janela is declared first and so exists before
    // the tab is built.
    TAbaAliquotasProduto* aba = new TAbaAliquotasProduto(&janela);
};

TEST_F(AbaAliquotas, GradeSomenteLeituraComTitulosEmNegritoEPainelDesabilitado) {
    abreAba();
    EXPECT_EQ(titulos(aba->GridAliquotas),
              QStringList({"UF", "CST", "CFOP", "Aliquota", "Redução", "CSOSN"}));
    EXPECT_TRUE(aba->GridAliquotas->horizontalHeader()->font().bold());
    EXPECT_EQ(aba->GridAliquotas->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(colunaDaGrade(aba->GridAliquotas, 0), QStringList({"RJ", "SP"}));
    EXPECT_FALSE(aba->PnAliquota->isEnabled());
    for (DbLookupCombo* lista : {aba->CbxCST, aba->CbxCFOP, aba->CbxCSOSN}) {
        EXPECT_EQ(lista->view()->minimumWidth(), 500) << lista->objectName().toStdString();
    }
    // The state list holds 27 entries.
    EXPECT_EQ(aba->CbxUF->count(), 27);
    EXPECT_EQ(aba->FrameConfirmaCancela->BtnConfirmar->text(), "Confirmar");
    EXPECT_EQ(aba->FrameConfirmaCancela->BtnCancelar->text(), "Cancelar");
    QStringList menu;
    for (const QAction* a : aba->PopupAliquotas->actions()) {
        // Each action's text and shortcut are joined with a space, so "Ins" and "Del" are checked
        // with the wording.
        menu << a->text() + " " + a->shortcut().toString();
    }
    EXPECT_EQ(menu, QStringList({"Inserir Aliquota para o produto Ins",
                                 "Deletar Aliquota do produto Del"}));
}

TEST_F(AbaAliquotas, InsertAcrescentaLinhaQueOPainelPreencheEConfirmarGrava) {
    abreAba();
    // Insert appends a third row for the product in insertion, opens the panel and puts the focus
    // on the state list.
    teclaNaGrade(Qt::Key_Insert);
    ASSERT_EQ(aliquotas().estado(), Estado::Insercao);
    EXPECT_EQ(aliquotas().quantidade(), 3);
    EXPECT_EQ(aliquotas().inteiro("IDPRODUTO"), cafe);
    EXPECT_TRUE(aba->PnAliquota->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), aba->CbxUF);

    // Return then walks through CST and CFOP without choosing, which leaves both null ("-" in the
    // database row).
    tecla(Qt::Key_Down); // the first state of the list
    tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), aba->CbxCST);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), aba->EdtAliquota);
    // The comma is the decimal separator here: "4,5" is stored as 4.5.
    digita(aba->EdtAliquota, "4,5");
    tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), aba->EdtReducao);
    clica(aba->FrameConfirmaCancela->BtnConfirmar);

    // No dialog was asked during the whole entry.
    EXPECT_TRUE(roteiro.textos().isEmpty());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
    EXPECT_EQ(linhasNoBanco(),
              QStringList({"RJ 000 5102 18 0 102", "SP 000 5102 12 0 102", "AC - - 4.5 0 -"}));
    EXPECT_FALSE(aba->PnAliquota->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), aba->GridAliquotas);
}

TEST_F(AbaAliquotas, CancelarPerguntaEComSimDescartaALinha) {
    struct Caso {
        Resposta::Botao resposta;
        qsizetype linhas;
        bool painelAberto;
    };
    // Answering no keeps the new row (3 rows) with the panel open in insertion. Answering yes
    // drops it back to 2 rows in navigation. The database keeps its 2 rows either way because the
    // insert was never confirmed.
    for (const Caso c : {Caso{Resposta::Nao, 3, true}, Caso{Resposta::Sim, 2, false}}) {
        SCOPED_TRACE(c.resposta);
        abreAba();
        teclaNaGrade(Qt::Key_Insert);
        // The record of earlier dialogs is cleared before the answer is queued, so only the cancel
        // question is checked.
        roteiro.limpa();
        roteiro.responde(c.resposta);
        clica(aba->FrameConfirmaCancela->BtnCancelar);
        EXPECT_EQ(roteiro.textos(), QStringList{"Confirma o cancelamento deste registro?"});
        EXPECT_EQ(aliquotas().quantidade(), c.linhas);
        EXPECT_EQ(aba->PnAliquota->isEnabled(), c.painelAberto);
        EXPECT_EQ(aliquotas().estado(), c.painelAberto ? Estado::Insercao : Estado::Navegacao);
        EXPECT_EQ(linhasNoBanco().size(), 2);
    }
}

TEST_F(AbaAliquotas, DuploCliqueEditaALinhaAtual) {
    abreAba();
    // Row 1 is SP. Only its reduction changes to 10, and RJ stays as stored.
    duploCliqueCelula(aba->GridAliquotas, 1);
    EXPECT_TRUE(aba->PnAliquota->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), aba->CbxUF);
    digita(aba->EdtReducao, "10");
    clica(aba->FrameConfirmaCancela->BtnConfirmar);
    EXPECT_EQ(linhasNoBanco(), QStringList({"RJ 000 5102 18 0 102", "SP 000 5102 12 10 102"}));
    EXPECT_FALSE(aba->PnAliquota->isEnabled());
}

TEST_F(AbaAliquotas, DelExcluiSoNaVisaoAteOConfirmarDoPainel) {
    struct Caso {
        const char* nome;
        Resposta::Botao resposta;
        bool confirma; // pressing the panel's Confirmar afterwards
        QStringList visao;
        QStringList banco;
    };
    const QString rj = "RJ 000 5102 18 0 102";
    const QString sp = "SP 000 5102 12 0 102";
    // Declining keeps both rows. Accepting hides RJ from the view, and the database follows only
    // when the panel's Confirmar is pressed. Reopening the view without confirming brings RJ back.
    const QList<Caso> casos{
        {"não", Resposta::Nao, true, {"RJ", "SP"}, {rj, sp}},
        {"sim e confirmar", Resposta::Sim, true, {"SP"}, {sp}},
        {"sim e recarregar", Resposta::Sim, false, {"RJ", "SP"}, {rj, sp}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts again from the same two rows, so earlier cases leave nothing behind.
        ExecutaComando("delete from produto_aliquota");
        linha("RJ", 18);
        linha("SP", 12);
        abreAba();
        // RJ's row is found by its text, because its position in the view is not fixed.
        clicaCelula(aba->GridAliquotas, colunaDaGrade(aba->GridAliquotas, 0).indexOf("RJ"));
        roteiro.limpa();
        roteiro.responde(c.resposta);
        teclaNaGrade(Qt::Key_Delete);
        EXPECT_EQ(roteiro.textos(), QStringList{"Confirma a exclusão desta aliquota?"});
        EXPECT_EQ(QApplication::focusWidget(), aba->GridAliquotas);
        if (c.confirma) {
            // Double-clicking reopens the panel so its Confirmar can be pressed, and that commits
            // the pending deletion.
            duploCliqueCelula(aba->GridAliquotas, 0);
            clica(aba->FrameConfirmaCancela->BtnConfirmar);
        } else {
            // The register closes the view when it closes; the next opening reads it again.
            aliquotas().fecha();
            produtos->Dados_Produto_Aliquota(cafe, {});
        }
        // The view reads the rows in no set order.
        QStringList visao = colunaDaGrade(aba->GridAliquotas, 0);
        visao.sort();
        EXPECT_EQ(visao, c.visao);
        EXPECT_EQ(linhasNoBanco(), c.banco);
    }
}

} // namespace
