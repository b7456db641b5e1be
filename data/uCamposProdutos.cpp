/*
 * Builds the column lists of the product tables and of the tax and reference lists, each a fresh
 * list in table order. Most tables have the single key ID; NCM, TAB_CEST and PRODUTO_COMPOSTO have
 * a two-column key, and CST_PIS_COFINS has none, its columns only required. CFOP's CFNOTA is the
 * only field built outside the constructors, since none of them makes a memo field.
 */
#include "data/uCamposProdutos.h"

#include "data/uDefinicaoCampos.h"

using dataset::DefCampo;

QList<DefCampo> CamposProdutos() {
    // Besides the key ID, eight columns are required: DESCRICAO, ATIVO, CODIGO_NCM,
    // EDITA_DESC_PED, BENS_CONSUMO, PROD_COMPONENTE, A_GRANEL and ITEM_A_COMPOR. MD5REGISTRO is
    // the column GravaDigestoProdutos fills for every row.
    return {
        CampoInteiro("ID", Marca::Chave),
        CampoTexto("DESCRICAO", 90, Marca::Obrigatorio),
        CampoTexto("REFERENCIA", 20),
        CampoTexto("EAN13", 14),
        CampoTexto("DUN14", 14),
        CampoInteiro("GRUPO"),
        CampoInteiro("SUBGRUPO"),
        CampoTexto("UNIDADE", 3),
        CampoReal("QUANT_CAIXA"),
        CampoReal("ALIQUOTA_ICMS"),
        CampoReal("ALIQUOTA_IPI"),
        CampoReal("ESTOQUE"),
        CampoReal("PRECO_COMPRA"),
        CampoReal("PRECO_VENDA"),
        CampoInteiro("TIPOPROD"),
        CampoReal("PERC_DESC"),
        CampoReal("PERC_COM"),
        CampoFixo("ATIVO", 1, Marca::Obrigatorio),
        CampoInteiro("TIPO_PRODUTO"),
        CampoReal("MARGEM_LUCRO"),
        CampoFixo("CONTROLAR_ESTOQUE", 1),
        CampoInteiro("TRIBUTACAO"),
        CampoFixo("FRACIONADO", 1),
        CampoTexto("CODIGO_NCM", 8, Marca::Obrigatorio),
        CampoReal("REDUCAO_BASE"),
        CampoFixo("EDITA_DESC_PED", 1, Marca::Obrigatorio),
        CampoTexto("MD5REGISTRO", 32),
        CampoFixo("GARANTIA", 1),
        CampoInteiro("GARANTIA_MESES"),
        CampoDataHora("DATA_ESTOQUE"),
        CampoDataHora("HORA_ESTOQUE"),
        CampoFixo("COMBUSTIVEL", 1),
        CampoFixo("IPPT", 1),
        CampoFixo("IAT", 1),
        CampoReal("MVA"),
        CampoReal("ALIQUOTA_PIS"),
        CampoReal("ALIQUOTA_COFINS"),
        CampoFixo("SINCRONIZADO", 1),
        CampoInteiro("EXCECAO_NCM"),
        CampoTexto("INDICEA", 4),
        CampoTexto("CST_INTERNO", 3),
        CampoTexto("CFOP_INTERNO", 4),
        CampoFixo("BENS_CONSUMO", 1, Marca::Obrigatorio),
        CampoFixo("PROD_COMPONENTE", 1, Marca::Obrigatorio),
        // Fixed-asset data.
        CampoInteiro("IDPRODPRINCIPAL"),
        CampoTexto("PROD_FINALIDADE", 250),
        CampoInteiro("VIDAUTIL_MESES"),
        CampoTexto("COD_CEST", 7),
        CampoFixo("PESAVEL", 1),
        CampoFixo("CST_PIS", 2),
        CampoFixo("CST_COFINS", 2),
        CampoData("DT_INI_PROMO"),
        CampoData("DT_FIM_PROMO"),
        CampoReal("PRECO_PROMOCAO"),
        // The grade: one colour and one size per product row.
        CampoInteiro("ID_COR"),
        CampoInteiro("ID_TAMANHO"),
        CampoTexto("PATH_IMAGEM", 512),
        CampoFixo("CSOSN_INTERNO", 3),
        // Percentages of the cost used by the price calculator.
        CampoReal("FRETE"),
        CampoReal("CUSTO_OPER"),
        CampoReal("OUTRAS_DESP"),
        CampoReal("ALIQ_SSIMPLES"),
        CampoFixo("A_GRANEL", 1, Marca::Obrigatorio),
        CampoFixo("ITEM_A_COMPOR", 1, Marca::Obrigatorio),
    };
}

// IDEMPRESA, IDPRODUTO and ESTOQUE_DIA are required, while QUANTIDADE may be left empty.
// HORA_ESTOQUE is a timestamp that is shown as a time of day because of its name.
QList<DefCampo> CamposEstoque() {
    return {CampoInteiro("ID", Marca::Chave),
            CampoInteiro("IDEMPRESA", Marca::Obrigatorio),
            CampoInteiro("IDPRODUTO", Marca::Obrigatorio),
            CampoReal("QUANTIDADE"),
            CampoTexto("MD5REGISTRO", 32),
            CampoReal("ESTOQUE_DIA", Marca::Obrigatorio),
            CampoDataHora("DATA_ESTOQUE"),
            CampoDataHora("HORA_ESTOQUE")};
}

// UF is fixed-width and may be empty; only IDPRODUTO is required besides the key.
QList<DefCampo> CamposProdutoAliquota() {
    return {CampoInteiro("ID", Marca::Chave),
            CampoInteiro("IDPRODUTO", Marca::Obrigatorio),
            CampoFixo("UF", 2),
            CampoTexto("CST", 3),
            CampoTexto("CFOP", 4),
            CampoReal("ALIQUOTA"),
            CampoReal("REDUCAO_BASE"),
            CampoFixo("CSOSN", 3)};
}

// Both ID and ID_PRODUTO are marked Chave, so a row is identified by the pair and neither may be
// empty.
QList<DefCampo> CamposProdutoComposto() {
    return {CampoInteiro("ID", Marca::Chave), CampoInteiro("ID_PRODUTO", Marca::Chave),
            CampoReal("QUANTIDADE"),          CampoTexto("DESCRICAO", 50),
            CampoTexto("UNIDADE", 3),         CampoReal("VALOR")};
}

// IDPRODUTO and IDFORNECEDOR are required, and NOME_FORNECEDOR is kept as text of up to 50
// characters beside the id.
QList<DefCampo> CamposProdutoFornecedor() {
    return {CampoInteiro("ID", Marca::Chave),
            CampoInteiro("IDPRODUTO", Marca::Obrigatorio),
            CampoInteiro("IDFORNECEDOR", Marca::Obrigatorio),
            CampoTexto("NOME_FORNECEDOR", 50),
            CampoReal("VALOR_COMPRA"),
            CampoDataHora("DATA_ULTCOMPRA")};
}

// ATIVO and ATIVO_VENDA are both required fixed single characters.
QList<DefCampo> CamposGrupo() {
    return {CampoInteiro("ID", Marca::Chave), CampoTexto("DESCRICAO", 20),
            CampoFixo("ATIVO", 1, Marca::Obrigatorio),
            CampoFixo("ATIVO_VENDA", 1, Marca::Obrigatorio)};
}

// IDGRUPO and ATIVO are required; TIPO is an unmarked integer.
QList<DefCampo> CamposSubGrupo() {
    return {CampoInteiro("ID", Marca::Chave), CampoInteiro("IDGRUPO", Marca::Obrigatorio),
            CampoTexto("DESCRICAO", 20), CampoFixo("ATIVO", 1, Marca::Obrigatorio),
            CampoInteiro("TIPO")};
}

QList<DefCampo> CamposProdutoCor() {
    return {CampoInteiro("ID", Marca::Chave), CampoTexto("NOME", 30)};
}

QList<DefCampo> CamposProdutoTamanho() {
    return {CampoInteiro("ID", Marca::Chave), CampoInteiro("NUMERO"), CampoReal("METRAGEM")};
}

// Keyed by CODIGO and EXCECAO together, so one code may appear once per exception number.
// DESCRICAO holds up to 2048 characters.
QList<DefCampo> CamposNCM() {
    return {CampoTexto("CODIGO", 10, Marca::Chave),
            CampoInteiro("EXCECAO", Marca::Chave),
            CampoInteiro("TABELA"),
            CampoReal("ALIQ_NACIONAL"),
            CampoReal("ALIQ_IMPORTACAO"),
            CampoTexto("DESCRICAO", 2048),
            CampoReal("ALIQ_ESTADUAL"),
            CampoReal("ALIQ_MUNICIPAL"),
            CampoData("VIGENCIAINICIO"),
            CampoData("VIGENCIAFIM"),
            CampoTexto("CHAVE", 6),
            CampoTexto("VERSAO", 6),
            CampoTexto("FONTE", 34)};
}

// Keyed by the CEST and NCM pair, both variable-length text.
QList<DefCampo> CamposCest() {
    return {CampoTexto("CEST", 7, Marca::Chave), CampoTexto("NCM", 8, Marca::Chave),
            CampoTexto("DESCRICAO", 200)};
}

// Neither column is a key, but both are required, so a row with either one empty is refused.
QList<DefCampo> CamposCSTPisCofins() {
    return {CampoFixo("COD_CST_PIS_COFINS", 2, Marca::Obrigatorio),
            CampoTexto("DESCRICAO", 150, Marca::Obrigatorio)};
}

QList<DefCampo> CamposCST() {
    return {CampoTexto("CODIGO", 3, Marca::Chave), CampoTexto("DESCRICAO", 100)};
}

QList<DefCampo> CamposCFOP() {
    // Built directly with only nome and tipo set, since no constructor makes a memo field; every
    // other member keeps DefCampo's default.
    DefCampo nota{.nome = "CFNOTA", .tipo = dataset::TipoCampo::Memo};
    return {CampoTexto("CFCOD", 4, Marca::Chave), CampoTexto("CFNOME", 250), nota};
}

// The key CODIGO is three fixed characters, whereas CST's key is variable-length text.
QList<DefCampo> CamposCSOSN() {
    return {CampoFixo("CODIGO", 3, Marca::Chave), CampoTexto("DESCRICAO", 100)};
}

// FAIXA_INI and FAIXA_FIM are unmarked reals; only IDPRODUTO is required besides the key.
QList<DefCampo> CamposTabelaComissao() {
    return {CampoInteiro("ID", Marca::Chave), CampoReal("FAIXA_INI"), CampoReal("FAIXA_FIM"),
            CampoReal("COMISSAO"), CampoInteiro("IDPRODUTO", Marca::Obrigatorio)};
}
