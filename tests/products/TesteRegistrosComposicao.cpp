// The composition register, the real window over the products module and the product list of the
// main module, and the four-decimal cost of a composition row.
#include "products/uFrmProdComposto.h"
#include "products/uValorComposicao.h"
#include "tests/products/TesteRegistrosAmbiente.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/uFrameBotaoVertical.h"

#include <QAbstractButton>
#include <QTabWidget>
#include <array>

using Estado = dataset::ClientDataSet::Estado;

namespace {

// ValorComposicao rounds quantity and price to four places before multiplying, then rounds the
// result. For example 0.3333 × 0.3333 = 0.11108889, which gives 0.1111, and 1000000 × 1234.5678 is
// exact.
TEST(ValorComposicao, CadaFatorEOProdutoArredondadosAQuatroCasas) {
    struct Caso {
        double quantidade, preco, valor;
    } const casos[]{
        {2, 10, 20},
        {0.5, 3.3333, 1.6667}, // 1.66665 rounds half away from zero
        {-0.5, 3.3333, -1.6667},
        {3, 1.23456, 3.7038},       // 1.2346 × 3, not 3.70368 rounded
        {0.00005, 10000, 1},        // the quantity is 0.0001 before it is multiplied
        {0.00004, 10000, 0},        // and 0 here
        {1.23456, 1.23456, 1.5242}, // 1.2346 × 1.2346 = 1.52423716
        {0.3333, 0.3333, 0.1111},   // 0.11108889
        {0, 12.5, 0},
        {-2, 1.5, -3},
        {1000000, 1234.5678, 1234567800},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.quantidade << " x " << c.preco);
        // A 1e-9 tolerance absorbs binary error in doubles such as 1.6667 while still catching any
        // fifth-place difference.
        EXPECT_NEAR(ValorComposicao(c.quantidade, c.preco), c.valor, 1e-9);
    }
}

// Three products are written before each test. PRATO FEITO is the product whose composition is
// edited, ARROZ costs 1.23456 per KG, and FEIJAO costs 8.5 per KG but is inactive ("F").
class RegistroComposicao : public AmbienteRegistros {
protected:
    void SetUp() override {
        AmbienteRegistros::SetUp();
        prato = produto("PRATO FEITO", "UN", 0);
        arroz = produto("ARROZ", "KG", 1.23456);
        feijao = produto("FEIJAO", "KG", 8.5, "F");
        ASSERT_TRUE(produtos->Dados_Produto(prato));
        // sIdProduto is set before the window is shown, so it opens on the composition of PRATO
        // FEITO.
        janela.sIdProduto = prato;
    }
    static void componente(int composto, int componente, double quantidade) {
        // Rows are written straight to the table with unit KG and value 1, skipping the window's
        // own cost rule.
        ExecutaComando("insert into produto_composto (id, id_produto, quantidade, unidade, valor) "
                       "values (:pID, :pProd, :pQuant, 'KG', 1)",
                       {{"pID", composto}, {"pProd", componente}, {"pQuant", quantidade}});
    }
    // Chooses a product in the list by typing the start of its description.
    void escolheNaLista(const QString& inicio) {
        janela.CbxProduto->setFocus();
        // Typing a prefix into the combo is expected to select the first matching product, and
        // EdtIDProduto is expected to follow it.
        QTest::keyClicks(janela.CbxProduto, inicio);
    }
    QStringList composicaoNoBanco() {
        // Ordering by component keeps the expected lists stable.
        return noBanco("select id, id_produto, quantidade, unidade, valor from produto_composto "
                       "order by id_produto");
    }

    dataset::ClientDataSet& composicao() { return produtos->CdsProdutoComposto; }
    int prato = 0, arroz = 0, feijao = 0;
    TFrmProdComposto janela;
};

TEST_F(RegistroComposicao, AbreNaComposicaoDoProdutoComTodosOsProdutosNaLista) {
    const int outro = produto("SALADA");
    componente(prato, arroz, 0.2);
    // A row of another product, used to check that the grid shows only PRATO FEITO's component.
    componente(outro, feijao, 1);
    abre(janela);
    EXPECT_EQ(janela.windowTitle(), "Composição do Produto");
    EXPECT_EQ(janela.PageControl->tabText(0), "Composição");
    EXPECT_EQ(janela.PageControl->tabText(1), "Cadastro");
    EXPECT_EQ(janela.PageControl->currentIndex(), 0);
    EXPECT_EQ(titulos(janela.GridComposicao),
              QStringList({"Código", "Descrição", "Quant.", "Unid.", "Valor"}));
    EXPECT_EQ(colunaDaGrade(janela.GridComposicao, 0), QStringList{QString::number(arroz)});
    // The grid shows quantities with a decimal comma and three places.
    EXPECT_EQ(colunaDaGrade(janela.GridComposicao, 2), QStringList{"0,200"});
    QStringList lista;
    for (int i = 0; i < janela.CbxProduto->count(); ++i) {
        lista << janela.CbxProduto->itemText(i);
    }
    EXPECT_EQ(lista, QStringList({"ARROZ", "FEIJAO", "PRATO FEITO", "SALADA"}))
        << "every product, active or not, by description";
    EXPECT_FALSE(janela.EdtUnidade->isEnabled());
    EXPECT_FALSE(janela.EdtValor->isEnabled());

    // F10 is expected to close the window, closing both the product list and the composition view.
    tecla(Qt::Key_F10);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(trevalo->CdsConsulta.ativo()) << "closing closes the list and the view";
    EXPECT_FALSE(composicao().ativo());
}

TEST_F(RegistroComposicao, F2EF4GravamOComponenteComUnidadeECustoDeQuatroCasas) {
    abre(janela);
    tecla(Qt::Key_F2);
    EXPECT_EQ(janela.PageControl->currentIndex(), 1);
    ASSERT_EQ(composicao().estado(), Estado::Insercao);
    EXPECT_EQ(QApplication::focusWidget(), janela.EdtIDProduto);
    // The new row's ID is expected to hold the composite product's code.
    EXPECT_EQ(janela.EdtID->text(), QString::number(prato));
    escolheNaLista("ARR");
    EXPECT_EQ(janela.EdtIDProduto->text(), QString::number(arroz));
    digita(janela.EdtQuantidade, "3");
    tecla(Qt::Key_F4);
    EXPECT_EQ(composicao().estado(), Estado::Navegacao);
    // roteiro.textos() lists every dialog shown, so an empty list means F4 raised none.
    EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
    // 3 × 1.2346 (1.23456 rounded first): 3.7038, where 3.70368 rounded would be 3.7037.
    EXPECT_EQ(composicaoNoBanco(), QStringList{QString("%1 %2 3 KG 3.7038").arg(prato).arg(arroz)});
    // The unit is expected to be copied from ARROZ's KG.
    EXPECT_EQ(janela.EdtUnidade->text(), "KG");
}

TEST_F(RegistroComposicao, BotoesSeguemOEstadoDaComposicao) {
    using Estados = std::array<bool, 4>; // Incluir, Excluir, Confirmar, Cancelar
    const auto estados = [this] {
        const TFrameBotaoVertical* f = janela.FrameBotoes;
        return Estados{f->BtnIncluir->isEnabled(), f->BtnExcluir->isEnabled(),
                       f->BtnConfirmar->isEnabled(), f->BtnCancelar->isEnabled()};
    };
    abre(janela);
    EXPECT_EQ(estados(), (Estados{true, false, false, false})) << "no rows";
    tecla(Qt::Key_F2);
    EXPECT_EQ(estados(), (Estados{false, true, true, true})) << "inserting";
    escolheNaLista("ARR");
    digita(janela.EdtQuantidade, "1");
    // Enter is expected to write the quantity into the field and move focus on before F4 posts.
    tecla(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), janela.EdtQuantidade) << "Enter moves on";
    EXPECT_EQ(composicao().real("QUANTIDADE"), 1);
    tecla(Qt::Key_F4);
    EXPECT_EQ(estados(), (Estados{true, true, false, false})) << "one row";
}

TEST_F(RegistroComposicao, CodigoDigitadoLevaUnidadeECustoDoProdutoDigitadoNaoDoDaLista) {
    abre(janela);
    tecla(Qt::Key_F2);
    escolheNaLista("ARR"); // the list now stands on ARROZ
    digita(janela.EdtIDProduto, QString::number(feijao));
    digita(janela.EdtQuantidade, "2");
    tecla(Qt::Key_F4);
    EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
    // The typed code wins over the list, so the row takes FEIJAO's unit and cost: 2 × 8.5 = 17.
    // The list then moves to FEIJAO.
    EXPECT_EQ(composicaoNoBanco(), QStringList{QString("%1 %2 2 KG 17").arg(prato).arg(feijao)});
    EXPECT_EQ(janela.CbxProduto->currentText(), "FEIJAO");
}

TEST_F(RegistroComposicao, CodigoQueNaoEProdutoEAvisadoENadaGrava) {
    abre(janela);
    tecla(Qt::Key_F2);
    escolheNaLista("ARR");
    digita(janela.EdtIDProduto, "999");
    digita(janela.EdtQuantidade, "1");
    tecla(Qt::Key_F4);
    // An unknown code keeps the record in insertion with focus back on the code edit, so the user
    // can correct it.
    EXPECT_EQ(roteiro.textos(), QStringList{"Produto não encontrado."});
    EXPECT_EQ(composicao().estado(), Estado::Insercao);
    EXPECT_EQ(QApplication::focusWidget(), janela.EdtIDProduto);
    EXPECT_TRUE(composicaoNoBanco().isEmpty());
}

TEST_F(RegistroComposicao, SemProdutoOPostEhRecusadoPeloCampoObrigatorio) {
    abre(janela);
    tecla(Qt::Key_F2);
    digita(janela.EdtQuantidade, "1");
    tecla(Qt::Key_F4);
    // With no product chosen, the refusal comes from the dataset's required-field check, not from
    // the window.
    EXPECT_EQ(roteiro.textos(), QStringList{"Field 'ID_PRODUTO' must have a value"});
    EXPECT_EQ(composicao().estado(), Estado::Insercao);
    EXPECT_TRUE(composicaoNoBanco().isEmpty());
}

} // namespace
