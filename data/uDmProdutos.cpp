/*
 * Builds the products module. Each provider names its table, and the new-record, before-post and
 * after-scroll handlers are wired to the views. Money and percent display formats are set once.
 * The Dados_ methods either reopen a view's fixed select with new parameters or rewrite the select
 * to add optional filters. ExcluiLinhasProdutoNaoGravado removes rows that were saved for a
 * product that was never stored.
 */
#include "data/uDmProdutos.h"

#include "data/uDefinicaoCampos.h"
#include "data/uDmTrevalo.h"
#include "platform/fb/FbComando.h"

using dataset::ClientDataSet;

TDmProdutos* DmProdutos = nullptr;

namespace {

// A parameter compared with a text column takes the column's type, and the database refuses a
// value longer than the column. The text a user types is compared through this wider type, so a
// longer text is searched like any other.
QString textoDigitado(const char* parametro) {
    // For "pUF" this gives cast(:pUF as varchar(8191)). The name goes into the SQL text unquoted,
    // so only literal parameter names are passed.
    return QStringLiteral("cast(:%1 as varchar(8191))").arg(QLatin1String(parametro));
}

} // namespace

// Wiring comes before formatting. formataCampos reads DmTrevalo, so a module created before
// DmTrevalo gets an empty money mask.
TDmProdutos::TDmProdutos() {
    ligaVisoes();
    formataCampos();
}

void TDmProdutos::ligaVisoes() {
    DspProdutos.onGetTableName = DspProdutosGetTableName;
    DspEstoque.onGetTableName = DspEstoqueGetTableName;
    DspProduto_Aliquota.onGetTableName = DspProduto_AliquotaGetTableName;
    DspProdutoComposto.onGetTableName = DspProdutoCompostoGetTableName;
    DspProdutoFornecedor.onGetTableName = DspProdutoFornecedorGetTableName;
    DspGrupo.onGetTableName = DspGrupoGetTableName;
    DspSubGrupo.onGetTableName = DspSubGrupoGetTableName;
    DspProdutoCor.onGetTableName = DspProdutoCorGetTableName;
    DspProdutoTamanho.onGetTableName = DspProdutoTamanhoGetTableName;
    DspNCM.onGetTableName = DspNCMGetTableName;
    DspCest.onGetTableName = DspCestGetTableName;

    CdsProdutos.onNewRecord = [this](ClientDataSet& d) { CdsProdutosNewRecord(d); };
    CdsProdutos.beforePost = [this](ClientDataSet& d) { CdsProdutosBeforePost(d); };
    // Scrolling the products view reloads the stock view, and scrolling the groups view reloads
    // subgroups, so these child views follow their parent row.
    CdsProdutos.afterScroll = [this](ClientDataSet& d) { CdsProdutosAfterScroll(d); };
    CdsEstoque.onNewRecord = [this](ClientDataSet& d) { CdsEstoqueNewRecord(d); };
    CdsProduto_Aliquota.onNewRecord = [this](ClientDataSet& d) { CdsProduto_AliquotaNewRecord(d); };
    CdsProdutoComposto.onNewRecord = [this](ClientDataSet& d) { CdsProdutoCompostoNewRecord(d); };
    CdsProdutoFornecedor.onNewRecord = [this](ClientDataSet& d) {
        CdsProdutoFornecedorNewRecord(d);
    };
    CdsProdutoFornecedor.beforePost = [this](ClientDataSet& d) {
        CdsProdutoFornecedorBeforePost(d);
    };
    CdsGrupo.onNewRecord = [this](ClientDataSet& d) { CdsGrupoNewRecord(d); };
    CdsGrupo.afterScroll = [this](ClientDataSet& d) { CdsGrupoAfterScroll(d); };
    CdsSubGrupo.onNewRecord = [this](ClientDataSet& d) { CdsSubGrupoNewRecord(d); };
    CdsProdutoCor.onNewRecord = [this](ClientDataSet& d) { CdsProdutoCorNewRecord(d); };
    CdsProdutoTamanho.onNewRecord = [this](ClientDataSet& d) { CdsProdutoTamanhoNewRecord(d); };
    CdsNCM.onNewRecord = [this](ClientDataSet& d) { CdsNCMNewRecord(d); };
}

void TDmProdutos::formataCampos() {
    const QString dinheiro = DmTrevalo != nullptr ? DmTrevalo->PAFECF.gMascaraDec : QString();
    const QString percentual = QStringLiteral("##,##0.00");
    FormataCampos(CdsProdutos, {"PRECO_COMPRA", "PRECO_VENDA"}, dinheiro);
    FormataCampos(CdsProdutoComposto, {"VALOR"}, dinheiro);
    FormataCampos(CdsProdutoFornecedor, {"VALOR_COMPRA"}, dinheiro, false);
    FormataCampos(CdsProdutos,
                  {"ALIQUOTA_ICMS", "ALIQUOTA_IPI", "MARGEM_LUCRO", "REDUCAO_BASE", "FRETE",
                   "OUTRAS_DESP", "CUSTO_OPER", "ALIQ_SSIMPLES"},
                  percentual);
    FormataCampos(CdsProdutoTamanho, {"METRAGEM"}, percentual);
    // Quantities of components show three decimals, unlike the two of the percentages.
    FormataCampos(CdsProdutoComposto, {"QUANTIDADE"}, QStringLiteral("###,###,###0.000"));
    FormataDatasHoras(CdsProdutoFornecedor); // DATA_ULTCOMPRA
}

bool TDmProdutos::Dados_Produto(int fID) {
    // The select matches QryProdutos', so this undoes no filter. It only sets pID.
    return CdsProdutos.reescreve(
        {QStringLiteral("select * from produtos"), QStringLiteral("where produtos.id = :pID")},
        {{QStringLiteral("pID"), fID}});
}

bool TDmProdutos::Dados_Estoque(int pIDProduto, int pIDEmpresa) {
    // Keeps the fixed select, so both parameters must be given on every call.
    return CdsEstoque.reabre(
        {{QStringLiteral("pIDProd"), pIDProduto}, {QStringLiteral("pIDEmpresa"), pIDEmpresa}});
}

bool TDmProdutos::Dados_Grupo() {
    return CdsGrupo.reabre();
}

bool TDmProdutos::Dados_SubGrupo(int fIDGrupo) {
    return CdsSubGrupo.reabre({{QStringLiteral("pID"), fIDGrupo}});
}

bool TDmProdutos::Dados_Produto_Aliquota(int pIDProd, const QString& pUF) {
    QStringList sql{QStringLiteral("select * from produto_aliquota"),
                    QStringLiteral("where produto_aliquota.idproduto = :pID")};
    dataset::Parametros parametros{{QStringLiteral("pID"), pIDProd}};
    // Example: pUF "SP" appends "and produto_aliquota.uf = cast(:pUF as varchar(8191))" and the
    // pUF parameter. An empty pUF leaves only the product filter.
    if (!pUF.isEmpty()) {
        sql << QStringLiteral("and produto_aliquota.uf = ") + textoDigitado("pUF");
        parametros.append({QStringLiteral("pUF"), pUF});
    }
    return CdsProduto_Aliquota.reescreve(sql, parametros);
}

bool TDmProdutos::Dados_ProdComposto(int fID) {
    return CdsProdutoComposto.reabre({{QStringLiteral("pID"), fID}});
}

bool TDmProdutos::Dados_ProdFornecedor(int fIDProduto) {
    return CdsProdutoFornecedor.reabre({{QStringLiteral("pIDProd"), fIDProduto}});
}

bool TDmProdutos::Dados_ProdCor() {
    return CdsProdutoCor.reabre();
}

bool TDmProdutos::Dados_ProdTamanho() {
    return CdsProdutoTamanho.reabre();
}

bool TDmProdutos::Dados_NCM() {
    // Rewriting removes the code and exception filter that the other overload may have added.
    return CdsNCM.reescreve({QStringLiteral("select * from NCM")});
}

bool TDmProdutos::Dados_NCM(const QString& pCodigo, int pExcecao) {
    return CdsNCM.reescreve(
        {QStringLiteral("select * from NCM"),
         QStringLiteral("where NCM.codigo = ") + textoDigitado("pCodigo"),
         QStringLiteral("and NCM.excecao = :pExcecao")},
        {{QStringLiteral("pCodigo"), pCodigo}, {QStringLiteral("pExcecao"), pExcecao}});
}

bool TDmProdutos::Dados_Cest(const QString& pNCM) {
    return CdsCest.reescreve({QStringLiteral("select * from tab_cest c"),
                              QStringLiteral("where c.ncm like ") + textoDigitado("pNCM")},
                             {{QStringLiteral("pNCM"), pNCM + QLatin1Char('%')}});
}

bool TDmProdutos::Dados_CST_Pis_Cofins() {
    return CdsCSTPisCofins.reabre();
}

// The transaction comes from ExecutaComRetentativa on the default connection, and the body commits
// it itself.
void TDmProdutos::ExcluiLinhasProdutoNaoGravado(int pIDProduto) {
    ExecutaComRetentativa([pIDProduto](fb::Transacao& t) {
        // Each delete tests for the product inside the same statement, so a product stored in the
        // meantime keeps its rows in all three tables.
        for (const char* tabela : {"produto_aliquota", "estoque", "tabela_comissao"}) {
            fb::Comando exclui(
                t, QStringLiteral("delete from %1 where idproduto = :pIDProd and not exists "
                                  "(select 1 from produtos where produtos.id = :pIDProd)")
                       .arg(QLatin1String(tabela)));
            exclui.define(QStringLiteral("pIDProd"), pIDProduto);
            exclui.executa();
        }
        // Commits the three deletes together.
        t.commit();
    });
}
