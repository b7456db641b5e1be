// The product lists of TDmTrevalo: ICMS situation codes, fiscal operation codes, simple-regime
// situation codes and the commission bands of a product.
#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"

using dataset::ClientDataSet;

// Assigns the table-name callbacks of the four providers and the new-record handler of the
// commission view.
void TDmTrevalo::ligaVisoesProdutos() {
    DspCST.onGetTableName = DspCSTGetTableName;
    DspCFOP.onGetTableName = DspCFOPGetTableName;
    DspCSOSN.onGetTableName = DspCSOSNGetTableName;
    DspTabelaComissao.onGetTableName = DspTabelaComissaoGetTableName;
    CdsTabelaComissao.onNewRecord = [this](ClientDataSet& d) { CdsTabelaComissaoNewRecord(d); };
}

bool TDmTrevalo::Dados_CST() {
    return CdsCST.reabre();
}

bool TDmTrevalo::Dados_CFOP() {
    return CdsCFOP.reabre();
}

bool TDmTrevalo::Dados_CSOSN() {
    return CdsCSOSN.reabre();
}

bool TDmTrevalo::Dados_TabelaComissao(int fIDProduto) {
    // Binds pIDProd to the product's ID, so the view holds only that product's commission bands.
    return CdsTabelaComissao.reabre({{QStringLiteral("pIDProd"), fIDProduto}});
}

void TDmTrevalo::CdsTabelaComissaoNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(conexao(), QStringLiteral("TABELA_COMISSAO")));
    // When DmProdutos is null, IDPRODUTO is left unset. Otherwise it takes the ID of the product
    // that is current in the products view.
    if (DmProdutos != nullptr) {
        DataSet.define(QStringLiteral("IDPRODUTO"),
                       DmProdutos->CdsProdutos.valor(QStringLiteral("ID")));
    }
}
