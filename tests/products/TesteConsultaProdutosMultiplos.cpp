// The multi-select product lookup, the real window over a fresh database: the composite list and
// its question, ticking rows, and handing the ticked products back.
#include "products/uConsultaProdutos.h"
#include "products/uFrmProdutos_Multiplos.h"
#include "tests/products/TesteConsultaAmbiente.h"

#include <QPushButton>

using Dialogos::Resposta;
using Dialogos::Tipo;

namespace {

// The confirmation every search after the first one asks while the window is in composite mode;
// the tests compare it against the text of each shown dialog.
const QString kPergunta = QStringLiteral("É venda de produto com ADICIONAIS (composto)?");
// Grid column that holds the tick of each row. marcados reads it as "0" or "1", and the clicks
// that must tick a row target it.
constexpr int kSelecionado = 2;

class ConsultaMultiplos : public AmbienteConsulta {
protected:
    // Five products, four of them active. QUEIJO INATIVO, saved with "F", never shows up in any
    // list below. CAFE EXPRESSO shows up only in lists that are not the composite one.
    void SetUp() override {
        AmbienteConsulta::SetUp();
        combo = grava({QStringLiteral("COMBO A"), 1, "N", "T", 2});
        molho = grava({QStringLiteral("MOLHO EXTRA"), 0, "S", "T", 1});
        bacon = grava({QStringLiteral("BACON EXTRA"), 0, "S", "T", 1});
        grava({QStringLiteral("QUEIJO INATIVO"), 0, "S", "F", 1});
        cafe = grava({QStringLiteral("CAFE EXPRESSO"), 0, "N", "T", 1});
    }

    // The window as the composite-item screen opens it.
    std::unique_ptr<TFrmProdutos_Multiplos> abreMultiplos() {
        // Both flags are set before abre so that the very first list is already the composite one.
        // Opened without them (see SemModoCompostoNaoPergunta), the window lists all four active
        // products.
        auto janela = std::make_unique<TFrmProdutos_Multiplos>();
        janela->sApenasConsulta = true;
        janela->multiplo = true;
        abre(*janela);
        return janela;
    }

    static QStringList marcados(const TFrmProdutos_Multiplos& janela) {
        return colunaDaGrade(janela.GridDados, kSelecionado);
    }
    // Walks CdsAuxiliarMultiplo from first row to eof and collects ID_PRODUTO in row order. Each
    // handed-back row must carry only the product code, with ID_MESA, QUANT and PRECO left null.
    static QList<int> devolvidos(TFrmProdutos_Multiplos& janela) {
        QList<int> ids;
        dataset::ClientDataSet& aux = janela.CdsAuxiliarMultiplo;
        for (aux.primeiro(); !aux.eof(); aux.proximo()) {
            ids << aux.inteiro("ID_PRODUTO");
            EXPECT_TRUE(aux.nulo("ID_MESA") && aux.nulo("QUANT") && aux.nulo("PRECO"));
        }
        return ids;
    }

    // Codes answered by grava in SetUp, so each test can compare returned ids without knowing the
    // generated values.
    int combo = 0, molho = 0, bacon = 0, cafe = 0;
};

// The opening list is the composite one: additions first, then COMBO A. Nothing is ticked, no
// dialog has been shown yet, and focus waits in the search edit.
TEST_F(ConsultaMultiplos, PrimeiraListaTemCompostosEAdicionaisPorGrupoSemPergunta) {
    auto janela = abreMultiplos();
    EXPECT_EQ(janela->windowTitle(), "Consulta de Produtos");
    EXPECT_EQ(descricoes(*janela), QStringList({"BACON EXTRA", "MOLHO EXTRA", "COMBO A"}));
    EXPECT_EQ(marcados(*janela), QStringList({"0", "0", "0"}));
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
    EXPECT_TRUE(janela->movMesa);
    EXPECT_TRUE(janela->CdsAuxiliarMultiplo.vazio());
    EXPECT_EQ(QApplication::focusWidget(), janela->EdtLocalizar);
}

// Each case starts from an empty script with one queued answer, so exactly one dialog belongs to
// that search. Sim keeps the composite filter on and multiplo true. Nao drops it, so "" lists all
// four active products. With "EXTRA" both answers list the same two rows, because the text filter
// alone already excludes COMBO A and CAFE EXPRESSO.
TEST_F(ConsultaMultiplos, PerguntaAntesDeCadaPesquisaSeguinte) {
    struct Caso {
        Resposta resposta;
        QString texto;
        QStringList lista;
    };
    const Caso casos[] = {
        {Resposta::Nao, "", {"BACON EXTRA", "CAFE EXPRESSO", "COMBO A", "MOLHO EXTRA"}},
        {Resposta::Sim, "EXTRA", {"BACON EXTRA", "MOLHO EXTRA"}},
        {Resposta::Nao, "EXTRA", {"BACON EXTRA", "MOLHO EXTRA"}},
        {Resposta::Sim, "", {"BACON EXTRA", "MOLHO EXTRA", "COMBO A"}},
    };
    auto janela = abreMultiplos();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        roteiro.limpa();
        roteiro.responde(c.resposta);
        pesquisa(*janela, PesqDescricao, c.texto);
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        EXPECT_EQ(roteiro.mostrados().first().tipo, Tipo::Confirmacao);
        EXPECT_EQ(roteiro.mostrados().first().texto, kPergunta);
        EXPECT_EQ(descricoes(*janela), c.lista);
        EXPECT_EQ(janela->multiplo, c.resposta.botao == Resposta::Sim);
    }
}

// With neither flag set, no search asks the question and movMesa stays false; a search by code
// narrows the list to that one product.
TEST_F(ConsultaMultiplos, SemModoCompostoNaoPergunta) {
    auto janela = std::make_unique<TFrmProdutos_Multiplos>();
    abre(*janela);
    EXPECT_EQ(descricoes(*janela),
              QStringList({"BACON EXTRA", "CAFE EXPRESSO", "COMBO A", "MOLHO EXTRA"}));
    pesquisa(*janela, PesqCodigo, QString::number(cafe));
    EXPECT_EQ(descricoes(*janela), QStringList({"CAFE EXPRESSO"}));
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
    EXPECT_FALSE(janela->movMesa);
}

// Each case opens a fresh window so no tick carries over. Clicking column 1 also toggles the tick.
// Trace of {2, 1, 2}: row 2 goes on then off and row 1 goes on, giving "0","1","0". Ticking never
// closes the window or shows a dialog.
TEST_F(ConsultaMultiplos, CliqueMarcaEDesmarca) {
    struct Caso {
        QList<int> cliques;
        QStringList marcas;
    };
    const Caso casos[] = {
        {{0}, {"1", "0", "0"}},
        {{0, 0}, {"0", "0", "0"}},
        {{2, 1, 2}, {"0", "1", "0"}},
    };
    for (const Caso& c : casos) {
        auto janela = abreMultiplos();
        for (const int linha : c.cliques) {
            clicaCelula(janela->GridDados, linha, 1);
        }
        EXPECT_EQ(marcados(*janela), c.marcas);
        EXPECT_TRUE(janela->isVisible());
        EXPECT_TRUE(roteiro.mostrados().isEmpty());
    }
}

// Rows are ticked in the order 2, 0, 1, yet the ids come back in list order (bacon, molho, combo),
// not in click order. One information dialog is shown, then the window closes.
TEST_F(ConsultaMultiplos, IncluirDevolveOsMarcadosNaOrdemDaListaEFecha) {
    auto janela = abreMultiplos();
    for (const int linha : {2, 0, 1}) {
        clicaCelula(janela->GridDados, linha, kSelecionado);
    }
    QTest::mouseClick(janela->BtnIncluirProdutos, Qt::LeftButton);
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados().first().tipo, Tipo::Informacao);
    EXPECT_EQ(roteiro.mostrados().first().texto, "Itens selecionados com sucesso!!!");
    EXPECT_EQ(devolvidos(*janela), QList<int>({bacon, molho, combo}));
    EXPECT_FALSE(janela->isVisible());
}

// A new search rebuilds the list, so the two earlier ticks are lost. Including with nothing ticked
// shows a single information message, keeps the window open and hands nothing back.
TEST_F(ConsultaMultiplos, MarcasNaoSobrevivemAUmaPesquisaENadaMarcadoMantemAberta) {
    auto janela = abreMultiplos();
    clicaCelula(janela->GridDados, 0);
    clicaCelula(janela->GridDados, 2);
    roteiro.responde(Resposta::Sim);
    pesquisa(*janela, PesqDescricao, "");
    EXPECT_EQ(marcados(*janela), QStringList({"0", "0", "0"}));
    roteiro.limpa();
    QTest::mouseClick(janela->BtnIncluirProdutos, Qt::LeftButton);
    EXPECT_EQ(roteiro.textos(), QStringList({"Não há itens selecionados!!!"}));
    EXPECT_EQ(roteiro.mostrados().first().tipo, Tipo::Informacao);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->CdsAuxiliarMultiplo.vazio());
}

// Enter on the grid closes the window but fills nothing in CdsAuxiliarMultiplo, even with a row
// ticked.
TEST_F(ConsultaMultiplos, EnterNaGradeFechaSemEntregarOsMarcados) {
    auto janela = abreMultiplos();
    clicaCelula(janela->GridDados, 1);
    janela->GridDados->setFocus();
    tecla(Qt::Key_Return);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(janela->CdsAuxiliarMultiplo.vazio());
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
}

TEST_F(ConsultaMultiplos, CompostoEmNegritoEColunaDeSelecao) {
    auto janela = abreMultiplos();
    QStringList visiveis;
    for (int c = 0; c < janela->GridDados->model()->columnCount(); ++c) {
        if (!janela->GridDados->isColumnHidden(c)) {
            visiveis << janela->GridDados->model()->headerData(c, Qt::Horizontal).toString();
        }
    }
    EXPECT_EQ(visiveis, QStringList({"EAN", "Descrição", "Selecionado", "Unid.", "Estoque",
                                     "Preço Unit.", "CST", "CFOP", "Aliq.ICMS", "IPPT", "IAT",
                                     "Cód.Interno", "Referência"}));
    // A row with no FontRole value counts as not bold.
    const auto negrito = [&](int linha) {
        const QVariant fonte = janela->GridDados->model()->index(linha, 1).data(Qt::FontRole);
        return fonte.isValid() && fonte.value<QFont>().bold();
    };
    EXPECT_TRUE(negrito(0)); // the current row
    EXPECT_FALSE(negrito(1));
    EXPECT_TRUE(negrito(2)); // COMBO A, a composite product
    EXPECT_NE(janela->GridDados->itemDelegateForColumn(kSelecionado),
              janela->GridDados->itemDelegateForColumn(1));
    // Painting the list with its check boxes does not fail.
    EXPECT_FALSE(janela->GridDados->grab().isNull());
}

} // namespace
