// The product register, the real window over the product and main modules, driven by keys,
// clicks and the scripted dialogs; and the product lookup opening it.
#include "data/uDmClientes.h"
#include "devices/uDmAcBr.h"
#include "products/uAbaAliquotasProduto.h"
#include "products/uFrmCadProdFornecedor.h"
#include "products/uFrmCadProdutos.h"
#include "products/uFrmProdComposto.h"
#include "products/uFrmProdutos.h"
#include "products/uFrmTabNCM.h"
#include "tests/products/TesteConsultaAmbiente.h"
#include "ui/dados/uDbCheckBox.h"
#include "ui/dados/uDbComboBox.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbMemo.h"
#include "ui/dados/uDbRadioGroup.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>

using Estado = dataset::ClientDataSet::Estado;
using Dialogos::Tipo;

namespace {

// The same text is expected both from F4 and from Calcular when PRECO_COMPRA is null.
const QString kSemPrecoCompra = "É necessário informar um valor para o preço de compra";
// Kept word for word as the register shows it; the comparisons are exact.
const QString kNCMNaoCadastrado = "O código NCM informação não possui no cadastro. Verifique!";

// Each test installs fresh client and ACBr modules in their globals and builds a new register
// window. Tests that reopen the window replace janela themselves.
class CadastroProdutos : public AmbienteConsulta {
protected:
    void SetUp() override {
        AmbienteConsulta::SetUp();
        clientes = std::make_unique<TDmClientes>();
        DmClientes = clientes.get();
        acbr = std::make_unique<TDmAcBr>();
        DmAcBr = acbr.get();
        janela = std::make_unique<TFrmCadProdutos>();
    }
    void TearDown() override {
        // The window goes first, then the session, and then the globals it may still reach.
        janela.reset();
        gSessao.Limpa();
        DmAcBr = nullptr;
        DmClientes = nullptr;
        AmbienteConsulta::TearDown();
    }

    // sIDProduto must be set before the window shows. An ID of 0 opens a new product in insertion;
    // an existing ID opens that product in edit.
    void abreCadastro(int id = 0) {
        janela->sIDProduto = id;
        abre(*janela);
    }
    // The products module's main view, the one the register edits.
    dataset::ClientDataSet& p() { return produtos->CdsProdutos; }
    // Back from a modal window the register is active again (the window manager's work, which
    // the offscreen platform leaves undone).
    void reativada() {
        janela->activateWindow();
        // The test fails here if the window never becomes active again.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }
    // Looks the control up by object name. A missing one records a failure but still returns null,
    // so the caller goes on with a null pointer.
    template <class W> W* controle(const QString& nome) {
        W* w = janela->findChild<W*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    // Types into an edit and leaves it with Tab; the focus settles.
    void digitaESai(QLineEdit* edit, const QString& texto) {
        digita(edit, texto);
        tecla(Qt::Key_Tab);
        // Processing events lets the field's exit checks, and any dialog they raise, run before
        // the test looks.
        QApplication::processEvents();
    }
    // The product on show saved and out of edit, the window still open: what F4 leaves when the
    // product has no purchase price.
    void foraDaEdicao() {
        // With no purchase price, F4 saves the product and then stops on the warning. That leaves
        // it saved, in navigation and on show, which is the state the assertions require.
        p().define("PRECO_COMPRA", QVariant());
        roteiro.limpa();
        tecla(Qt::Key_F4);
        ASSERT_EQ(roteiro.textos(), QStringList{kSemPrecoCompra});
        ASSERT_EQ(p().estado(), Estado::Navegacao);
        ASSERT_TRUE(janela->isVisible());
    }
    // A new product that can be saved: description and NCM code given.
    void preencheNovo() {
        // This NCM code passes the register's NCM check, as CodigoNCMForaDoCadastroAvisaEVolta
        // shows.
        p().define("DESCRICAO", "SUCO DE LARANJA");
        p().define("CODIGO_NCM", "09012100");
    }
    static QString noBancoUm(const QString& sql, const dataset::Parametros& parametros = {}) {
        return ConsultaValor(sql, parametros).toString();
    }
    static void terminais() {
        // Two active terminals start as synchronised ('S'), so naoSincronizados counts only what a
        // confirm flags.
        for (const char* caixa : {"001", "002"}) {
            ExecutaComando("insert into dados_pdv (caixa, ativo, sincronizado) values (:pCaixa, "
                           "'T', 'S')",
                           {{"pCaixa", caixa}});
        }
    }
    static int naoSincronizados() {
        return ConsultaValor("select count(*) from dados_pdv where sincronizado = 'N'").toInt();
    }
    // Counts only stock rows of company 1; a row for another company is not seen.
    static int estoques(int id) {
        return ConsultaValor(
                   "select count(*) from estoque where idproduto = :pID and idempresa = 1",
                   {{"pID", id}})
            .toInt();
    }

    std::unique_ptr<TDmClientes> clientes;
    std::unique_ptr<TDmAcBr> acbr;
    std::unique_ptr<TFrmCadProdutos> janela;
};

TEST_F(CadastroProdutos, NovoProdutoComCodigoPrimeiraUnidadeEMargemECanceladoSemDeixarLinha) {
    // The first unit in Unid.txt becomes the new product's unit, and the list holds just the
    // file's two entries.
    escreveIni("Unid.txt", {"KG", "UN"});
    abreCadastro(0);
    EXPECT_EQ(janela->windowTitle(), "Cadastro de Produtos");
    EXPECT_EQ(janela->PageControl->tabText(0), "Dados do produto");
    EXPECT_EQ(janela->PageControl->tabText(1), "Aliquotas para NFe e NFCe");
    EXPECT_EQ(janela->BtnConfirmar->text(), "F4 - &Confirmar");
    EXPECT_EQ(janela->BtnCancelar->text(), "F5 - C&ancelar");
    EXPECT_EQ(p().estado(), Estado::Insercao);
    // A new product already has its code from the generator when the window opens.
    const int id = p().inteiro("ID");
    EXPECT_GT(id, 0);
    EXPECT_EQ(p().texto("UNIDADE"), "KG");
    EXPECT_EQ(janela->CbxUnidade->currentText(), "KG");
    EXPECT_EQ(janela->CbxUnidade->count(), 2);
    // A new product starts with a margin of 30.
    EXPECT_DOUBLE_EQ(p().real("MARGEM_LUCRO"), 30);
    EXPECT_EQ(QApplication::focusWidget(), janela->EdtEAN13);
    EXPECT_FALSE(janela->BtnComposicao->isEnabled());

    roteiro.responde(Dialogos::Resposta::Sim);
    tecla(Qt::Key_F5);
    EXPECT_EQ(roteiro.textos(), QStringList{"Confirma o cancelamento dos dados informados?"});
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(noBancoUm("select count(*) from produtos"), "0");
    // The generator has moved past the cancelled product's code, so cancelling does not give the
    // code back.
    EXPECT_GT(GeraID("PRODUTOS"), id); // the code was consumed
    // Cancelling closes the products view as well as the window.
    EXPECT_FALSE(p().ativo());
}

TEST_F(CadastroProdutos, UnidadesRecriadasQuandoFaltamERelidasACadaExibicao) {
    abreCadastro(0);
    QStringList itens;
    for (int i = 0; i < janela->CbxUnidade->count(); ++i) {
        itens << janela->CbxUnidade->itemText(i);
    }
    // With no Unid.txt the register writes one with these 15 units, and UN, the first, becomes the
    // default.
    EXPECT_EQ(itens, QStringList({"UN", "CX", "DZ", "PR", "FD", "PC", "LT", "VD", "M2", "M3", "CM",
                                  "MM", "PA", "MT", "GG"}));
    EXPECT_TRUE(QFile::exists(pasta.filePath("Unid.txt")));
    EXPECT_EQ(p().texto("UNIDADE"), "UN");

    roteiro.responde(Dialogos::Resposta::Sim);
    tecla(Qt::Key_F5);
    // The file is read again on each showing, so a one-line file leaves only LT.
    escreveIni("Unid.txt", {"LT"});
    abreCadastro(0);
    EXPECT_EQ(janela->CbxUnidade->count(), 1);
    EXPECT_EQ(p().texto("UNIDADE"), "LT");
}

TEST_F(CadastroProdutos, ProdutoExistenteAbreEmEdicaoEFornecedoresPeloSeuCodigo) {
    // XC is not in the unit list, so the combo shows no selection while the field keeps XC.
    const int id = produto("CAFE EXPRESSO", "XC", 2.5);
    abreCadastro(id);
    EXPECT_EQ(p().estado(), Estado::Edicao);
    EXPECT_EQ(janela->EdtDescricao->text(), "CAFE EXPRESSO");
    EXPECT_EQ(janela->CbxUnidade->currentIndex(), -1); // not a unit of the list
    int aberto = 0;
    // quandoAbrir runs the callback on the supplier window when F8 opens it. The callback records
    // the product ID it was given and closes the window.
    quandoAbrir<TFrmCadProdFornecedor>([&aberto](TFrmCadProdFornecedor& f) {
        aberto = f.sIDProduto;
        f.close();
    });
    tecla(Qt::Key_F8);
    EXPECT_EQ(aberto, id);
}

TEST_F(CadastroProdutos, CodigoDeBarrasVerificadoAoSair) {
    // GTIN checking is on. The cases: a wrong check digit (ending 8) is refused and the right one
    // (ending 7) passes; a short code is let through; a weighable product skips the check; a
    // letter O among the digits gets its own message.
    gVerificaGTIN = "S";
    abreCadastro(0);
    const QString kInvalido = "Código GTIN inválido.";
    struct Caso {
        const char* ean;
        const char* pesavel;
        QString erro;
    } const casos[]{
        {"7891000315508", "N", kInvalido},
        {"7891000315507", "N", ""},
        {"12345", "N", ""},
        {"7891000315508", "S", ""},
        {"78910003155O7", "N", "Código GTIN inválido, o código GTIN deve conter somente números."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ean);
        roteiro.limpa();
        p().define("PESAVEL", c.pesavel);
        digitaESai(janela->EdtEAN13, c.ean);
        EXPECT_EQ(p().texto("EAN13"), c.ean);
        if (c.erro.isEmpty()) {
            EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('|').toStdString();
            EXPECT_NE(QApplication::focusWidget(), janela->EdtEAN13);
        } else {
            ASSERT_EQ(roteiro.mostrados().size(), 1);
            EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Erro);
            EXPECT_EQ(roteiro.mostrados()[0].texto, c.erro);
            EXPECT_EQ(QApplication::focusWidget(), janela->EdtEAN13);
            // On refusal the field keeps the focus with the whole code selected, ready to be
            // retyped.
            EXPECT_EQ(janela->EdtEAN13->selectedText(), c.ean);
        }
    }
}

TEST_F(CadastroProdutos, CodigoDeBarrasVazioGeradoDoCodigoDoProduto) {
    // With gGerarGTIN on, an empty barcode is replaced on exit by the product ID padded with zeros
    // to 13 digits; ID 42 would give "0000000000042".
    gGerarGTIN = "S";
    abreCadastro(0);
    digitaESai(janela->EdtEAN13, "");
    EXPECT_EQ(p().texto("EAN13"), QString::number(p().inteiro("ID")).rightJustified(13, '0'));
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
}

TEST_F(CadastroProdutos, CalcularValores) {
    abreCadastro(0);
    struct Caso {
        QVariant compra, margem, frete, outras, custo, simples;
        // The cases: every cost given; zero costs; null costs, which count as zero and are written
        // back as values (checked below); and no purchase price, which is refused.
        QString venda; // empty: refused
        double valor;
    } const casos[]{
        {10, 30, 5, 3, 2, 6, "15,158", 15.158},
        {10, 0, 0, 0, 0, 0, "10,000", 10},
        {10, 0, {}, {}, {}, {}, "10,000", 10},
        {{}, 30, 5, 3, 2, 6, "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.venda.toStdString());
        roteiro.limpa();
        // The 1.5 sentinel shows whether Calcular wrote a price: after a refusal it must still be
        // there.
        p().define("PRECO_VENDA", 1.5);
        const std::pair<const char*, QVariant> valores[]{
            {"PRECO_COMPRA", c.compra}, {"MARGEM_LUCRO", c.margem}, {"FRETE", c.frete},
            {"OUTRAS_DESP", c.outras},  {"CUSTO_OPER", c.custo},    {"ALIQ_SSIMPLES", c.simples}};
        for (const auto& [campo, valor] : valores) {
            p().define(campo, valor);
        }
        QTest::mouseClick(janela->BtnCalcular, Qt::LeftButton);
        if (c.venda.isEmpty()) {
            EXPECT_EQ(roteiro.textos(), QStringList{kSemPrecoCompra});
            EXPECT_DOUBLE_EQ(p().real("PRECO_VENDA"), 1.5);
            continue;
        }
        EXPECT_TRUE(roteiro.mostrados().isEmpty());
        // The field shows three decimals with a comma, matching the stored value.
        EXPECT_EQ(janela->EdtPrecoVenda->text(), c.venda);
        EXPECT_NEAR(p().real("PRECO_VENDA"), c.valor, 1e-9);
        for (const auto& [campo, valor] : valores) {
            EXPECT_FALSE(p().nulo(campo)) << campo;
        }
        // After a successful calculation the focus moves to Confirmar.
        EXPECT_EQ(QApplication::focusWidget(), janela->BtnConfirmar);
    }
}

TEST_F(CadastroProdutos, ComposicaoLevaOCustoDosComponentesAoPrecoDeCompra) {
    const int prato = produto("PRATO FEITO", "UN", 4);
    const int vazio = produto("PRATO VAZIO", "UN", 4);
    // Every product becomes composite (tipoprod 1), which is what enables BtnComposicao below.
    ExecutaComando("update produtos set tipoprod = 1");
    const auto componente = [](int composto, int id, double quantidade) {
        ExecutaComando("insert into produto_composto (id, id_produto, quantidade) values (:pID, "
                       ":pProd, :pQuant)",
                       {{"pID", composto}, {"pProd", id}, {"pQuant", quantidade}});
    };
    // The empty plate keeps its own 4, so AGUA adds no cost. For the plate, 2 × 2.5 + 3 × 1 = 8 is
    // expected, so SAL adds nothing either.
    componente(prato, produto("ARROZ", "KG", 2.5), 2);
    componente(prato, produto("FEIJAO", "KG", 1), 3);
    componente(prato, produto("SAL", "KG"), 1);
    componente(vazio, produto("AGUA", "UN"), 1);

    // A cost puts the saved product back in edit; none leaves it saved, its price unchanged.
    struct Caso {
        int id;
        double custo;
        Estado estado;
    } const casos[]{{prato, 8, Estado::Edicao}, {vazio, 4, Estado::Navegacao}};
    for (const auto& [id, custo, estado] : casos) {
        SCOPED_TRACE(id);
        abreCadastro(id);
        ASSERT_TRUE(janela->BtnComposicao->isEnabled());
        p().define("DESCRICAO", "PRATO DO DIA");
        int aberto = 0;
        quandoAbrir<TFrmProdComposto>([&aberto](TFrmProdComposto& c) {
            aberto = c.sIdProduto;
            c.close();
        });
        QTest::mouseClick(janela->BtnComposicao, Qt::LeftButton);
        EXPECT_EQ(aberto, id);
        // Saved before the composition was opened.
        EXPECT_EQ(noBancoUm("select descricao from produtos where id = :pID", {{"pID", id}}),
                  "PRATO DO DIA");
        // The cost the composition window leaves ends up in PRECO_COMPRA: 8 for the plate, or the
        // unchanged 4.
        EXPECT_DOUBLE_EQ(p().real("PRECO_COMPRA"), custo);
        EXPECT_EQ(p().estado(), estado);
        // The register must be active again for F5 to reach it after the composition window
        // closes.
        reativada();
        roteiro.responde(Dialogos::Resposta::Sim);
        tecla(Qt::Key_F5);
    }
}

TEST_F(CadastroProdutos, ComposicaoSoParaProdutoComposto) {
    abreCadastro(0);
    EXPECT_FALSE(janela->BtnComposicao->isEnabled());
    auto botoes = janela->RgTipoProduto->findChildren<QRadioButton*>();
    ASSERT_EQ(botoes.size(), 2);
    // The click lands near the left edge at half height, on the second radio's indicator; that
    // sets TIPOPROD to 1.
    QTest::mouseClick(botoes[1], Qt::LeftButton, {}, QPoint(5, botoes[1]->height() / 2));
    EXPECT_EQ(p().inteiro("TIPOPROD"), 1);
    EXPECT_TRUE(janela->BtnComposicao->isEnabled());
    QTest::mouseClick(botoes[0], Qt::LeftButton, {}, QPoint(5, botoes[0]->height() / 2));
    EXPECT_FALSE(janela->BtnComposicao->isEnabled());
}

TEST_F(CadastroProdutos, ConfirmarSemPrecoDeCompraGravaAvisaEFicaAberto) {
    terminais();
    abreCadastro(0);
    preencheNovo();
    p().define("PRECO_COMPRA", QVariant());
    // Without a purchase price, F4 saves the product but stops before flagging terminals or
    // creating stock, so both counts stay 0.
    tecla(Qt::Key_F4);
    EXPECT_EQ(roteiro.textos(), QStringList{kSemPrecoCompra});
    EXPECT_TRUE(janela->isVisible());
    const int id = p().inteiro("ID");
    EXPECT_EQ(noBancoUm("select descricao from produtos where id = :pID", {{"pID", id}}),
              "SUCO DE LARANJA");
    EXPECT_EQ(naoSincronizados(), 0);
    EXPECT_EQ(estoques(id), 0);
}

TEST_F(CadastroProdutos, ConfirmarMarcaTerminaisCriaEstoqueEFecha) {
    terminais();
    abreCadastro(0);
    preencheNovo();
    p().define("PRECO_COMPRA", 3);
    const int id = p().inteiro("ID");
    // A full confirm flags both terminals 'N', creates one company-1 stock row at quantity 0 for
    // the product, and closes the window.
    tecla(Qt::Key_F4);
    EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('|').toStdString();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(naoSincronizados(), 2);
    EXPECT_EQ(estoques(id), 1);
    EXPECT_DOUBLE_EQ(produtos->CdsEstoque.real("QUANTIDADE"), 0);
    EXPECT_EQ(produtos->CdsEstoque.inteiro("IDPRODUTO"), id);
}

TEST_F(CadastroProdutos, ConfirmarQueFalhaNaoSegueEDeixaOProdutoEmEdicao) {
    terminais();
    abreCadastro(0);
    const int id = p().inteiro("ID");
    p().define("PRECO_COMPRA", 3);
    // With no description the post is refused. One dialog is shown, and the product stays in
    // insertion with the window open.
    tecla(Qt::Key_F4); // no description: refused when posted
    EXPECT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(p().estado(), Estado::Insercao);

    // Refused by the database: another workstation took the code meanwhile.
    roteiro.limpa();
    preencheNovo();
    // A row with the same ID is inserted straight into the database, so the next post fails on the
    // key.
    ExecutaComando("insert into produtos (id, descricao, ativo, codigo_ncm, edita_desc_ped, "
                   "bens_consumo, prod_componente, a_granel, item_a_compor) values (:pID, 'OUTRO', "
                   "'T', '09012100', 'N', 'N', 'N', 'N', 'N')",
                   {{"pID", id}});
    tecla(Qt::Key_F4);
    // The failure reaches mensagens. Afterwards the product is in edit rather than insertion, no
    // terminal is flagged, no stock is made, and the other row stays as inserted.
    EXPECT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(p().estado(), Estado::Edicao);
    EXPECT_EQ(naoSincronizados(), 0);
    EXPECT_EQ(estoques(id), 0);
    EXPECT_EQ(noBancoUm("select descricao from produtos where id = :pID", {{"pID", id}}), "OUTRO");
}

TEST_F(CadastroProdutos, CodigoNCMForaDoCadastroAvisaEVolta) {
    abreCadastro(0);
    struct Caso {
        const char* codigo;
        bool aviso;
    } const casos[]{{"99999999", true}, {"09012100", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        roteiro.limpa();
        // An unknown code draws a warning and puts the focus back in the field, while a known one
        // passes silently. In both cases the typed code stays in the field.
        digitaESai(janela->EdtNCM, c.codigo);
        EXPECT_EQ(p().texto("CODIGO_NCM"), c.codigo);
        if (c.aviso) {
            ASSERT_EQ(roteiro.mostrados().size(), 1);
            EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Aviso);
            EXPECT_EQ(roteiro.mostrados()[0].texto, kNCMNaoCadastrado);
            EXPECT_EQ(QApplication::focusWidget(), janela->EdtNCM);
        } else {
            EXPECT_TRUE(roteiro.mostrados().isEmpty());
        }
    }
}

TEST_F(CadastroProdutos, CodigoNCMVazioEscolhidoNaBuscaRecarregaOsCest) {
    // The answer for the NCM lookup: the lowest NCM present in tab_cest, with the lowest exception
    // that the ncm table holds for it.
    const QString codigo = noBancoUm("select min(ncm) from tab_cest");
    const int excecao =
        ConsultaValor("select min(excecao) from ncm where codigo = :pC", {{"pC", codigo}}).toInt();
    abreCadastro(0);
    quandoAbrir<TFrmTabNCM>([&](TFrmTabNCM& busca) {
        busca.sCodigo = codigo;
        busca.sExcecao = excecao;
        busca.close();
    });
    // Leaving the NCM field empty opens the NCM lookup. The code picked there is copied in, and
    // the CEST view is reloaded with exactly the rows whose NCM starts with that code.
    digitaESai(janela->EdtNCM, "");
    EXPECT_EQ(p().texto("CODIGO_NCM"), codigo);
    EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('|').toStdString();
    const dataset::ClientDataSet& cest = produtos->CdsCest;
    ASSERT_GT(cest.quantidade(), 0);
    EXPECT_EQ(
        cest.quantidade(),
        ConsultaValor("select count(*) from tab_cest where ncm starting with :pN", {{"pN", codigo}})
            .toInt());
}

TEST_F(CadastroProdutos, AtivoPermanenteComBensDeConsumoEFinalidadeAte250) {
    abreCadastro(0);
    // Fetched by object name, since the window has no member for it.
    auto* bens = controle<DbCheckBox>("ChkBENS_CONSUMO");
    EXPECT_FALSE(janela->GbAtivoPermanente->isEnabled());
    // Ticking the checkbox stores "S" and enables the permanent-asset group; unticking it at the
    // end disables the group again.
    QTest::mouseClick(bens, Qt::LeftButton, {}, QPoint(5, bens->height() / 2));
    EXPECT_EQ(p().texto("BENS_CONSUMO"), "S");
    EXPECT_TRUE(janela->GbAtivoPermanente->isEnabled());

    janela->MemoFinalidade->setFocus();
    // 300 characters are typed, but only 250 reach PROD_FINALIDADE.
    QTest::keyClicks(janela->MemoFinalidade, QString(300, 'A'));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(p().texto("PROD_FINALIDADE"), QString(250, 'A'));

    QTest::mouseClick(bens, Qt::LeftButton, {}, QPoint(5, bens->height() / 2));
    EXPECT_FALSE(janela->GbAtivoPermanente->isEnabled());
}

TEST_F(CadastroProdutos, FaixasDeComissaoSoComComissaoPorFaixa) {
    // The commission bands grid is enabled only when gTipoComissao is 2; with 1 it stays disabled.
    // Each pass cancels the new product before the next one.
    for (const int tipo : {1, 2}) {
        SCOPED_TRACE(tipo);
        gTipoComissao = tipo;
        abreCadastro(0);
        EXPECT_EQ(janela->GridComissao->isEnabled(), tipo == 2);
        roteiro.responde(Dialogos::Resposta::Sim);
        tecla(Qt::Key_F5);
    }
}

// The tax preset, the tax rows panel and the commission bands save at once, before the product
// itself: cancelling a new product takes those rows, and any stock row made for its code, with
// it; a saved product keeps its own.
TEST_F(CadastroProdutos, CancelarProdutoNovoApagaAsLinhasGravadasParaEle) {
    // The ini gives the tax preset a state and a CST to write. gTipoComissao 2 enables the bands
    // grid that one of the cases fills.
    escreveIni("tributos.ini", {"[TRIBUTOS]", "AliquotaUF=SP", "AliquotaCST=060"});
    gTipoComissao = 2;
    const int existente = produto("AGUA MINERAL");
    // Counts the product's rows in each of the three tables and lists only the tables with rows,
    // such as "produto_aliquota 1". An empty list means nothing is left.
    const auto linhasDe = [](int id) {
        QStringList linhas;
        for (const char* tabela : {"produto_aliquota", "estoque", "tabela_comissao"}) {
            const int n = ConsultaValor(QStringLiteral("select count(*) from %1 where idproduto = "
                                                       ":pID")
                                            .arg(QLatin1String(tabela)),
                                        {{"pID", id}})
                              .toInt();
            if (n > 0) {
                linhas << QStringLiteral("%1 %2").arg(QLatin1String(tabela)).arg(n);
            }
        }
        return linhas;
    };
    // The existing product's own rows, which cancelling it at the end must not touch.
    ExecutaComando("insert into produto_aliquota (id, idproduto, uf) values "
                   "(gen_id(produto_aliquota_id, 1), :pID, 'RJ')",
                   {{"pID", existente}});
    ExecutaComando("insert into estoque (id, idempresa, idproduto, quantidade) values "
                   "(gen_id(estoque_id, 1), 1, :pID, 5)",
                   {{"pID", existente}});
    const QStringList doExistente = linhasDe(existente);

    const struct {
        const char* caso;
        std::function<void(TFrmCadProdutos&)> grava;
        QString esperado;
    } casos[]{
        {"tax preset", [](TFrmCadProdutos& j) { QTest::mouseClick(j.BtnIsentar, Qt::LeftButton); },
         "produto_aliquota 1"},
        {"tax rows panel",
         [](TFrmCadProdutos& j) {
             j.PageControl->setCurrentIndex(1);
             j.AbaAliquotas->GridAliquotas->setFocus();
             QTest::keyClick(j.AbaAliquotas->GridAliquotas, Qt::Key_Insert);
             tecla(Qt::Key_Down);
             j.AbaAliquotas->FrameConfirmaCancela->BtnConfirmar->click();
         },
         "produto_aliquota 1"},
        {"commission band",
         [](TFrmCadProdutos& j) {
             j.GridComissao->setFocus();
             QTest::keyClick(j.GridComissao, Qt::Key_Insert);
             // Typing 3 into column 2 of the new band, then pressing Return on the grid, saves the
             // band row.
             digitaNaCelula(j.GridComissao, 0, 2, "3");
             j.GridComissao->setFocus();
             QTest::keyClick(j.GridComissao, Qt::Key_Return);
         },
         "tabela_comissao 1"},
        {"stock row of its code",
         [](TFrmCadProdutos& /*j*/) {
             // A company-2 stock row, which estoques would not count, is written directly under
             // the new product's code.
             ExecutaComando("insert into estoque (id, idempresa, idproduto, quantidade) values "
                            "(gen_id(estoque_id, 1), 2, :pID, 0)",
                            {{"pID", DmProdutos->CdsProdutos.inteiro("ID")}});
         },
         "estoque 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new window per case, so each case starts on a fresh product with its own code.
        janela = std::make_unique<TFrmCadProdutos>();
        abreCadastro(0);
        const int id = p().inteiro("ID");
        c.grava(*janela);
        // Each way of saving writes exactly one row for the new code before the product is
        // cancelled.
        ASSERT_EQ(linhasDe(id), QStringList{c.esperado})
            << roteiro.textos().join('|').toStdString();
        roteiro.limpa();
        roteiro.responde(Dialogos::Resposta::Sim);
        tecla(Qt::Key_F5);
        EXPECT_EQ(roteiro.textos(), QStringList{"Confirma o cancelamento dos dados informados?"});
        EXPECT_FALSE(janela->isVisible());
        // After cancelling, none of those rows remains and the product itself was never saved.
        EXPECT_TRUE(linhasDe(id).isEmpty()) << linhasDe(id).join('|').toStdString();
        EXPECT_EQ(noBancoUm("select count(*) from produtos where id = :pID", {{"pID", id}}), "0");
    }

    // A saved product cancelled keeps every row of its own.
    janela = std::make_unique<TFrmCadProdutos>();
    abreCadastro(existente);
    roteiro.responde(Dialogos::Resposta::Sim);
    tecla(Qt::Key_F5);
    EXPECT_FALSE(janela->isVisible());
    // Cancelling a saved product leaves its tax and stock rows exactly as counted before.
    EXPECT_EQ(linhasDe(existente), doExistente);
}

TEST_F(CadastroProdutos, ImagemDoProdutoEscolhidaEMostrada) {
    const QString foto = pasta.filePath("foto.png");
    QImage imagem(8, 8, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(foto));
    gTipoEmpresa = 2;
    const int id = produto("PUDIM");
    ExecutaComando("update produtos set path_imagem = :pFoto", {{"pFoto", foto}});
    abreCadastro(id);
    EXPECT_FALSE(janela->ImgProduto->pixmap().isNull());

    // A Resposta carrying a path answers the file dialog. The dialog's filter text is checked, and
    // PATH_IMAGEM takes the path.
    roteiro.responde(Dialogos::Resposta(pasta.filePath("outra.jpg")));
    QTest::mouseClick(janela->BtnImagem, Qt::LeftButton);
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Arquivo);
    EXPECT_EQ(roteiro.mostrados()[0].texto, "Imagem JPeg (*.jpg);;Todos os arquivos (*.*)");
    EXPECT_EQ(p().texto("PATH_IMAGEM"), pasta.filePath("outra.jpg"));

    // Cancelling the file dialog keeps the path already stored.
    roteiro.responde(Dialogos::Resposta::Cancelar);
    QTest::mouseClick(janela->BtnImagem, Qt::LeftButton);
    EXPECT_EQ(p().texto("PATH_IMAGEM"), pasta.filePath("outra.jpg"));
}

TEST_F(CadastroProdutos, PesquisarCarregaOProdutoEscolhido) {
    const int primeiro = produto("AGUA MINERAL");
    const int outro = produto("BOLO DE CENOURA");
    abreCadastro(primeiro);
    // The product must be saved and out of edit first, because F6 is refused during edit, as the
    // next test shows.
    foraDaEdicao();
    // The lookup opens in query-only mode. Moving its view to the other product and pressing
    // Return picks it, and the register then shows that product.
    quandoAbrir<TFrmProdutos>([outro](TFrmProdutos& consulta) {
        EXPECT_TRUE(consulta.sApenasConsulta);
        consulta.CdsConsulta.localiza("ID", outro);
        consulta.GridDados->setFocus();
        QTest::keyClick(consulta.GridDados, Qt::Key_Return);
    });
    tecla(Qt::Key_F6);
    EXPECT_EQ(p().inteiro("ID"), outro);
    EXPECT_EQ(janela->EdtDescricao->text(), "BOLO DE CENOURA");
    reativada();
    EXPECT_EQ(QApplication::focusWidget(), janela->EdtDescricao);
    // The group view is active again after the pick.
    EXPECT_TRUE(produtos->CdsGrupo.ativo());
}

// F6 would put the product picked in the place of the one being typed (a new one, or a saved one
// being changed): it is refused as closing is, and nothing typed is lost.
TEST_F(CadastroProdutos, PesquisarRecusaDuranteInclusaoEAlteracao) {
    const int existente = produto("AGUA MINERAL");
    // The test runs once on a new product (insertion) and once on a saved one (edit).
    for (const int id : {0, existente}) {
        SCOPED_TRACE(id);
        janela = std::make_unique<TFrmCadProdutos>();
        abreCadastro(id);
        roteiro.limpa();
        const Estado estado = p().estado();
        const int codigo = p().inteiro("ID");
        digitaESai(janela->EdtDescricao, "SUCO DE UVA");
        // Should the lookup open, it is closed at once and told.
        bool abriuConsulta = false;
        QTimer vigia;
        // Every 10 ms the timer closes any product lookup that has opened as the modal window, so
        // a wrong F6 cannot block the test; abriuConsulta records that it happened.
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&abriuConsulta] {
            if (auto* c = qobject_cast<TFrmProdutos*>(QApplication::activeModalWidget())) {
                abriuConsulta = true;
                c->close();
            }
        });
        vigia.start();
        tecla(Qt::Key_F6);
        vigia.stop();
        EXPECT_FALSE(abriuConsulta);
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        EXPECT_EQ(roteiro.mostrados().first().tipo, Tipo::Aviso);
        EXPECT_EQ(roteiro.mostrados().first().texto,
                  "É necessário confirmar ou cancelar os dados no botão correspondente (Confirmar "
                  "ou Cancelar) !!!");
        // State, code and typed text are unchanged. Confirming afterwards stores the typed
        // description, so nothing was lost.
        EXPECT_EQ(p().estado(), estado);
        EXPECT_EQ(p().inteiro("ID"), codigo);
        EXPECT_EQ(janela->EdtDescricao->text(), "SUCO DE UVA");
        p().define("CODIGO_NCM", "09012100");
        p().define("PRECO_COMPRA", 2);
        tecla(Qt::Key_F4);
        EXPECT_EQ(noBancoUm("select descricao from produtos where id = :pID", {{"pID", codigo}}),
                  "SUCO DE UVA");
    }
}

// The lookup of F6 shares the product view the register shows: nothing there may load another
// product into it, and leaving it without a pick keeps the product shown.
TEST_F(CadastroProdutos, PesquisarSoEscolheEMantemOProdutoQuandoNadaEhEscolhido) {
    // sClonarProdutos "S" makes the clone button visible in the lookup.
    DmTrevalo->sClonarProdutos = "S";
    const int id = produto("AGUA MINERAL");
    produto("BOLO DE CENOURA");
    abreCadastro(id);
    foraDaEdicao();
    QStringList oferecidos;
    quandoAbrir<TFrmProdutos>([&oferecidos](TFrmProdutos& consulta) {
        EXPECT_TRUE(consulta.BtnClonarProduto->isVisible());
        // Inside F6 all four buttons and all three actions must be disabled; any enabled one is
        // collected and fails the test.
        for (QPushButton* b : {consulta.BtnNovo, consulta.BtnAlterar, consulta.BtnExcluir,
                               consulta.BtnClonarProduto}) {
            if (b->isEnabled()) {
                oferecidos << b->text();
            }
        }
        for (QAction* a : {consulta.ActNovo, consulta.ActAlterar, consulta.ActExcluir}) {
            if (a->isEnabled()) {
                oferecidos << a->text();
            }
        }
        QTest::mouseClick(consulta.BtnFechar, Qt::LeftButton);
    });
    tecla(Qt::Key_F6);
    EXPECT_TRUE(oferecidos.isEmpty()) << oferecidos.join('|').toStdString();
    reativada();
    EXPECT_EQ(p().inteiro("ID"), id);
    EXPECT_EQ(janela->EdtDescricao->text(), "AGUA MINERAL");

    // Opened on its own, the lookup still offers them.
    TFrmProdutos consulta;
    abre(consulta);
    // A lookup opened on its own keeps all four buttons enabled.
    for (QPushButton* b :
         {consulta.BtnNovo, consulta.BtnAlterar, consulta.BtnExcluir, consulta.BtnClonarProduto}) {
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    }
}

TEST_F(CadastroProdutos, ConsultaAbreOCadastroNoNovoENoAlterarEPesquisaDeNovo) {
    const int id = produto("AGUA MINERAL");
    TFrmProdutos consulta;
    abre(consulta);
    struct Caso {
        QPushButton* botao;
        int esperado;
    } const casos[]{{consulta.BtnNovo, 0}, {consulta.BtnAlterar, id}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        int aberto = -1;
        quandoAbrir<TFrmCadProdutos>([this, &aberto](TFrmCadProdutos& cadastro) {
            aberto = cadastro.sIDProduto;
            // p() here is the products module's view, the one the register opened on.
            p().define("DESCRICAO", "AGUA COM GAS");
            p().define("CODIGO_NCM", "09012100");
            cadastro.ActConfirmar->trigger();
        });
        // The existing product is selected before each click, so Alterar opens that one.
        consulta.CdsConsulta.localiza("ID", id);
        QTest::mouseClick(c.botao, Qt::LeftButton);
        EXPECT_EQ(aberto, c.esperado);
        EXPECT_TRUE(descricoes(consulta).contains("AGUA COM GAS"));
    }
    EXPECT_EQ(noBancoUm("select count(*) from produtos where descricao = 'AGUA COM GAS'"), "2");
}

} // namespace
