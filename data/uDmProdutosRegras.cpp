// The handlers of TDmProdutos: new-record defaults, the save rules of a product, and the views
// that follow the current product and group.
#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "data/uSessaoEmpresa.h"
#include "lib/uProdutos.h"
#include "lib/uRotinas.h"
#include "lib/uSessao.h"
#include "platform/fb/FbErro.h"

using dataset::ClientDataSet;

namespace {

TDmTrevalo& trevalo() {
    if (DmTrevalo == nullptr) {
        throw fb::Erro(QStringLiteral("O módulo de dados principal não foi criado."));
    }
    return *DmTrevalo;
}

// The sale price of a product from its cost and margin, by the company's calculation type:
// 0 markup on the cost, 1 margin on the sale price, anything else 0.
double precoVendaDerivado(double custo, double margem) {
    switch (gTipoCalcPerc) {
    case 0:
        return custo * FatorMargem(QStringLiteral("P"), margem);
    case 1:
        if (margem >= 100) {
            throw fb::Erro(QStringLiteral(
                "Não é possível calcular o preço de venda com margem de lucro de 100% ou mais "
                "sobre o preço de venda. Informe o preço de venda ou uma margem menor que 100%."));
        }
        return custo / FatorMargem(QStringLiteral("N"), margem);
    default:
        return 0;
    }
}

} // namespace

void TDmProdutos::CdsProdutosNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(QStringLiteral("PRODUTOS")));
    for (const char* zero :
         {"ALIQUOTA_ICMS", "ALIQUOTA_IPI", "ESTOQUE", "PRECO_COMPRA", "PRECO_VENDA", "TIPOPROD",
          "PERC_DESC", "PERC_COM", "TIPO_PRODUTO", "EXCECAO_NCM"}) {
        DataSet.define(QLatin1String(zero), 0);
    }
    DataSet.define(QStringLiteral("QUANT_CAIXA"), 1);
    DataSet.define(QStringLiteral("MARGEM_LUCRO"), gMargemLucro);
    DataSet.define(QStringLiteral("ATIVO"), QStringLiteral("T"));
    DataSet.define(QStringLiteral("CONTROLAR_ESTOQUE"), QStringLiteral("S"));
    DataSet.define(QStringLiteral("IPPT"), QStringLiteral("T"));
    DataSet.define(QStringLiteral("IAT"), QStringLiteral("T"));
    for (const char* nao : {"FRACIONADO", "EDITA_DESC_PED", "COMBUSTIVEL", "BENS_CONSUMO",
                            "PROD_COMPONENTE", "PESAVEL", "A_GRANEL", "ITEM_A_COMPOR"}) {
        DataSet.define(QLatin1String(nao), QStringLiteral("N"));
    }
}

// In this order: sale price, bar code, synchronisation mark, and the digest over the result.
void TDmProdutos::CdsProdutosBeforePost(ClientDataSet& DataSet) {
    if (DataSet.real(QStringLiteral("PRECO_VENDA")) == 0) {
        const double preco = precoVendaDerivado(DataSet.real(QStringLiteral("PRECO_COMPRA")),
                                                DataSet.real(QStringLiteral("MARGEM_LUCRO")));
        DataSet.define(QStringLiteral("PRECO_VENDA"),
                       TruncaDecimais(trevalo().PAFECF.gDecimais, preco));
    }
    if (DataSet.texto(QStringLiteral("EAN13")).isEmpty()) {
        DataSet.define(
            QStringLiteral("EAN13"),
            CompletaZerosEsquerda(QString::number(DataSet.inteiro(QStringLiteral("ID"))), 13));
    }
    DataSet.define(QStringLiteral("SINCRONIZADO"), QStringLiteral("N"));
    DataSet.define(QStringLiteral("MD5REGISTRO"), CalculaMD5Registro(DataSet));
}

// The stock view always shows the current product's row in the session's company.
void TDmProdutos::CdsProdutosAfterScroll(ClientDataSet& DataSet) {
    Dados_Estoque(DataSet.inteiro(QStringLiteral("ID")), gIDEmpresa);
}

void TDmProdutos::CdsEstoqueNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(QStringLiteral("ESTOQUE")));
    DataSet.define(QStringLiteral("IDEMPRESA"), gIDEmpresa);
}

void TDmProdutos::CdsProduto_AliquotaNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(QStringLiteral("PRODUTO_ALIQUOTA")));
    DataSet.define(QStringLiteral("IDPRODUTO"), CdsProdutos.valor(QStringLiteral("ID")));
    DataSet.define(QStringLiteral("ALIQUOTA"), 0);
    DataSet.define(QStringLiteral("REDUCAO_BASE"), 0);
}

// A composition row's ID is the composite product, not a row identifier.
void TDmProdutos::CdsProdutoCompostoNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), CdsProdutos.valor(QStringLiteral("ID")));
}

void TDmProdutos::CdsProdutoFornecedorNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(QStringLiteral("PRODUTO_FORNECEDOR")));
    DataSet.define(QStringLiteral("IDPRODUTO"), CdsProdutos.valor(QStringLiteral("ID")));
}

// The list first moves to the row's supplier: a code typed without using the list must not take
// the name of the supplier last chosen in it.
void TDmProdutos::CdsProdutoFornecedorBeforePost(ClientDataSet& DataSet) {
    ClientDataSet& fornecedores = trevalo().CdsConsulta;
    const bool naLista =
        fornecedores.ativo() &&
        fornecedores.localiza(QStringLiteral("ID"), DataSet.valor(QStringLiteral("IDFORNECEDOR")));
    DataSet.define(QStringLiteral("NOME_FORNECEDOR"),
                   naLista ? fornecedores.valor(QStringLiteral("NOME")) : QVariant());
}

void TDmProdutos::CdsGrupoNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(QStringLiteral("GRUPO")));
    DataSet.define(QStringLiteral("ATIVO"), QStringLiteral("T"));
    DataSet.define(QStringLiteral("ATIVO_VENDA"), QStringLiteral("T"));
}

void TDmProdutos::CdsGrupoAfterScroll(ClientDataSet& DataSet) {
    Dados_SubGrupo(DataSet.inteiro(QStringLiteral("ID")));
}

void TDmProdutos::CdsSubGrupoNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(QStringLiteral("SUBGRUPO")));
    DataSet.define(QStringLiteral("IDGRUPO"), CdsGrupo.valor(QStringLiteral("ID")));
    DataSet.define(QStringLiteral("ATIVO"), QStringLiteral("T"));
}

void TDmProdutos::CdsProdutoCorNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(QStringLiteral("PRODUTO_CORES")));
}

void TDmProdutos::CdsProdutoTamanhoNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("ID"), GeraID(QStringLiteral("PRODUTO_TAMANHO")));
    DataSet.define(QStringLiteral("NUMERO"), ProximoNumeroTamanho());
}

void TDmProdutos::CdsNCMNewRecord(ClientDataSet& DataSet) {
    DataSet.define(QStringLiteral("EXCECAO"), 0);
}
