// The defaults every new record of the product views receives.
#include "tests/products/uAmbienteProdutos.h"

#include <functional>

using dataset::ClientDataSet;

namespace {

class NovosRegistros : public AmbienteProdutos {
protected:
    // Builds the generator name by appending _ID to the table name and reads it with gen_id(…, 0)
    // from the one-row rdb$database, so the generator is not advanced. A new record that draws one
    // value from it should therefore hold the value read here plus one.
    static int geradorAtual(const QString& tabela) {
        return ConsultaValor(
                   QStringLiteral("select gen_id(%1_ID, 0) from rdb$database").arg(tabela))
            .toInt();
    }

    // A saved product current in CdsProdutos and a saved group current in CdsGrupo.
    void preparaProdutoEGrupo() {
        acrescentaProduto();
        // idProduto keeps the product's ID so that kCasos can expect it copied into the foreign
        // keys of the side tables.
        idProduto = gravaERele();
        // Group 77 is written straight to the database, so Dados_Grupo must run after it for
        // CdsGrupo to hold it. The SUBGRUPO case expects IDGRUPO 77 because this group is the
        // current one.
        ExecutaComando("insert into grupo (id, descricao, ativo, ativo_venda) "
                       "values (77, 'BEBIDAS', 'T', 'T')");
        ASSERT_TRUE(produtos->Dados_Grupo());
    }

    // Stays 0 until preparaProdutoEGrupo runs, so only tests that call it should pass this value
    // to esperados.
    int idProduto = 0;
};

using Valores = QList<std::pair<const char*, QVariant>>;

// One side view under test: where its ID comes from, how to reach and open the view, and which
// field values a fresh record must show.
struct CasoNovo {
    const char* gerador; // table whose generator gives ID; empty when none
    // Returns the view from whichever module owns it, either the main module or the products
    // module.
    std::function<ClientDataSet&(TDmTrevalo&, TDmProdutos&)> visao;
    // Opens the view before the append. GRUPO and SUBGRUPO pass an empty one and use the views as
    // preparaProdutoEGrupo left them.
    std::function<void(TDmTrevalo&, TDmProdutos&)> abre;
    // Takes the saved product's ID so a case can expect it in a field. An empty QVariant means the
    // field must be null.
    std::function<Valores(int idProduto)> esperados;
};

// Each lambda uses only one of its two modules, hence [[maybe_unused]] on both. The macro is
// undefined right after kCasos.
#define VISAO(modulo, cds)                                                                         \
    []([[maybe_unused]] TDmTrevalo& t, [[maybe_unused]] TDmProdutos& p) -> ClientDataSet& {        \
        return modulo.cds;                                                                         \
    }

const QList<CasoNovo> kCasos{
    {"ESTOQUE", VISAO(p, CdsEstoque), [](auto&, auto& p) { p.Dados_Estoque(0, 0); },
     [](int) {
         return Valores{{"IDEMPRESA", 1}, {"IDPRODUTO", {}}, {"QUANTIDADE", {}}};
     }},
    {"PRODUTO_ALIQUOTA", VISAO(p, CdsProduto_Aliquota),
     [](auto&, auto& p) { p.Dados_Produto_Aliquota(0, ""); },
     [](int id) {
         return Valores{
             {"IDPRODUTO", id}, {"ALIQUOTA", 0.0}, {"REDUCAO_BASE", 0.0}, {"UF", {}}, {"CST", {}}};
     }},
    {"", VISAO(p, CdsProdutoComposto), [](auto&, auto& p) { p.Dados_ProdComposto(0); },
     [](int id) {
         // There is no generator for this view. ID is expected to equal the current product's ID,
         // so the composition row belongs to that product.
         return Valores{{"ID", id}, {"ID_PRODUTO", {}}, {"QUANTIDADE", {}}};
     }},
    {"PRODUTO_FORNECEDOR", VISAO(p, CdsProdutoFornecedor),
     [](auto&, auto& p) { p.Dados_ProdFornecedor(0); },
     [](int id) {
         return Valores{{"IDPRODUTO", id}, {"IDFORNECEDOR", {}}};
     }},
    {"GRUPO", VISAO(p, CdsGrupo), [](auto&, auto&) {},
     [](int) {
         return Valores{{"ATIVO", "T"}, {"ATIVO_VENDA", "T"}, {"DESCRICAO", {}}};
     }},
    {"SUBGRUPO", VISAO(p, CdsSubGrupo), [](auto&, auto&) {},
     [](int) {
         // 77 is the group left current by preparaProdutoEGrupo.
         return Valores{{"IDGRUPO", 77}, {"ATIVO", "T"}, {"TIPO", {}}};
     }},
    {"PRODUTO_CORES", VISAO(p, CdsProdutoCor), [](auto&, auto& p) { p.Dados_ProdCor(); },
     [](int) {
         return Valores{{"NOME", {}}};
     }},
    {"PRODUTO_TAMANHO", VISAO(p, CdsProdutoTamanho), [](auto&, auto& p) { p.Dados_ProdTamanho(); },
     [](int) {
         // NUMERO is 1 because produto_tamanho has no rows yet.
         // TamanhoNovoGanhaONumeroSeguinteAoMaior covers the max-plus-one rule.
         return Valores{{"NUMERO", 1}, {"METRAGEM", {}}};
     }},
    {"", VISAO(p, CdsNCM), [](auto&, auto& p) { p.Dados_NCM("", 0); },
     [](int) {
         return Valores{{"EXCECAO", 0}, {"CODIGO", {}}};
     }},
    {"TABELA_COMISSAO", VISAO(t, CdsTabelaComissao),
     [](auto& t, auto&) { t.Dados_TabelaComissao(0); },
     [](int id) {
         // IDPRODUTO comes from the product current in the products module.
         // ComissaoSemModuloDeProdutosFicaSemProduto covers the case where that module is absent.
         return Valores{{"IDPRODUTO", id}, {"FAIXA_INI", {}}, {"COMISSAO", {}}};
     }},
};

#undef VISAO

} // namespace

TEST_F(NovosRegistros, ProdutoNovoRecebeOsPadroes) {
    // The global margin is expected to be copied into MARGEM_LUCRO of each new product.
    gMargemLucro = 42.5;
    // The generator is read before the append, so ID equal to antes + 1 shows that appending drew
    // exactly one value.
    const int antes = geradorAtual("PRODUTOS");
    produtos->Dados_Produto(0);
    produtos->CdsProdutos.acrescenta();
    const Valores esperados{
        {"ID", antes + 1},      {"MARGEM_LUCRO", 42.5},     {"QUANT_CAIXA", 1.0},
        {"ATIVO", "T"},         {"CONTROLAR_ESTOQUE", "S"}, {"IPPT", "T"},
        {"IAT", "T"},           {"FRACIONADO", "N"},        {"EDITA_DESC_PED", "N"},
        {"BENS_CONSUMO", "N"},  {"PROD_COMPONENTE", "N"},   {"PESAVEL", "N"},
        {"COMBUSTIVEL", "N"},   {"A_GRANEL", "N"},          {"ITEM_A_COMPOR", "N"},
        {"ALIQUOTA_ICMS", 0.0}, {"ALIQUOTA_IPI", 0.0},      {"ESTOQUE", 0.0},
        {"PRECO_COMPRA", 0.0},  {"PRECO_VENDA", 0.0},       {"TIPOPROD", 0},
        {"PERC_DESC", 0.0},     {"PERC_COM", 0.0},          {"TIPO_PRODUTO", 0},
        {"EXCECAO_NCM", 0},     {"DESCRICAO", {}},          {"CODIGO_NCM", {}},
        {"EAN13", {}},          {"TRIBUTACAO", {}},         {"REDUCAO_BASE", {}},
        {"SINCRONIZADO", {}},   {"MD5REGISTRO", {}},        {"GRUPO", {}},
    };
    for (const auto& [campo, valor] : esperados) {
        // Streaming campo names the failing field, since EXPECT_EQ alone would not tell which pair
        // differs.
        EXPECT_EQ(produtos->CdsProdutos.valor(campo), valor) << campo;
    }
}

TEST_F(NovosRegistros, ProdutoSemDescricaoOuNCMNaoEPostado) {
    // Each required field is cleared in turn. The post must fail, the record must stay in
    // insertion, and the last message must name the field.
    for (const char* falta : {"DESCRICAO", "CODIGO_NCM"}) {
        acrescentaProduto();
        produtos->CdsProdutos.define(falta, QVariant());
        EXPECT_FALSE(GravaAlteracoes(produtos->CdsProdutos)) << falta;
        EXPECT_EQ(produtos->CdsProdutos.estado(), ClientDataSet::Estado::Insercao) << falta;
        ASSERT_FALSE(mensagens.isEmpty());
        EXPECT_EQ(mensagens.last(), QStringLiteral("Field '%1' must have a value").arg(falta));
        // Cancelling puts the view back in browse, so the next acrescentaProduto starts a fresh
        // record.
        produtos->CdsProdutos.cancela();
    }
    // Neither failed post may reach the table.
    EXPECT_EQ(ConsultaValor("select count(*) from produtos").toInt(), 0);
}

TEST_F(NovosRegistros, TabelasLateraisRecebemIdentificadorEPadroes) {
    preparaProdutoEGrupo();
    for (const CasoNovo& caso : kCasos) {
        ClientDataSet& v = caso.visao(*trevalo, *produtos);
        caso.abre(*trevalo, *produtos);
        // The generator is read after abre and just before acrescenta, so only the append's own
        // draw counts. Cases with an empty name skip both the read and the ID check.
        const int antes = QString(caso.gerador).isEmpty() ? 0 : geradorAtual(caso.gerador);
        v.acrescenta();
        if (!QString(caso.gerador).isEmpty()) {
            EXPECT_EQ(v.inteiro("ID"), antes + 1) << caso.gerador;
        }
        for (const auto& [campo, valor] : caso.esperados(idProduto)) {
            EXPECT_EQ(v.valor(campo), valor) << caso.gerador << ' ' << campo;
        }
        // Cancelling drops the record so the next case starts from browse. The generator value it
        // drew is not given back.
        v.cancela();
    }
}

TEST_F(NovosRegistros, CopiasTomamORegistroAtualDaQueleMomento) {
    preparaProdutoEGrupo();
    ExecutaComando("insert into grupo (id, descricao, ativo, ativo_venda) "
                   "values (78, 'COMIDAS', 'T', 'T')");
    ASSERT_TRUE(produtos->Dados_Grupo());
    // localiza moves CdsGrupo to group 77. Each append is expected to copy the group that is
    // current at that moment, not the one current when the view opened.
    ASSERT_TRUE(produtos->CdsGrupo.localiza("ID", 77));
    produtos->CdsSubGrupo.acrescenta();
    EXPECT_EQ(produtos->CdsSubGrupo.inteiro("IDGRUPO"), 77);
    produtos->CdsSubGrupo.cancela();
    ASSERT_TRUE(produtos->CdsGrupo.localiza("ID", 78));
    produtos->CdsSubGrupo.acrescenta();
    EXPECT_EQ(produtos->CdsSubGrupo.inteiro("IDGRUPO"), 78);
}

TEST_F(NovosRegistros, TamanhoNovoGanhaONumeroSeguinteAoMaior) {
    // The test expects false while produto_tamanho is empty.
    ASSERT_FALSE(produtos->Dados_ProdTamanho());
    // Each saved row raises the table maximum, so the next append should get the following number:
    // 1, 2, 3.
    for (const int esperado : {1, 2, 3}) {
        produtos->CdsProdutoTamanho.acrescenta();
        EXPECT_EQ(produtos->CdsProdutoTamanho.inteiro("NUMERO"), esperado);
        produtos->CdsProdutoTamanho.define("METRAGEM", 1.5 * esperado);
        ASSERT_TRUE(GravaAlteracoes(produtos->CdsProdutoTamanho));
    }
    EXPECT_EQ(ConsultaValor("select max(numero) from produto_tamanho").toInt(), 3);
}

TEST_F(NovosRegistros, ComissaoSemModuloDeProdutosFicaSemProduto) {
    // With the global products module cleared, the commission row finds no product to copy.
    // IDPRODUTO stays null, the post is refused, and the record stays in insertion.
    DmProdutos = nullptr;
    trevalo->Dados_TabelaComissao(0);
    trevalo->CdsTabelaComissao.acrescenta();
    EXPECT_TRUE(trevalo->CdsTabelaComissao.nulo("IDPRODUTO"));
    EXPECT_FALSE(GravaAlteracoes(trevalo->CdsTabelaComissao));
    EXPECT_EQ(trevalo->CdsTabelaComissao.estado(), ClientDataSet::Estado::Insercao);
}
