// The Dados_ routines of the products: searches by parameter, the stock that follows the
// product, the subgroups that follow the group, and text typed with SQL metacharacters.
#include "lib/uProdutos.h"
#include "tests/products/uAmbienteProdutos.h"

using dataset::ClientDataSet;

namespace {

// Saves products through the shared fixture and writes the other tables straight to the database,
// so each Dados_ routine is checked against rows whose contents the test knows.
class DadosProdutos : public AmbienteProdutos {
protected:
    // A saved product; answers its code.
    int criaProduto(const QString& descricao) {
        // The description is saved and the record reread, so the code returned is the one the
        // database generated.
        acrescentaProduto(descricao);
        return gravaERele();
    }

    static void criaEstoque(int id, int idEmpresa, int idProduto, double quantidade) {
        // Every id is given explicitly, so callers must pass distinct ids.
        ExecutaComando("insert into estoque (id, idempresa, idproduto, quantidade) "
                       "values (:pID, :pEmpresa, :pProduto, :pQuant)",
                       {{"pID", id},
                        {"pEmpresa", idEmpresa},
                        {"pProduto", idProduto},
                        {"pQuant", quantidade}});
    }

    static void criaAliquota(int id, int idProduto, const QString& uf, double aliquota) {
        ExecutaComando("insert into produto_aliquota (id, idproduto, uf, aliquota) "
                       "values (:pID, :pProduto, :pUF, :pAliq)",
                       {{"pID", id}, {"pProduto", idProduto}, {"pUF", uf}, {"pAliq", aliquota}});
    }

    // The values of one column of every row of the view, in its order.
    static QStringList coluna(const ClientDataSet& v, const QString& campo) {
        // Values are trimmed so that padding in stored text does not affect the comparisons.
        QStringList valores;
        for (qsizetype i = 0; i < v.quantidade(); ++i) {
            valores << v.valor(i, v.indiceCampo(campo)).toString().trimmed();
        }
        return valores;
    }

    static int contaLinhas(const QString& tabela) {
        // The table name is formatted into the statement; only fixed names are passed here.
        return ConsultaValor(QStringLiteral("select count(*) from %1").arg(tabela)).toInt();
    }
};

// Texts that would change a statement they were joined into, one longer than any column, and one
// with an accented letter.
const QStringList kMetacaracteres{
    "22' or '1'='1", "'; delete from tab_cest; --", "\"", "'", QString(300, '2'), "22é"};

} // namespace

// Each call replaces the loaded product, so there is never more than one row. An unknown code
// answers false and leaves the dataset empty.
TEST_F(DadosProdutos, ProdutoCarregaUmSoProdutoPeloCodigo) {
    const int primeiro = criaProduto("CAFE");
    const int segundo = criaProduto("SUCO");
    ASSERT_TRUE(produtos->Dados_Produto(primeiro));
    EXPECT_EQ(produtos->CdsProdutos.quantidade(), 1);
    EXPECT_EQ(produtos->CdsProdutos.texto("DESCRICAO"), "CAFE");
    ASSERT_TRUE(produtos->Dados_Produto(segundo));
    EXPECT_EQ(produtos->CdsProdutos.quantidade(), 1);
    EXPECT_EQ(produtos->CdsProdutos.texto("DESCRICAO"), "SUCO");
    EXPECT_FALSE(produtos->Dados_Produto(segundo + 100));
    EXPECT_TRUE(produtos->CdsProdutos.vazio());
}

// Stock is filtered by gIDEmpresa. Under company 1, CAFE shows 12; SUCO gives an open but empty
// dataset; AGUA has stock only in company 2 and so shows nothing. Switching to 2 makes CAFE show
// 99.
TEST_F(DadosProdutos, EstoqueAcompanhaOProdutoNaEmpresaDaSessao) {
    const int comEstoque = criaProduto("CAFE");
    const int semEstoque = criaProduto("SUCO");
    const int soOutraEmpresa = criaProduto("AGUA");
    criaEstoque(1, 1, comEstoque, 12);
    criaEstoque(2, 2, comEstoque, 99);
    criaEstoque(3, 2, soOutraEmpresa, 7);

    ASSERT_TRUE(produtos->Dados_Produto(comEstoque));
    ASSERT_EQ(produtos->CdsEstoque.quantidade(), 1);
    EXPECT_DOUBLE_EQ(produtos->CdsEstoque.real("QUANTIDADE"), 12);
    EXPECT_EQ(produtos->CdsEstoque.inteiro("IDEMPRESA"), 1);

    ASSERT_TRUE(produtos->Dados_Produto(semEstoque));
    EXPECT_TRUE(produtos->CdsEstoque.ativo());
    EXPECT_TRUE(produtos->CdsEstoque.vazio());

    ASSERT_TRUE(produtos->Dados_Produto(soOutraEmpresa));
    EXPECT_TRUE(produtos->CdsEstoque.vazio());

    gIDEmpresa = 2;
    ASSERT_TRUE(produtos->Dados_Produto(comEstoque));
    EXPECT_DOUBLE_EQ(produtos->CdsEstoque.real("QUANTIDADE"), 99);

    // A product that does not exist leaves no stock shown either.
    ASSERT_FALSE(produtos->Dados_Produto(comEstoque + 100));
    EXPECT_TRUE(produtos->CdsEstoque.vazio());
}

// Groups come back ordered by description, so ACOUGUE (id 2) is current first and its subgroup 20
// is loaded. Moving to BEBIDAS reloads the subgroups to 10 and 11; these are sorted here because
// their order is not checked.
TEST_F(DadosProdutos, SubgruposAcompanhamOGrupo) {
    ExecutaComando("insert into grupo (id, descricao, ativo, ativo_venda) values "
                   "(1, 'BEBIDAS', 'T', 'T')");
    ExecutaComando("insert into grupo (id, descricao, ativo, ativo_venda) values "
                   "(2, 'ACOUGUE', 'T', 'T')");
    ExecutaComando("insert into subgrupo (id, idgrupo, descricao, ativo) values "
                   "(10, 1, 'SUCOS', 'T')");
    ExecutaComando("insert into subgrupo (id, idgrupo, descricao, ativo) values "
                   "(11, 1, 'REFRIGERANTES', 'T')");
    ExecutaComando("insert into subgrupo (id, idgrupo, descricao, ativo) values "
                   "(20, 2, 'BOVINOS', 'T')");
    ASSERT_TRUE(produtos->Dados_Grupo());
    EXPECT_EQ(coluna(produtos->CdsGrupo, "DESCRICAO"), QStringList({"ACOUGUE", "BEBIDAS"}));
    EXPECT_EQ(coluna(produtos->CdsSubGrupo, "ID"), QStringList({"20"}));
    produtos->CdsGrupo.proximo();
    QStringList ids = coluna(produtos->CdsSubGrupo, "ID");
    ids.sort();
    EXPECT_EQ(ids, QStringList({"10", "11"}));
    // No group 3 exists, so no subgroup is found.
    EXPECT_FALSE(produtos->Dados_SubGrupo(3));
}

// The CEST table arrives with rows already loaded. Two rows are added whose NCMs differ only in
// the last digit, to tell an exact match from a prefix match.
TEST_F(DadosProdutos, CestPeloInicioDoNCM) {
    const int todas = contaLinhas("tab_cest");
    ASSERT_GT(todas, 3);
    ExecutaComando("insert into tab_cest (cest, ncm, descricao) values "
                   "('9999901', '22021000', 'TESTE MESMO NCM')");
    ExecutaComando("insert into tab_cest (cest, ncm, descricao) values "
                   "('9999902', '22021001', 'TESTE OUTRO NCM')");

    // An empty text lists every row, the two added ones included.
    ASSERT_TRUE(produtos->Dados_Cest(""));
    EXPECT_EQ(produtos->CdsCest.quantidade(), todas + 2);

    ASSERT_TRUE(produtos->Dados_Cest("22021000"));
    for (const QString& ncm : coluna(produtos->CdsCest, "NCM")) {
        EXPECT_EQ(ncm, "22021000");
    }
    EXPECT_EQ(produtos->CdsCest.quantidade(),
              ConsultaValor("select count(*) from tab_cest where ncm = '22021000'").toInt());

    // The seven-digit prefix "2202100" matches both 22021000 and 22021001, so the search is by the
    // start of the NCM.
    ASSERT_TRUE(produtos->Dados_Cest("2202100"));
    EXPECT_TRUE(coluna(produtos->CdsCest, "NCM").contains("22021001"));
    for (const QString& ncm : coluna(produtos->CdsCest, "NCM")) {
        EXPECT_TRUE(ncm.startsWith("2202100")) << ncm.toStdString();
    }

    ASSERT_TRUE(produtos->Dados_Cest("22"));
    EXPECT_EQ(produtos->CdsCest.quantidade(),
              ConsultaValor("select count(*) from tab_cest where ncm starting with '22'").toInt());

    EXPECT_FALSE(produtos->Dados_Cest("99"));
    EXPECT_TRUE(produtos->CdsCest.vazio());
    // The second call's text only: nothing of the first one stays.
    ASSERT_TRUE(produtos->Dados_Cest("22030000"));
    EXPECT_EQ(coluna(produtos->CdsCest, "CEST").size(),
              ConsultaValor("select count(*) from tab_cest where ncm = '22030000'").toInt());
}

// Each text finds nothing and the table keeps its row count, so the text is used only as search
// data.
TEST_F(DadosProdutos, CestComCaracteresDeSQLSoMudaABusca) {
    const int todas = contaLinhas("tab_cest");
    for (const QString& texto : kMetacaracteres) {
        EXPECT_FALSE(produtos->Dados_Cest(texto)) << texto.toStdString();
        EXPECT_EQ(contaLinhas("tab_cest"), todas);
    }
    // The wildcards of LIKE match as wildcards, within the search.
    ASSERT_TRUE(produtos->Dados_Cest("%"));
    EXPECT_EQ(produtos->CdsCest.quantidade(), todas);
    ASSERT_TRUE(produtos->Dados_Cest("2203000_"));
    EXPECT_EQ(produtos->CdsCest.quantidade(),
              ConsultaValor("select count(*) from tab_cest where ncm = '22030000'").toInt());
}

// Three states for CAFE and one for SUCO, to check both the filter by product and the filter by
// state.
TEST_F(DadosProdutos, AliquotasDoProdutoComESemEstado) {
    const int id = criaProduto("CAFE");
    const int outro = criaProduto("SUCO");
    criaAliquota(1, id, "SP", 18);
    criaAliquota(2, id, "RJ", 20);
    criaAliquota(3, id, "MG", 18);
    criaAliquota(4, outro, "SP", 12);

    // An empty state lists all of the product's states; the order is not checked, so they are
    // sorted first.
    ASSERT_TRUE(produtos->Dados_Produto_Aliquota(id, ""));
    QStringList ufs = coluna(produtos->CdsProduto_Aliquota, "UF");
    ufs.sort();
    EXPECT_EQ(ufs, QStringList({"MG", "RJ", "SP"}));

    ASSERT_TRUE(produtos->Dados_Produto_Aliquota(id, "RJ"));
    ASSERT_EQ(produtos->CdsProduto_Aliquota.quantidade(), 1);
    EXPECT_DOUBLE_EQ(produtos->CdsProduto_Aliquota.real("ALIQUOTA"), 20);

    ASSERT_TRUE(produtos->Dados_Produto_Aliquota(outro, "SP"));
    EXPECT_DOUBLE_EQ(produtos->CdsProduto_Aliquota.real("ALIQUOTA"), 12);
    // SUCO has a rate only for SP, so RJ answers false.
    EXPECT_FALSE(produtos->Dados_Produto_Aliquota(outro, "RJ"));
    // Without a state again, every row of the product: the state of the last call is gone.
    ASSERT_TRUE(produtos->Dados_Produto_Aliquota(id, ""));
    EXPECT_EQ(produtos->CdsProduto_Aliquota.quantidade(), 3);
}

TEST_F(DadosProdutos, AliquotasComCaracteresDeSQLSoMudamABusca) {
    const int id = criaProduto("CAFE");
    criaAliquota(1, id, "SP", 18);
    // Unlike the CEST search, "%" and "_" find nothing here, so the state is matched exactly and
    // not as a pattern.
    for (const QString& uf : kMetacaracteres + QStringList{"%", "_"}) {
        EXPECT_FALSE(produtos->Dados_Produto_Aliquota(id, uf)) << uf.toStdString();
        EXPECT_EQ(contaLinhas("produto_aliquota"), 1);
    }
}

TEST_F(DadosProdutos, NCMPeloCodigoEExcecao) {
    const int todos = contaLinhas("ncm");
    ASSERT_TRUE(produtos->Dados_NCM());
    EXPECT_EQ(produtos->CdsNCM.quantidade(), todos);
    // The second argument decides whether the code is found at all: with 0 exactly one row comes
    // back, with 1 none does.
    ASSERT_TRUE(produtos->Dados_NCM("22021000", 0));
    EXPECT_EQ(produtos->CdsNCM.quantidade(), 1);
    EXPECT_EQ(produtos->CdsNCM.texto("CODIGO"), "22021000");
    EXPECT_FALSE(produtos->Dados_NCM("22021000", 1));
    // A prefix is not enough: both "2202100" and "2202100%" find nothing, so the code is compared
    // exactly.
    EXPECT_FALSE(produtos->Dados_NCM("2202100", 0));
    for (const QString& texto : kMetacaracteres + QStringList{"%", "_", "2202100%"}) {
        EXPECT_FALSE(produtos->Dados_NCM(texto, 0)) << texto.toStdString();
        EXPECT_EQ(contaLinhas("ncm"), todos);
    }
}

TEST_F(DadosProdutos, ComposicaoFornecedoresCoresETamanhos) {
    const int composto = criaProduto("PRATO FEITO");
    const int arroz = criaProduto("ARROZ");
    const int feijao = criaProduto("FEIJAO");
    // The id column of produto_composto holds the composite product's code and id_produto holds
    // each item, which gives PRATO FEITO two rows and ARROZ none.
    ExecutaComando("insert into produto_composto (id, id_produto, quantidade) values "
                   "(:pID, :pItem, 2)",
                   {{"pID", composto}, {"pItem", arroz}});
    ExecutaComando("insert into produto_composto (id, id_produto, quantidade) values "
                   "(:pID, :pItem, 1)",
                   {{"pID", composto}, {"pItem", feijao}});
    ExecutaComando("insert into produto_fornecedor (id, idproduto, idfornecedor) values "
                   "(1, :pID, 5)",
                   {{"pID", arroz}});
    ExecutaComando("insert into produto_cores (id, nome) values (1, 'VERDE')");
    ExecutaComando("insert into produto_cores (id, nome) values (2, 'AZUL')");
    ExecutaComando("insert into produto_tamanho (id, numero, metragem) values (1, 7, 1.5)");
    ExecutaComando("insert into produto_tamanho (id, numero, metragem) values (2, 3, 0.5)");

    ASSERT_TRUE(produtos->Dados_ProdComposto(composto));
    EXPECT_EQ(produtos->CdsProdutoComposto.quantidade(), 2);
    EXPECT_FALSE(produtos->Dados_ProdComposto(arroz));
    ASSERT_TRUE(produtos->Dados_ProdFornecedor(arroz));
    EXPECT_EQ(produtos->CdsProdutoFornecedor.inteiro("IDFORNECEDOR"), 5);
    EXPECT_FALSE(produtos->Dados_ProdFornecedor(feijao));
    ASSERT_TRUE(produtos->Dados_ProdCor());
    // Colours come back ordered by name and sizes by numero, not by id.
    EXPECT_EQ(coluna(produtos->CdsProdutoCor, "NOME"), QStringList({"AZUL", "VERDE"}));
    ASSERT_TRUE(produtos->Dados_ProdTamanho());
    EXPECT_EQ(coluna(produtos->CdsProdutoTamanho, "NUMERO"), QStringList({"3", "7"}));
}

// The next size number is one above the highest stored. Trace: 1 on an empty table; 8 after 7;
// still 8 after the lower 3 and after a null number, which is ignored.
TEST_F(DadosProdutos, ProximoNumeroTamanhoUmAcimaDoMaior) {
    EXPECT_EQ(ProximoNumeroTamanho(), 1);
    ExecutaComando("insert into produto_tamanho (id, numero) values (1, 7)");
    EXPECT_EQ(ProximoNumeroTamanho(), 8);
    ExecutaComando("insert into produto_tamanho (id, numero) values (2, 3)");
    EXPECT_EQ(ProximoNumeroTamanho(), 8);
    ExecutaComando("insert into produto_tamanho (id, numero) values (3, null)");
    EXPECT_EQ(ProximoNumeroTamanho(), 8);
}

TEST_F(DadosProdutos, FornecedorLevaONomeDaListaDeFornecedores) {
    const int id = criaProduto("CAFE");
    // The supplier list is replaced by one row, supplier 5 named TORREFACAO BOA. The name is then
    // set to something else on purpose.
    trevalo->CdsConsulta.reescreve({"select 5 as id, 'TORREFACAO BOA' as nome from rdb$database"});
    // No supplier exists yet, so the answer is false; the dataset is still open and takes a new
    // row.
    ASSERT_FALSE(produtos->Dados_ProdFornecedor(id));
    produtos->CdsProdutoFornecedor.acrescenta();
    produtos->CdsProdutoFornecedor.define("IDFORNECEDOR", 5);
    produtos->CdsProdutoFornecedor.define("NOME_FORNECEDOR", "OUTRO NOME");
    ASSERT_TRUE(GravaAlteracoes(produtos->CdsProdutoFornecedor));
    // The saved name is the one from the supplier list, not the one set on the row.
    EXPECT_EQ(ConsultaValor("select nome_fornecedor from produto_fornecedor where idproduto = :pID",
                            {{"pID", id}})
                  .toString(),
              "TORREFACAO BOA");
}
