// The product views and the product lists of the main module: their declarations against the
// database, the tables they write, and the display formats set at creation.
#include "tests/apoio/uColunasBanco.h"
#include "tests/products/uAmbienteProdutos.h"

#include <functional>

using dataset::ClientDataSet;
using dataset::DefCampo;

namespace {

using VisoesProdutos = AmbienteProdutos;

// A table name, an accessor that picks the view from either module, and the key the view should
// declare.
struct CasoVisao {
    const char* tabela;
    std::function<ClientDataSet&(TDmTrevalo&, TDmProdutos&)> visao;
    QStringList chave; // as the view declares it
};

// Each lambda takes both modules but uses only one, so both parameters are marked as possibly
// unused.
#define VISAO(modulo, cds)                                                                         \
    []([[maybe_unused]] TDmTrevalo& t, [[maybe_unused]] TDmProdutos& p) -> ClientDataSet& {        \
        return modulo.cds;                                                                         \
    }

// Views built with t come from the main module, those built with p from the products module.
const QList<CasoVisao> kVisoes{
    {"PRODUTOS", VISAO(p, CdsProdutos), {"ID"}},
    {"ESTOQUE", VISAO(p, CdsEstoque), {"ID"}},
    {"PRODUTO_ALIQUOTA", VISAO(p, CdsProduto_Aliquota), {"ID"}},
    {"PRODUTO_COMPOSTO", VISAO(p, CdsProdutoComposto), {"ID", "ID_PRODUTO"}},
    {"PRODUTO_FORNECEDOR", VISAO(p, CdsProdutoFornecedor), {"ID"}},
    {"GRUPO", VISAO(p, CdsGrupo), {"ID"}},
    {"SUBGRUPO", VISAO(p, CdsSubGrupo), {"ID"}},
    {"PRODUTO_CORES", VISAO(p, CdsProdutoCor), {"ID"}},
    {"PRODUTO_TAMANHO", VISAO(p, CdsProdutoTamanho), {"ID"}},
    {"NCM", VISAO(p, CdsNCM), {"CODIGO", "EXCECAO"}},
    {"TAB_CEST", VISAO(p, CdsCest), {"CEST", "NCM"}},
    // Read only, and declared without a key column.
    {"CST_PIS_COFINS", VISAO(p, CdsCSTPisCofins), {}},
    {"CST", VISAO(t, CdsCST), {"CODIGO"}},
    {"CFOP", VISAO(t, CdsCFOP), {"CFCOD"}},
    {"CSOSN", VISAO(t, CdsCSOSN), {"CODIGO"}},
    {"TABELA_COMISSAO", VISAO(t, CdsTabelaComissao), {"ID"}},
};

#undef VISAO

} // namespace

// Columns are compared as whole lists, so any change in order, type, size or nullability fails;
// the table name labels each mismatch.
TEST_F(VisoesProdutos, DeclaramCadaColunaDaTabelaNaOrdemComTipoTamanhoEObrigatoriedade) {
    for (const CasoVisao& caso : kVisoes) {
        EXPECT_EQ(ColunasDeclaradas(caso.visao(*trevalo, *produtos)),
                  ColunasNoBanco(*gConexao, caso.tabela))
            << caso.tabela;
    }
}

// For a keyless view the expectation is empty; otherwise the database's primary key must match
// both the view's declaration and the list here, e.g. NCM with CODIGO and EXCECAO.
TEST_F(VisoesProdutos, ChaveDeclaradaEAChavePrimariaDaTabela) {
    for (const CasoVisao& caso : kVisoes) {
        const QStringList esperada =
            caso.chave.isEmpty() ? QStringList() : ChaveNoBanco(*gConexao, caso.tabela);
        EXPECT_EQ(ChaveDeclarada(caso.visao(*trevalo, *produtos)), esperada) << caso.tabela;
        EXPECT_EQ(caso.chave, esperada) << caso.tabela;
    }
}

// Each view's provider must write to the same upper-case table it reads.
TEST_F(VisoesProdutos, GravamNaTabelaQueLeem) {
    for (const CasoVisao& caso : kVisoes) {
        EXPECT_EQ(caso.visao(*trevalo, *produtos).provider().nomeTabela(), caso.tabela)
            << caso.tabela;
    }
}

// The reference tables are expected to open with a true result, while group, colour, size and the
// commission table for 1 are expected to give false.
TEST_F(VisoesProdutos, AbremSobreOBancoDeReferencias) {
    EXPECT_TRUE(trevalo->Dados_CST());
    EXPECT_TRUE(trevalo->Dados_CFOP());
    EXPECT_TRUE(trevalo->Dados_CSOSN());
    EXPECT_TRUE(produtos->Dados_CST_Pis_Cofins());
    EXPECT_TRUE(produtos->Dados_NCM());
    // Ordered as the statements ask.
    for (ClientDataSet* v : {&trevalo->CdsCST, &trevalo->CdsCFOP}) {
        // Each row is compared with the one before it on the first column as text; the comparison
        // is strict, so a duplicate also fails.
        for (qsizetype i = 1; i < v->quantidade(); ++i) {
            EXPECT_LT(v->valor(i - 1, 0).toString(), v->valor(i, 0).toString());
        }
    }
    EXPECT_FALSE(produtos->Dados_Grupo());
    EXPECT_FALSE(produtos->Dados_ProdCor());
    EXPECT_FALSE(produtos->Dados_ProdTamanho());
    EXPECT_FALSE(trevalo->Dados_TabelaComissao(1));
}

struct CasoFormato {
    const char* campo;
    std::function<ClientDataSet&(TDmProdutos&)> visao;
    QString exibicao;
    QString edicao;
};

TEST_F(VisoesProdutos, FormatosDosCamposVemDaCriacaoDoModulo) {
    // The money mask comes from the main module's PAFECF.gMascaraDec, which the fixture sets to
    // kMascaraDinheiro; the percentage format is fixed.
    const QString dinheiro = kMascaraDinheiro;
    const QString percentual = "##,##0.00";
    const auto produto = [](TDmProdutos& p) -> ClientDataSet& { return p.CdsProdutos; };
    const auto composto = [](TDmProdutos& p) -> ClientDataSet& { return p.CdsProdutoComposto; };
    const auto fornecedor = [](TDmProdutos& p) -> ClientDataSet& { return p.CdsProdutoFornecedor; };
    const auto tamanho = [](TDmProdutos& p) -> ClientDataSet& { return p.CdsProdutoTamanho; };
    // VALOR_COMPRA has a display format but no edit format, and DATA_ULTCOMPRA pairs a date
    // display with an input mask.
    const QList<CasoFormato> casos{
        {"PRECO_COMPRA", produto, dinheiro, dinheiro},
        {"PRECO_VENDA", produto, dinheiro, dinheiro},
        {"VALOR", composto, dinheiro, dinheiro},
        {"VALOR_COMPRA", fornecedor, dinheiro, ""},
        {"ALIQUOTA_ICMS", produto, percentual, percentual},
        {"ALIQUOTA_IPI", produto, percentual, percentual},
        {"MARGEM_LUCRO", produto, percentual, percentual},
        {"REDUCAO_BASE", produto, percentual, percentual},
        {"FRETE", produto, percentual, percentual},
        {"OUTRAS_DESP", produto, percentual, percentual},
        {"CUSTO_OPER", produto, percentual, percentual},
        {"ALIQ_SSIMPLES", produto, percentual, percentual},
        {"METRAGEM", tamanho, percentual, percentual},
        {"QUANTIDADE", composto, "###,###,###0.000", "###,###,###0.000"},
        {"DATA_ULTCOMPRA", fornecedor, "dd/mm/yyyy", "!99/99/0000;1; "},
        // Fields without a format of their own.
        {"ESTOQUE", produto, "", ""},
        {"DATA_ESTOQUE", produto, "", ""},
        {"ALIQUOTA_PIS", produto, "", ""},
    };
    for (const CasoFormato& c : casos) {
        // Fields are looked up by name in the view chosen for each case.
        const DefCampo& d = c.visao(*produtos).campo(c.campo);
        EXPECT_EQ(d.formatoExibicao, c.exibicao) << c.campo;
        EXPECT_EQ(d.formatoEdicao, c.edicao) << c.campo;
    }
}

TEST_F(VisoesProdutos, SemOModuloPrincipalODinheiroFicaSemMascara) {
    // With the main module cleared before the products module is built, prices get no mask, while
    // percentages keep their fixed format.
    DmTrevalo = nullptr;
    const TDmProdutos semPrincipal;
    EXPECT_EQ(semPrincipal.CdsProdutos.campo("PRECO_VENDA").formatoExibicao, "");
    EXPECT_EQ(semPrincipal.CdsProdutos.campo("MARGEM_LUCRO").formatoExibicao, "##,##0.00");
}
