// The product lookup, the real window over a fresh database: what each mode lists, the food
// mode's automatic pick, the searches and their failures, deleting, and the clone.
#include "data/uDmClientes.h"
#include "products/uConsultaProdutos.h"
#include "products/uFrmCadProdutos.h"
#include "products/uFrmEstoqueLojas.h"
#include "products/uFrmProdutoCores.h"
#include "products/uFrmProdutoTamanho.h"
#include "products/uFrmProdutos.h"
#include "products/uFrmProdutos_Multiplos.h"
#include "tests/products/TesteConsultaAmbiente.h"

#include <QHeaderView>
#include <QPushButton>

using Dialogos::Resposta;
using Dialogos::Tipo;

namespace {

// Fixture over a fresh database: SetUp writes four products that management mode lists and one
// inactive one, and keeps the codes of the four for the cases to compare against.
class ConsultaProdutos : public AmbienteConsulta {
protected:
    void SetUp() override {
        AmbienteConsulta::SetUp();
        // AGUA and CAFE are plain products with bar codes of 13 and 14 digits. COMBO has tipoprod
        // 1 and BACON is an item to compose; food mode leaves both out. CAFE INATIVO has ativo "F"
        // and appears in neither mode.
        agua = grava({QStringLiteral("AGUA MINERAL"), 0, "N", "T", 1, "7891000100103"});
        cafe = grava({QStringLiteral("CAFE EXPRESSO"), 0, "N", "T", 1, "78910001001030"});
        combo = grava({QStringLiteral("COMBO EXECUTIVO"), 1});
        bacon = grava({QStringLiteral("BACON EXTRA"), 0, "S"});
        grava({QStringLiteral("CAFE INATIVO"), 0, "N", "F"});
    }

    // The window as the table screens open it (food mode), or in management mode.
    std::unique_ptr<TFrmProdutos> abreLookup(bool comida) {
        // sIDProd starts at 0, so a window closed without a pick leaves 0, which the
        // management-mode cases expect.
        auto janela = std::make_unique<TFrmProdutos>();
        janela->sIDProd = 0;
        // Food mode sets registraMesa, isFood and sApenasConsulta together; management mode leaves
        // all three at their defaults.
        if (comida) {
            janela->registraMesa = 1;
            janela->isFood = true;
            janela->sApenasConsulta = true;
        }
        abre(*janela);
        return janela;
    }

    // Counts every product row, inactive ones included, so a case can check that nothing was added
    // or removed.
    static int quantosProdutos() {
        return ConsultaValor(QStringLiteral("select count(*) from produtos")).toInt();
    }

    int agua = 0, cafe = 0, combo = 0, bacon = 0;
};

// Food mode lists only AGUA and CAFE and starts the search on "Código"; management mode lists the
// four active products by description. Neither mode shows a dialog on opening.
TEST_F(ConsultaProdutos, PrimeiraListaSegueOModo) {
    struct Caso {
        bool comida;
        QStringList lista;
        QString tipo;
    };
    const Caso casos[] = {
        {true, {"AGUA MINERAL", "CAFE EXPRESSO"}, "Código"},
        {false, {"AGUA MINERAL", "BACON EXTRA", "CAFE EXPRESSO", "COMBO EXECUTIVO"}, "Descrição"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comida);
        auto janela = abreLookup(c.comida);
        EXPECT_EQ(janela->windowTitle(), "Consulta de Produtos");
        EXPECT_EQ(descricoes(*janela), c.lista);
        EXPECT_EQ(janela->CbxTipoPesq->currentText(), c.tipo);
        EXPECT_TRUE(janela->isVisible());
        EXPECT_TRUE(roteiro.mostrados().isEmpty());
        // Shown: the first row was picked already, but the window stayed open.
        EXPECT_EQ(janela->sIDProd, c.comida ? agua : 0);
    }
}

// 250 more products make 254 rows, more than the grid reads at opening; scrolling to the bottom
// again and again makes the model fetch the rest in order.
TEST_F(ConsultaProdutos, CatalogoGrandeChegaAGradeAosPoucosSemPerderLinha) {
    QStringList esperadas = {"AGUA MINERAL", "BACON EXTRA", "CAFE EXPRESSO", "COMBO EXECUTIVO"};
    for (int i = 0; i < 250; ++i) {
        // The number is zero-padded to three digits ("PRODUTO 000" to "PRODUTO 249"), so the
        // description order matches the write order, and all of them sort after "COMBO EXECUTIVO".
        const QString d = QStringLiteral("PRODUTO %1").arg(i, 3, 10, QLatin1Char('0'));
        grava({d});
        esperadas << d;
    }
    auto janela = abreLookup(false);
    QAbstractItemModel* modelo = janela->GridDados->model();
    EXPECT_LT(modelo->rowCount(), esperadas.size()) << "only the first rows are read at opening";
    // The loop stops after ten rounds, so a model that keeps offering rows fails the next check
    // instead of hanging the test.
    for (int voltas = 0; modelo->canFetchMore({}) && voltas < 10; ++voltas) {
        janela->GridDados->scrollToBottom();
        QApplication::processEvents();
    }
    EXPECT_FALSE(modelo->canFetchMore({}));
    EXPECT_EQ(descricoes(*janela), esperadas);
}

// CAFE has stock in company 1 and AGUA only in company 2; every product gets the same price and
// ICMS rate, so the first row's formatted values can be checked.
TEST_F(ConsultaProdutos, GradeMostraColunasTitulosEFormatos) {
    ExecutaComando("insert into estoque (id, idempresa, idproduto, quantidade) values (1, 1, :p, "
                   "1234.5)",
                   {{"p", cafe}});
    ExecutaComando(
        "insert into estoque (id, idempresa, idproduto, quantidade) values (2, 2, :p, 7)",
        {{"p", agua}});
    ExecutaComando("update produtos set preco_venda = 1500.5, aliquota_icms = 18");
    auto janela = abreLookup(false);
    QStringList visiveis;
    // Headings of the columns not hidden, collected left to right.
    for (int c = 0; c < janela->GridDados->model()->columnCount(); ++c) {
        if (!janela->GridDados->isColumnHidden(c)) {
            visiveis << janela->GridDados->model()->headerData(c, Qt::Horizontal).toString();
        }
    }
    EXPECT_EQ(visiveis, QStringList({"EAN", "Descrição", "Cor", "Tam.", "Unid.", "Estoque",
                                     "Preço Unit.", "CST", "CFOP", "Aliq.ICMS", "IPPT", "IAT",
                                     "Cód.Interno", "Referência"}));
    // AGUA has stock only in another company: empty here.
    EXPECT_EQ(colunaDaGrade(janela->GridDados, 5), QStringList({"", "", "1.234,500", ""}));
    // Price in Brazilian format, with a dot for thousands and two decimals, while stock shows
    // three decimals ("1.234,500").
    EXPECT_EQ(colunaDaGrade(janela->GridDados, 6).first(), "1.500,50");
    EXPECT_EQ(colunaDaGrade(janela->GridDados, 9).first(), "18,00");
}

// Every visible column shows its heading and each value whole, whichever row is current (the
// current row is bold); only the description may cut a long text.
TEST_F(ConsultaProdutos, ColunasCabemTitulosEValores) {
    // Wide values (a seven-digit stock, a six-digit price and a long reference) test each column's
    // width against text that is hard to fit.
    ExecutaComando("insert into estoque (id, idempresa, idproduto, quantidade) values (1, 1, :p, "
                   "1234567.5)",
                   {{"p", cafe}});
    ExecutaComando("update produtos set preco_venda = 123456.78, aliquota_icms = 18, "
                   "cst_interno = '060', cfop_interno = '5405', referencia = 'REF-00000000000001'");
    // The plain window and TFrmProdutos_Multiplos are both checked, each with its own grid.
    for (const bool multiplo : {false, true}) {
        SCOPED_TRACE(multiplo);
        std::unique_ptr<TFrmProdutos> janela;
        if (multiplo) {
            janela = std::make_unique<TFrmProdutos_Multiplos>();
        } else {
            janela = std::make_unique<TFrmProdutos>();
        }
        abre(*janela);
        DbGrid* grade = janela->GridDados;
        ASSERT_EQ(grade->model()->rowCount(), 4);
        for (int linha = 0; linha < grade->model()->rowCount(); ++linha) {
            // Each row is made current in turn, because the current row is drawn bold and so needs
            // more width.
            janela->CdsConsulta.vaiPara(linha);
            for (int c = 0; c < grade->model()->columnCount(); ++c) {
                const QString titulo = grade->model()->headerData(c, Qt::Horizontal).toString();
                // The description is skipped, as it is the one column allowed to cut its text.
                if (grade->isColumnHidden(c) || titulo == "Descrição") {
                    continue;
                }
                SCOPED_TRACE(titulo.toStdString());
                // Both the heading's size hint and the cell's size hint must fit within the
                // column's width.
                EXPECT_LE(grade->horizontalHeader()->sectionSizeHint(c), grade->columnWidth(c));
                EXPECT_LE(grade->sizeHintForIndex(grade->model()->index(linha, c)).width(),
                          grade->columnWidth(c))
                    << grade->model()->index(linha, c).data().toString().toStdString();
            }
        }
    }
}

// In food mode a search that finds rows stores the first row's code in sIDProd and hides the
// window.
TEST_F(ConsultaProdutos, ModoComidaEscolheAPrimeiraLinhaEFecha) {
    struct Caso {
        int tipo;
        QString texto;
        int esperado;
    };
    const Caso casos[] = {
        {PesqCodigo, QString::number(cafe), cafe},
        {PesqDescricao, "A", agua},        // both contain A: the first in description order
        {PesqDescricao, "EXPRESSO", cafe}, // a word anywhere in the description
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        auto janela = abreLookup(true);
        janela->CbxTipoPesq->setCurrentIndex(c.tipo);
        digita(janela->EdtLocalizar, c.texto);
        // The first Enter only moves focus from the text box to SbLocalizar, which the focus check
        // confirms; the second Enter activates the button.
        tecla(Qt::Key_Return); // to "Localizar"
        EXPECT_EQ(QApplication::focusWidget(), janela->SbLocalizar);
        tecla(Qt::Key_Return); // presses it
        EXPECT_EQ(janela->sIDProd, c.esperado);
        EXPECT_FALSE(janela->isVisible());
    }
}

// A search with no rows keeps the window open with an empty grid and puts focus back in the text
// box. sIDProd keeps AGUA, picked when the window opened, and closing the window does not clear
// it.
TEST_F(ConsultaProdutos, ModoComidaSemResultadoDeixaAJanelaAberta) {
    auto janela = abreLookup(true);
    // A code of a composite product is outside the table filter, like a code that does not exist.
    for (const int codigo : {combo, 99999}) {
        digita(janela->EdtLocalizar, QString::number(codigo));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(janela->GridDados->model()->rowCount(), 0);
        EXPECT_EQ(janela->sIDProd, agua); // the first row of the list on show
        EXPECT_EQ(QApplication::focusWidget(), janela->EdtLocalizar);
    }
    QTest::mouseClick(janela->BtnFechar, Qt::LeftButton);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(janela->sIDProd, agua);
}

// Codes that are not whole numbers (letters, SQL-like text, a decimal point) show exactly one
// error naming the text, leave the dataset closed and the grid empty.
TEST_F(ConsultaProdutos, CodigoQueNaoEhNumeroDizEmPortuguesEDeixaAListaVazia) {
    for (const QString texto : {"12A", "1 OR 1=1", "1.5"}) {
        SCOPED_TRACE(texto.toStdString());
        auto janela = abreLookup(false);
        // Dialogs from opening are cleared, so only the search's dialog is counted.
        roteiro.limpa();
        pesquisa(*janela, PesqCodigo, texto);
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        EXPECT_EQ(roteiro.mostrados().first().tipo, Tipo::Erro);
        EXPECT_EQ(roteiro.mostrados().first().texto,
                  QStringLiteral("O código \"%1\" não é um número. Digite só os algarismos do "
                                 "código do produto.")
                      .arg(texto));
        EXPECT_FALSE(janela->CdsConsulta.ativo());
        EXPECT_EQ(janela->GridDados->model()->rowCount(), 0);
        // The next search works again.
        pesquisa(*janela, PesqCodigo, QString::number(bacon));
        EXPECT_EQ(descricoes(*janela), QStringList({"BACON EXTRA"}));
    }
}

// With the type on code, empty or blank text lists the same four rows as an empty description
// search, with no message. Each round first narrows the list to CAFE, so the full list has to come
// back.
TEST_F(ConsultaProdutos, CodigoVazioListaComoDescricaoVazia) {
    auto janela = abreLookup(false);
    pesquisa(*janela, PesqDescricao, "");
    const QStringList todos = descricoes(*janela);
    ASSERT_EQ(todos.size(), 4);
    for (const QString texto : {"", "   "}) {
        SCOPED_TRACE(texto.toStdString());
        pesquisa(*janela, PesqCodigo, QString::number(cafe));
        pesquisa(*janela, PesqCodigo, texto);
        EXPECT_EQ(descricoes(*janela), todos);
    }
    EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('|').toStdString();
}

// The food mode leaves the search on "Código" with no code; the search that follows the product
// register lists the table's products and, as every search of that mode, picks the first.
TEST_F(ConsultaProdutos, ModoComidaDepoisDoCadastroDeProdutoNaoReclamaDoCodigoVazio) {
    // The register needs DmClientes; it points at this local object and is set back to null before
    // the object is destroyed at the end of the test.
    TDmClientes clientes; // the register lists the states
    DmClientes = &clientes;
    auto janela = abreLookup(true);
    ASSERT_EQ(janela->CbxTipoPesq->currentIndex(), PesqCodigo);
    ASSERT_TRUE(janela->EdtLocalizar->text().isEmpty());
    // quandoAbrir answers the register as it opens: it fills the description, NCM and purchase
    // price, then confirms.
    quandoAbrir<TFrmCadProdutos>([](TFrmCadProdutos& cadastro) {
        DmProdutos->CdsProdutos.define("DESCRICAO", "AGUA DE COCO");
        DmProdutos->CdsProdutos.define("CODIGO_NCM", "09012100");
        DmProdutos->CdsProdutos.define("PRECO_COMPRA", 3);
        cadastro.ActConfirmar->trigger();
    });
    // "Novo" opens the register. Afterwards no message may appear, and the food-mode search picks
    // "AGUA DE COCO", since "DE" sorts before "MINERAL", and hides the window.
    QTest::mouseClick(janela->BtnNovo, Qt::LeftButton);
    EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('|').toStdString();
    // The new product comes first in description order.
    EXPECT_EQ(janela->sIDProd, ConsultaValor("select id from produtos where descricao = "
                                             "'AGUA DE COCO'")
                                   .toInt());
    EXPECT_FALSE(janela->isVisible());
    DmClientes = nullptr;
}

// COMBO gets reference "REF-77", so "F-7" matches it as part of the text; a bar code must match
// whole, so the 12-digit prefix and "%" find nothing.
TEST_F(ConsultaProdutos, PesquisasPorTipo) {
    ExecutaComando("update produtos set referencia = 'REF-77' where id = :p", {{"p", combo}});
    struct Caso {
        int tipo;
        QString texto;
        QStringList lista;
    };
    const Caso casos[] = {
        {PesqEAN, "7891000100103", {"AGUA MINERAL"}},
        {PesqEAN, "78910001001030", {"CAFE EXPRESSO"}},
        {PesqEAN, "789100010010", {}}, // part of a bar code finds nothing
        {PesqEAN, "%", {}},
        {PesqReferencia, "F-7", {"COMBO EXECUTIVO"}},
        {PesqDescricao, "EXTRA", {"BACON EXTRA"}},
        {PesqDescricao, "", {"AGUA MINERAL", "BACON EXTRA", "CAFE EXPRESSO", "COMBO EXECUTIVO"}},
        {PesqCodigo, QString::number(cafe), {"CAFE EXPRESSO"}},
    };
    auto janela = abreLookup(false);
    // Reference and bar code are understood by the search, though the list does not offer them.
    janela->CbxTipoPesq->addItems({"Referência", "Código de barras"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        pesquisa(*janela, c.tipo, c.texto);
        EXPECT_EQ(descricoes(*janela), c.lista);
    }
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
}

// "COCO D'AGUA" holds an apostrophe. Quoted and SQL-like texts must act only as search text: each
// finds rows only where it appears in a description, no message appears, and the product count
// stays the same.
TEST_F(ConsultaProdutos, CaracteresDoSqlNoTextoSoMudamAPesquisa) {
    grava({QStringLiteral("COCO D'AGUA")});
    const int antes = quantosProdutos();
    struct Caso {
        QString texto;
        QStringList lista;
    };
    const Caso casos[] = {
        {"' OR '1'='1", {}},
        {"'; DELETE FROM PRODUTOS; --", {}},
        {"D'AGUA", {"COCO D'AGUA"}},
        {"\") OR (1=1", {}},
    };
    auto janela = abreLookup(false);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        pesquisa(*janela, PesqDescricao, c.texto);
        EXPECT_EQ(descricoes(*janela), c.lista);
    }
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
    EXPECT_EQ(quantosProdutos(), antes);
}

// Lower-case typing shows in upper case in the box and still finds CAFE EXPRESSO.
TEST_F(ConsultaProdutos, TextoDigitadoViraMaiusculas) {
    auto janela = abreLookup(false);
    pesquisa(*janela, PesqDescricao, "expresso");
    EXPECT_EQ(janela->EdtLocalizar->text(), "EXPRESSO");
    EXPECT_EQ(descricoes(*janela), QStringList({"CAFE EXPRESSO"}));
}

// Row 2 is CAFE EXPRESSO. In pick mode Enter stores its code and closes the window. In management
// mode the question is answered "Sim", the register opens on that product and is cancelled, and
// the window stays open with sIDProd 0.
TEST_F(ConsultaProdutos, EnterNaGradeEscolheSoNoModoDeEscolha) {
    TDmClientes clientes; // the register opened in management mode lists the states
    DmClientes = &clientes;
    for (const bool escolha : {true, false}) {
        SCOPED_TRACE(escolha);
        auto janela = std::make_unique<TFrmProdutos>();
        janela->sApenasConsulta = escolha;
        abre(*janela);
        janela->GridDados->setFocus();
        janela->CdsConsulta.vaiPara(2);
        int cadastro = 0;
        if (!escolha) {
            roteiro.responde(Resposta::Sim);
            quandoAbrir<TFrmCadProdutos>([&cadastro](TFrmCadProdutos& c) {
                cadastro = c.sIDProduto;
                c.ActCancelar->trigger();
            });
        }
        tecla(Qt::Key_Return);
        EXPECT_EQ(janela->sIDProd, escolha ? cafe : 0);
        EXPECT_EQ(cadastro, escolha ? 0 : cafe); // management mode edits the row's product
        EXPECT_EQ(janela->isVisible(), !escolha);
    }
    DmClientes = nullptr;
}

// Column 12 is "Cód.Interno"; a click five pixels into its heading sorts by code, which puts the
// rows in the order SetUp wrote them: AGUA, CAFE, COMBO, BACON.
TEST_F(ConsultaProdutos, TituloClicadoOrdenaAGrade) {
    auto janela = abreLookup(false);
    QHeaderView* titulos = janela->GridDados->horizontalHeader();
    const int codigo = 12; // "Cód.Interno"
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(codigo) + 5, titulos->height() / 2));
    EXPECT_EQ(colunaDaGrade(janela->GridDados, codigo),
              QStringList({QString::number(agua), QString::number(cafe), QString::number(combo),
                           QString::number(bacon)}));
}

// Each round asks exactly one question. With "Não" BACON stays in the list and in the database;
// with "Sim" it leaves both, and the refreshed search no longer shows it.
TEST_F(ConsultaProdutos, ExcluirPerguntaEPesquisaDeNovo) {
    for (const bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        auto janela = abreLookup(false);
        // Row 1 in description order.
        janela->CdsConsulta.vaiPara(1); // BACON EXTRA
        roteiro.limpa();
        roteiro.responde(sim ? Resposta::Sim : Resposta::Nao);
        QTest::mouseClick(janela->BtnExcluir, Qt::LeftButton);
        EXPECT_EQ(roteiro.textos(), QStringList({"Confirma a exclusão do produto selecionado?"}));
        EXPECT_EQ(descricoes(*janela).contains("BACON EXTRA"), !sim);
        EXPECT_EQ(
            noBanco(QStringLiteral("select id from produtos where id = %1").arg(bacon)).size(),
            sim ? 0 : 1);
    }
}

// On an empty list neither "Excluir" nor Enter on the grid shows a dialog, the window stays open
// and sIDProd stays 0.
TEST_F(ConsultaProdutos, ListaVaziaNaoAgeNemPergunta) {
    auto janela = abreLookup(false);
    pesquisa(*janela, PesqDescricao, "NADA DISSO");
    QTest::mouseClick(janela->BtnExcluir, Qt::LeftButton);
    janela->GridDados->setFocus();
    tecla(Qt::Key_Return);
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->sIDProd, 0);
}

// Only the exact setting "S" shows the clone button, while "N" and empty hide it; the store stock
// button shows in every case.
TEST_F(ConsultaProdutos, ClonarSoApareceComOAjusteLigado) {
    for (const QString ajuste : {"S", "N", ""}) {
        DmTrevalo->sClonarProdutos = ajuste;
        TFrmProdutos janela;
        abre(janela);
        EXPECT_EQ(janela.BtnClonarProduto->isVisible(), ajuste == "S");
        EXPECT_TRUE(janela.BtnEstoqueLojas->isVisible());
    }
}

// Company 1 holds 3 units of CAFE. When the list is empty the stock window still opens, for
// product 0 with no rows.
TEST_F(ConsultaProdutos, EstoqueLojasMostraOEstoqueDoProdutoAtual) {
    ExecutaComando("insert into empresa (id, razao_social, crt, cod_assin, perfil_pafecf) "
                   "values (1, 'LOJA CENTRO', 0, 0, 'N')");
    ExecutaComando(
        "insert into estoque (id, idempresa, idproduto, quantidade) values (1, 1, :p, 3)",
        {{"p", cafe}});
    struct Caso {
        QString busca;
        int produto;
        int linhas;
    };
    const Caso casos[] = {{"EXPRESSO", cafe, 1}, {"NADA DISSO", 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.busca.toStdString());
        auto janela = abreLookup(false);
        pesquisa(*janela, PesqDescricao, c.busca);
        // These start at -1, so a stock window that never opens fails both checks.
        int visto = -1;
        int linhas = -1;
        quandoAbrir<TFrmEstoqueLoja>([&](TFrmEstoqueLoja& estoque) {
            visto = estoque.sIDProduto;
            linhas = static_cast<int>(estoque.CdsEstoque.quantidade());
            estoque.close();
        });
        QTest::mouseClick(janela->BtnEstoqueLojas, Qt::LeftButton);
        EXPECT_EQ(visto, c.produto);
        EXPECT_EQ(linhas, c.linhas);
    }
}

// Turns cloning on and writes one colour and one size, so each pick window has a single row to
// choose.
class ClonaProduto : public ConsultaProdutos {
protected:
    void SetUp() override {
        ConsultaProdutos::SetUp();
        DmTrevalo->sClonarProdutos = QStringLiteral("S");
        vermelho = GeraID(QStringLiteral("PRODUTO_CORES"));
        ExecutaComando("insert into produto_cores (id, nome) values (:p, 'VERMELHO')",
                       {{"p", vermelho}});
        grande = GeraID(QStringLiteral("PRODUTO_TAMANHO"));
        ExecutaComando("insert into produto_tamanho (id, numero, metragem) values (:p, 1, 42)",
                       {{"p", grande}});
    }
    // The colour and size windows: the one row picked with Enter, or closed without a choice.
    static void escolheCorETamanho(bool escolhe) {
        // Registers answers for the colour window and then the size window that the clone opens.
        quandoAbrir<TFrmProdutoCores>([escolhe](TFrmProdutoCores& j) { responde(j, escolhe); });
        quandoAbrir<TFrmProdutoTamanho>([escolhe](TFrmProdutoTamanho& j) { responde(j, escolhe); });
    }
    // Enter on the grid picks the current, and only, row; closing leaves no choice.
    static void responde(TFrmListaEscolha& lista, bool escolhe) {
        if (escolhe) {
            QTest::keyClick(lista.Grid, Qt::Key_Return);
        } else {
            lista.close();
        }
    }
    int vermelho = 0, grande = 0;
};

// AGUA already has that colour and size, so cloning into them adds no product and shows nothing.
TEST_F(ClonaProduto, NaMesmaCorETamanhoNadaAcontece) {
    ExecutaComando("update produtos set id_cor = :c, id_tamanho = :t where id = :p",
                   {{"c", vermelho}, {"t", grande}, {"p", agua}});
    const int antes = quantosProdutos();
    auto janela = abreLookup(false);
    escolheCorETamanho(true);
    QTest::mouseClick(janela->BtnClonarProduto, Qt::LeftButton);
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
    EXPECT_EQ(quantosProdutos(), antes);
}

// Cloning the current row (AGUA) into the other colour and size adds one product and loads it into
// DmProdutos->CdsProdutos with a new ID, the same description and the chosen colour and size.
TEST_F(ClonaProduto, EmOutraCorCriaOProdutoEOCarrega) {
    const int antes = quantosProdutos();
    auto janela = abreLookup(false);
    escolheCorETamanho(true);
    QTest::mouseClick(janela->BtnClonarProduto, Qt::LeftButton);
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
    EXPECT_EQ(quantosProdutos(), antes + 1);
    const int novo = DmProdutos->CdsProdutos.inteiro("ID");
    EXPECT_NE(novo, agua);
    EXPECT_EQ(DmProdutos->CdsProdutos.texto("DESCRICAO"), "AGUA MINERAL");
    EXPECT_EQ(DmProdutos->CdsProdutos.inteiro("ID_COR"), vermelho);
    EXPECT_EQ(DmProdutos->CdsProdutos.inteiro("ID_TAMANHO"), grande);
    // The list is not searched again.
    EXPECT_EQ(janela->GridDados->model()->rowCount(), 4);
}

// Both picks are refused and the product is gone, so cloning ends in exactly one warning.
TEST_F(ClonaProduto, FalhaMostraOAviso) {
    auto janela = abreLookup(false);
    // Another workstation removed the product after the list was read.
    ExecutaComando("delete from produtos where id = :p", {{"p", agua}});
    escolheCorETamanho(false);
    QTest::mouseClick(janela->BtnClonarProduto, Qt::LeftButton);
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados().first().tipo, Tipo::Aviso);
    EXPECT_EQ(roteiro.mostrados().first().texto, "Erro ao clonar o produto. Verifique!!!");
}

// The row's number in a list of 3 sets its style: the current row gets a yellow background with
// blue bold text, and the others alternate silver for even and green for odd. An empty list (total
// 0, atual -1) gives silver with an invalid text colour.
TEST(EstiloConsultaProdutos, CoresPorNumeroDoRegistroESelecao) {
    const QColor prata(192, 192, 192), verde(192, 220, 192);
    struct Caso {
        qsizetype registro, atual, total;
        QColor fundo, texto;
        bool negrito;
    };
    const Caso casos[] = {
        {0, 1, 3, prata, Qt::black, false}, {1, 0, 3, verde, Qt::black, false},
        {2, 0, 3, prata, Qt::black, false}, {1, 1, 3, Qt::yellow, Qt::blue, true},
        {0, -1, 0, prata, QColor(), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        const EstiloLinha e = EstiloLinhaConsultaProdutos(c.registro, c.atual, c.total);
        EXPECT_EQ(e.fundo, c.fundo);
        EXPECT_EQ(e.texto, c.texto);
        EXPECT_EQ(e.negrito, c.negrito);
    }
}

} // namespace
