// The save rules of a product: the derived sale price, the bar code from the code, the
// synchronisation mark and the digest stored last.
#include "tests/products/uAmbienteProdutos.h"

#include <QCryptographicHash>

using dataset::ClientDataSet;

namespace {

class GravaProduto : public AmbienteProdutos {
protected:
    // Saves a new product with a purchase price, a margin and a sale price; answers the stored
    // sale price.
    double precoGravado(double compra, double margem, const QVariant& venda) {
        acrescentaProduto();
        produtos->CdsProdutos.define("PRECO_COMPRA", compra);
        produtos->CdsProdutos.define("MARGEM_LUCRO", margem);
        produtos->CdsProdutos.define("PRECO_VENDA", venda);
        const int id = gravaERele();
        return ConsultaValor("select preco_venda from produtos where id = :pID", {{"pID", id}})
            .toDouble();
    }
};

struct CasoPreco {
    int tipoCalcPerc;
    int decimais;
    double compra;
    double margem;
    QVariant venda; // as typed: null for an empty price
    double esperado;
};

} // namespace

TEST_F(GravaProduto, PrecoDeVendaDerivadoSoQuandoZeroECortadoNasCasasDaConfiguracao) {
    const QList<CasoPreco> casos{
        // markup on the cost: C x (100 + M) / 100
        {0, 2, 10, 30, 0.0, 13},
        {0, 2, 10, 30, QVariant(), 13},
        {0, 2, 3.33, 33, 0.0, 4.42}, // 4.4289, cut
        {0, 3, 3.33, 33, 0.0, 4.428},
        {0, 0, 3.33, 33, 0.0, 4},
        {0, 2, 10, 0, 0.0, 10},
        // margin on the sale price: C / ((100 - M) / 100)
        {1, 2, 10, 30, 0.0, 14.28}, // 14.2857..., cut, not rounded
        {1, 2, 10, 30, QVariant(), 14.28},
        {1, 4, 10, 30, 0.0, 14.2857},
        {1, 2, 10, 0, 0.0, 10},
        {1, 2, 0, 99.5, 0.0, 0},
        // any other type derives 0
        {2, 2, 10, 30, 0.0, 0},
        // a price already there is never touched
        {0, 2, 10, 30, 0.01, 0.01},
        {1, 2, 10, 30, 0.01, 0.01},
        {1, 2, 10, 100, 19.999, 19.999},
        {0, 2, 10, 30, -5.0, -5},
    };
    for (const CasoPreco& c : casos) {
        gTipoCalcPerc = c.tipoCalcPerc;
        trevalo->PAFECF.gDecimais = c.decimais;
        EXPECT_DOUBLE_EQ(precoGravado(c.compra, c.margem, c.venda), c.esperado)
            << "tipo " << c.tipoCalcPerc << " casas " << c.decimais << " custo " << c.compra
            << " margem " << c.margem;
    }
}

TEST_F(GravaProduto, MargemDeCemOuMaisSobreOPrecoDeVendaRecusaAGravacao) {
    gTipoCalcPerc = 1;
    for (const double margem : {100.0, 150.0}) {
        acrescentaProduto();
        const int id = produtos->CdsProdutos.inteiro("ID");
        ASSERT_TRUE(GravaAlteracoes(produtos->CdsProdutos));
        ASSERT_TRUE(produtos->Dados_Produto(id));
        mensagens.clear();

        produtos->CdsProdutos.edita();
        produtos->CdsProdutos.define("PRECO_COMPRA", 10);
        produtos->CdsProdutos.define("MARGEM_LUCRO", margem);
        produtos->CdsProdutos.define("PRECO_VENDA", 0);
        EXPECT_FALSE(GravaAlteracoes(produtos->CdsProdutos)) << margem;
        ASSERT_EQ(mensagens.size(), 1) << margem;
        EXPECT_TRUE(mensagens[0].startsWith("Não é possível calcular o preço de venda com margem "
                                            "de lucro de 100% ou mais"))
            << mensagens[0].toStdString();
        EXPECT_EQ(produtos->CdsProdutos.estado(), ClientDataSet::Estado::Edicao) << margem;
        EXPECT_DOUBLE_EQ(produtos->CdsProdutos.real("MARGEM_LUCRO"), margem);
        EXPECT_EQ(ConsultaValor("select preco_compra from produtos where id = :pID", {{"pID", id}})
                      .toDouble(),
                  0.0);

        // A typed price needs no derivation and saves.
        produtos->CdsProdutos.define("PRECO_VENDA", 25);
        EXPECT_TRUE(GravaAlteracoes(produtos->CdsProdutos)) << margem;
        EXPECT_EQ(ConsultaValor("select preco_venda from produtos where id = :pID", {{"pID", id}})
                      .toDouble(),
                  25.0);
    }
}

TEST_F(GravaProduto, MargemDeCemSobreOCustoDobraOPreco) {
    gTipoCalcPerc = 0;
    EXPECT_DOUBLE_EQ(precoGravado(10, 100, 0.0), 20);
}

TEST_F(GravaProduto, CodigoDeBarrasVazioVemDoCodigoComZerosAEsquerda) {
    acrescentaProduto();
    const int id = gravaERele();
    EXPECT_EQ(produtos->CdsProdutos.texto("EAN13"), QString::number(id).rightJustified(13, '0'));
    EXPECT_EQ(produtos->CdsProdutos.texto("EAN13").size(), 13);

    // Emptied on an edit, it is derived again.
    produtos->CdsProdutos.edita();
    produtos->CdsProdutos.define("EAN13", "");
    gravaERele();
    EXPECT_EQ(produtos->CdsProdutos.texto("EAN13"), QString::number(id).rightJustified(13, '0'));
}

TEST_F(GravaProduto, CodigoDeBarrasPresenteFicaComoEsta) {
    for (const char* codigo : {"7891000315507", "123", "78912345678901", "ABC-1"}) {
        acrescentaProduto();
        produtos->CdsProdutos.define("EAN13", codigo);
        gravaERele();
        EXPECT_EQ(produtos->CdsProdutos.texto("EAN13"), codigo);
    }
}

TEST_F(GravaProduto, CadaGravacaoMarcaComoNaoSincronizado) {
    acrescentaProduto();
    const int id = gravaERele();
    EXPECT_EQ(produtos->CdsProdutos.texto("SINCRONIZADO"), "N");
    ExecutaComando("update produtos set sincronizado = 'S' where id = :pID", {{"pID", id}});
    ASSERT_TRUE(produtos->Dados_Produto(id));
    produtos->CdsProdutos.edita();
    produtos->CdsProdutos.define("DESCRICAO", "CAFE COADO");
    gravaERele();
    EXPECT_EQ(produtos->CdsProdutos.texto("SINCRONIZADO"), "N");
}

// The digest stored is the MD5 of the record's text form after the other rules ran, built here
// field by field in table order.
TEST_F(GravaProduto, DigestoGravadoEODoTextoDoRegistroDepoisDasRegras) {
    gTipoCalcPerc = 0;
    acrescentaProduto("CAFÉ EXPRESSO");
    ClientDataSet& p = produtos->CdsProdutos;
    p.define("REFERENCIA", "  REF-1 ");
    p.define("UNIDADE", "UN");
    p.define("GRUPO", 3);
    p.define("PRECO_COMPRA", 10.5);
    p.define("MARGEM_LUCRO", 30);
    p.define("DT_INI_PROMO", QDate(2024, 3, 5));
    p.define("HORA_ESTOQUE", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    const int id = gravaERele();
    const QString ean = QString::number(id).rightJustified(13, '0');

    const QString zero = "30/12/1899";
    const QString texto = QString::number(id)      // ID
                          + "CAF? EXPRESSO"        // DESCRICAO, accent as "?"
                          + "REF-1"                // REFERENCIA, trimmed
                          + ean                    // EAN13, derived
                          + ""                     // DUN14
                          + "3" + "0"              // GRUPO, SUBGRUPO
                          + "UN"                   // UNIDADE
                          + "1" + "0" + "0" + "0"  // QUANT_CAIXA, ALIQUOTA_ICMS, _IPI, ESTOQUE
                          + "10,5" + "13,65"       // PRECO_COMPRA, PRECO_VENDA derived
                          + "0" + "0" + "0"        // TIPOPROD, PERC_DESC, PERC_COM
                          + "T" + "0" + "30" + "S" // ATIVO, TIPO_PRODUTO, MARGEM, CONTROLAR
                          + "0" + "N" + "09012100" // TRIBUTACAO, FRACIONADO, CODIGO_NCM
                          + "0" + "N"              // REDUCAO_BASE, EDITA_DESC_PED
                          + "" + "0"               // GARANTIA, GARANTIA_MESES
                          + zero                   // DATA_ESTOQUE
                          + "05/03/2024 14:07:09"  // HORA_ESTOQUE
                          + "N" + "T" + "T"        // COMBUSTIVEL, IPPT, IAT
                          + "0" + "0" + "0"        // MVA, ALIQUOTA_PIS, ALIQUOTA_COFINS
                          + "N" + "0"              // SINCRONIZADO, EXCECAO_NCM
                          + "" + "" + ""           // INDICEA, CST_INTERNO, CFOP_INTERNO
                          + "N" + "N"              // BENS_CONSUMO, PROD_COMPONENTE
                          + "0" + "" + "0"         // IDPRODPRINCIPAL, FINALIDADE, VIDAUTIL
                          + "" + "N" + "" + ""     // COD_CEST, PESAVEL, CST_PIS, CST_COFINS
                          + "05/03/2024" + zero    // DT_INI_PROMO, DT_FIM_PROMO
                          + "0" + "0" + "0"        // PRECO_PROMOCAO, ID_COR, ID_TAMANHO
                          + "" + ""                // PATH_IMAGEM, CSOSN_INTERNO
                          + "0" + "0" + "0" + "0"  // FRETE, CUSTO_OPER, OUTRAS_DESP, ALIQ_SS.
                          + "N" + "N";             // A_GRANEL, ITEM_A_COMPOR
    const QString esperado =
        QCryptographicHash::hash(texto.toLatin1(), QCryptographicHash::Md5).toHex().toUpper();

    EXPECT_EQ(produtos->CdsProdutos.texto("MD5REGISTRO"), esperado);
    EXPECT_EQ(CalculaMD5Registro(produtos->CdsProdutos), esperado) << "as read back";
}

TEST_F(GravaProduto, DigestoAcompanhaCadaAlteracao) {
    acrescentaProduto();
    const int id = gravaERele();
    const QString primeiro = produtos->CdsProdutos.texto("MD5REGISTRO");
    produtos->CdsProdutos.edita();
    produtos->CdsProdutos.define("DESCRICAO", "CAFE COADO");
    gravaERele();
    const QString segundo = produtos->CdsProdutos.texto("MD5REGISTRO");
    EXPECT_NE(primeiro, segundo);
    EXPECT_EQ(segundo, CalculaMD5Registro(produtos->CdsProdutos));
    EXPECT_EQ(
        ConsultaValor("select md5registro from produtos where id = :pID", {{"pID", id}}).toString(),
        segundo);
}

TEST_F(GravaProduto, SemOModuloPrincipalOPrecoNaoEDerivadoEAGravacaoERecusada) {
    acrescentaProduto();
    DmTrevalo = nullptr;
    EXPECT_FALSE(GravaAlteracoes(produtos->CdsProdutos));
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(mensagens.last(), "O módulo de dados principal não foi criado.");
    EXPECT_EQ(produtos->CdsProdutos.estado(), ClientDataSet::Estado::Insercao);
}
