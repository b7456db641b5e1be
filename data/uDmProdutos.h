#pragma once

// The products data module: products with their stock, state tax rows, composition, suppliers,
// groups, colours and sizes, and the NCM, CEST and PIS/COFINS lists.
#include "data/uCamposProdutos.h"
#include "lib/uLibrary.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Query.h"

class TDmProdutos {
public:
    // Builds the views on gConexao, sets their handlers and their display formats (the money
    // mask comes from DmTrevalo's fiscal configuration when DmTrevalo exists); reads nothing.
    TDmProdutos();
    TDmProdutos(const TDmProdutos&) = delete;
    TDmProdutos& operator=(const TDmProdutos&) = delete;

    // --- each reopens one view and answers whether it holds a row
    // The product fID; its stock in the session's company follows.
    bool Dados_Produto(int fID);
    bool Dados_Estoque(int pIDProduto, int pIDEmpresa);
    bool Dados_Grupo(); // every group, by description; the first one's subgroups follow
    bool Dados_SubGrupo(int fIDGrupo);
    // The product's state rows; only those of the state pUF when it is not empty.
    bool Dados_Produto_Aliquota(int pIDProd, const QString& pUF);
    bool Dados_ProdComposto(int fID); // the components of composite product fID
    bool Dados_ProdFornecedor(int fIDProduto);
    bool Dados_ProdCor();     // every colour, by name
    bool Dados_ProdTamanho(); // every size, by number
    bool Dados_NCM();         // every NCM code
    bool Dados_NCM(const QString& pCodigo, int pExcecao);
    // The CEST rows whose NCM begins with pNCM ("%" and "_" in it match as in LIKE); every row
    // when it is empty.
    bool Dados_Cest(const QString& pNCM);
    bool Dados_CST_Pis_Cofins();

    // Deletes, in one transaction, the stock, state tax and commission rows of a product that is
    // not in the database: what the register's tools saved for a new product the user then
    // cancelled. A product in the database keeps its rows.
    void ExcluiLinhasProdutoNaoGravado(int pIDProduto);

    // --- handlers (uDmProdutosRegras.cpp)
    void CdsProdutosNewRecord(dataset::ClientDataSet& DataSet);
    // Derives the sale price when it is 0, the bar code when empty, marks the product not
    // synchronised and stores its digest. Throws fb::Erro, leaving the record in edit, when the
    // price must be derived under margin on the sale price with a margin of 100 or more.
    void CdsProdutosBeforePost(dataset::ClientDataSet& DataSet);
    void CdsProdutosAfterScroll(dataset::ClientDataSet& DataSet);
    void CdsEstoqueNewRecord(dataset::ClientDataSet& DataSet);
    void CdsProduto_AliquotaNewRecord(dataset::ClientDataSet& DataSet);
    void CdsProdutoCompostoNewRecord(dataset::ClientDataSet& DataSet);
    void CdsProdutoFornecedorNewRecord(dataset::ClientDataSet& DataSet);
    // Copies into NOME_FORNECEDOR the NOME of the row's supplier in DmTrevalo's CdsConsulta (the
    // supplier list), which moves to it; empty when the list does not hold that supplier.
    void CdsProdutoFornecedorBeforePost(dataset::ClientDataSet& DataSet);
    void CdsGrupoNewRecord(dataset::ClientDataSet& DataSet);
    void CdsGrupoAfterScroll(dataset::ClientDataSet& DataSet);
    void CdsSubGrupoNewRecord(dataset::ClientDataSet& DataSet);
    void CdsProdutoCorNewRecord(dataset::ClientDataSet& DataSet);
    void CdsProdutoTamanhoNewRecord(dataset::ClientDataSet& DataSet);
    void CdsNCMNewRecord(dataset::ClientDataSet& DataSet);

    static QString DspProdutosGetTableName() { return QStringLiteral("PRODUTOS"); }
    static QString DspEstoqueGetTableName() { return QStringLiteral("ESTOQUE"); }
    static QString DspProduto_AliquotaGetTableName() { return QStringLiteral("PRODUTO_ALIQUOTA"); }
    static QString DspProdutoCompostoGetTableName() { return QStringLiteral("PRODUTO_COMPOSTO"); }
    static QString DspProdutoFornecedorGetTableName() {
        return QStringLiteral("PRODUTO_FORNECEDOR");
    }
    static QString DspGrupoGetTableName() { return QStringLiteral("GRUPO"); }
    static QString DspSubGrupoGetTableName() { return QStringLiteral("SUBGRUPO"); }
    static QString DspProdutoCorGetTableName() { return QStringLiteral("PRODUTO_CORES"); }
    static QString DspProdutoTamanhoGetTableName() { return QStringLiteral("PRODUTO_TAMANHO"); }
    static QString DspNCMGetTableName() { return QStringLiteral("NCM"); }
    static QString DspCestGetTableName() { return QStringLiteral("TAB_CEST"); }

    // --- views
    dataset::Query QryProdutos{
        {QStringLiteral("select * from produtos"), QStringLiteral("where produtos.id = :pID")},
        gConexao};
    dataset::Provider DspProdutos{QryProdutos};
    dataset::ClientDataSet CdsProdutos{DspProdutos, CamposProdutos()};

    dataset::Query QryEstoque{{QStringLiteral("select * from estoque"),
                               QStringLiteral("where estoque.idproduto = :pIDProd"),
                               QStringLiteral("and estoque.idempresa = :pIDEmpresa")},
                              gConexao};
    dataset::Provider DspEstoque{QryEstoque};
    dataset::ClientDataSet CdsEstoque{DspEstoque, CamposEstoque()};

    dataset::Query QryProduto_Aliquota{{QStringLiteral("select * from produto_aliquota"),
                                        QStringLiteral("where produto_aliquota.idproduto = :pID")},
                                       gConexao};
    dataset::Provider DspProduto_Aliquota{QryProduto_Aliquota};
    dataset::ClientDataSet CdsProduto_Aliquota{DspProduto_Aliquota, CamposProdutoAliquota()};

    dataset::Query QryProdutoComposto{{QStringLiteral("select * from produto_composto"),
                                       QStringLiteral("where produto_composto.id = :pID")},
                                      gConexao};
    dataset::Provider DspProdutoComposto{QryProdutoComposto};
    dataset::ClientDataSet CdsProdutoComposto{DspProdutoComposto, CamposProdutoComposto()};

    dataset::Query QryProdutoFornecedor{
        {QStringLiteral("Select * from produto_fornecedor"),
         QStringLiteral("where produto_fornecedor.idProduto = :pIDProd")},
        gConexao};
    dataset::Provider DspProdutoFornecedor{QryProdutoFornecedor};
    dataset::ClientDataSet CdsProdutoFornecedor{DspProdutoFornecedor, CamposProdutoFornecedor()};

    dataset::Query QryGrupo{
        {QStringLiteral("select * from grupo"), QStringLiteral("order by grupo.descricao")},
        gConexao};
    dataset::Provider DspGrupo{QryGrupo};
    dataset::ClientDataSet CdsGrupo{DspGrupo, CamposGrupo()};

    dataset::Query QrySubGrupo{
        {QStringLiteral("select * from subgrupo"), QStringLiteral("where idgrupo = :pID")},
        gConexao};
    dataset::Provider DspSubGrupo{QrySubGrupo};
    dataset::ClientDataSet CdsSubGrupo{DspSubGrupo, CamposSubGrupo()};

    dataset::Query QryProdutoCor{
        {QStringLiteral("select * from produto_cores p"), QStringLiteral("order by p.nome")},
        gConexao};
    dataset::Provider DspProdutoCor{QryProdutoCor};
    dataset::ClientDataSet CdsProdutoCor{DspProdutoCor, CamposProdutoCor()};

    dataset::Query QryProdutoTamanho{
        {QStringLiteral("select * from produto_tamanho p"), QStringLiteral("order by p.numero")},
        gConexao};
    dataset::Provider DspProdutoTamanho{QryProdutoTamanho};
    dataset::ClientDataSet CdsProdutoTamanho{DspProdutoTamanho, CamposProdutoTamanho()};

    // Rewritten by Dados_NCM.
    dataset::Query QryNCM{{QStringLiteral("select * from NCM")}, gConexao};
    dataset::Provider DspNCM{QryNCM};
    dataset::ClientDataSet CdsNCM{DspNCM, CamposNCM()};

    // Rewritten by Dados_Cest.
    dataset::Query QryCest{{QStringLiteral("select * from tab_cest c")}, gConexao};
    dataset::Provider DspCest{QryCest};
    dataset::ClientDataSet CdsCest{DspCest, CamposCest()};

    dataset::Query QryCSTPisCofins{{QStringLiteral("select * from cst_pis_cofins")}, gConexao};
    dataset::Provider DspCSTPisCofins{QryCSTPisCofins};
    dataset::ClientDataSet CdsCSTPisCofins{DspCSTPisCofins, CamposCSTPisCofins()};

private:
    void ligaVisoes();
    void formataCampos();
};

extern TDmProdutos* DmProdutos;
