// The rules behind the product register: the price calculator, the bar-code check, the unit
// list file, the cost of a composition, the terminals' synchronisation mark and the states list.
#include "data/uDmClientes.h"
#include "data/uDmTrevalo.h"
#include "products/uCalculoPreco.h"
#include "products/uUnidades.h"
#include "products/uVerificacaoEAN.h"
#include "tests/apoio/uColunasBanco.h"
#include "tests/products/uAmbienteProdutos.h"

#include <QFile>

namespace {

// The fifteen default units, in the order the file is created with.
const QStringList kUnidadesPadrao{"UN", "CX", "DZ", "PR", "FD", "PC", "LT", "VD",
                                  "M2", "M3", "CM", "MM", "PA", "MT", "GG"};

// Each case gives the purchase price, the margin, three cost percentages and the Simples rate.
// Margin and costs each multiply the purchase, and the rate then applies to that base. For
// example, 10 with margin 100 and rate 50 gives 20 × 1.5 = 30. A negative margin lowers the price,
// so -50 gives 5, and a purchase of 0 gives 0 whatever the percentages.
TEST(CalculoPreco, BaseComMargemECustosMaisOImpostoDoSimples) {
    struct Caso {
        ValoresPreco valores;
        double preco;
    } const casos[]{
        {{10, 30, 5, 3, 2, 6}, 15.158}, // 10 × 1,3 × 1,1 = 14,3 plus 6 %
        {{10, 0, 0, 0, 0, 0}, 10},      // no percentages: the purchase price itself
        {{10, 30, 0, 0, 0, 0}, 13},
        {{10, 0, 10, 0, 0, 0}, 11}, // each cost is a percentage of the purchase
        {{10, 0, 0, 10, 0, 0}, 11},
        {{10, 0, 0, 0, 10, 0}, 11},
        {{10, 0, 0, 0, 0, 10}, 11},   // the tax is on the base
        {{10, 100, 0, 0, 0, 50}, 30}, // 20 plus half of it
        {{0, 30, 5, 3, 2, 6}, 0},
        {{10, -50, 0, 0, 0, 0}, 5},
    };
    for (const Caso& c : casos) {
        // Only the purchase, the margin and the Simples rate go into the trace message.
        SCOPED_TRACE(testing::Message() << c.valores.compra << " " << c.valores.margem << " "
                                        << c.valores.aliquotaSimples);
        // The tolerance absorbs floating rounding in products such as 14.3 × 1.06.
        EXPECT_NEAR(PrecoVendaCalculado(c.valores), c.preco, 1e-9);
    }
}

TEST(VerificacaoEAN, GeraVerificaOuAceitaConformeAsRegras) {
    const QString kSoNumeros =
        QStringLiteral("Código GTIN inválido, o código GTIN deve conter somente números.");
    const QString kInvalido = QStringLiteral("Código GTIN inválido.");
    const QString kTamanho =
        QStringLiteral("Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.");
    // Going by the case names, the three flags turn on generation for an empty code, the check,
    // and the weighed-product exception. This value has only the check on.
    const RegrasEAN verifica{false, true, false};
    struct Caso {
        const char* descricao;
        QString ean;
        int id;
        RegrasEAN regras;
        QString esperado;
        QString erro;
    } const casos[]{
        {"empty, generation on", "", 123, {true, false, false}, "0000000000123", ""},
        {"empty, generation and check on", "", 123, {true, true, false}, "0000000000123", ""},
        {"empty, generation off", "", 123, verifica, "", ""},
        {"valid EAN-13", "7891000315507", 5, verifica, "7891000315507", ""},
        {"valid EAN-8", "96385074", 5, verifica, "96385074", ""},
        {"wrong check digit", "7891000315508", 5, verifica, "7891000315508", kInvalido},
        {"wrong length", "1234567", 5, verifica, "1234567", kTamanho},
        {"internal code of 5 digits", "12345", 5, verifica, "12345", ""},
        {"internal code with leading zeros", "0000000012345", 5, verifica, "0000000012345", ""},
        {"six significant digits", "0000000123456", 5, verifica, "0000000123456", kInvalido},
        {"the product code itself", "1234567", 1234567, verifica, "1234567", ""},
        {"the product code padded", "0000001234567", 1234567, verifica, "0000001234567", ""},
        {"weighed product", "7891000315508", 5, {false, true, true}, "7891000315508", ""},
        {"check off", "7891000315508", 5, {}, "7891000315508", ""},
        {"letters and digits", "789100031550X", 5, verifica, "789100031550X", kSoNumeros},
        {"blank inside", "7891000 315507", 5, verifica, "7891000 315507", kSoNumeros},
        {"short with a dash", "12-3", 5, verifica, "12-3", kSoNumeros},
        {"no digit at all", "ABC", 5, verifica, "ABC", ""},
    };
    // An empty code with generation on becomes the product id padded to 13 digits, so 123 gives
    // "0000000000123". Up to five significant digits count as an internal code, but six fail. The
    // product's own id passes, with or without padding. Lengths other than 8, 12, 13 or 14 fail.
    // Digits mixed with other characters fail the digits-only rule, while "ABC", with no digit,
    // passes.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        const ResultadoEAN r = VerificaEAN(c.ean, c.id, c.regras);
        EXPECT_EQ(r.ean, c.esperado);
        EXPECT_EQ(r.erro, c.erro);
    }
}

// The unit file is Unid.txt in the test folder. The tests write it or check it there around each
// call to CarregaUnidades.
class Unidades : public AmbienteDados {
protected:
    QString arquivo() const { return pasta.filePath("Unid.txt"); }
};

// A missing file is created with the defaults, each line ended by CR LF including the last, and
// the defaults are returned.
TEST_F(Unidades, ArquivoAusenteECriadoComAsQuinzeUnidadesEmOrdem) {
    ASSERT_FALSE(QFile::exists(arquivo()));
    EXPECT_EQ(CarregaUnidades(), kUnidadesPadrao);
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kUnidadesPadrao.join("\r\n").toLatin1() + "\r\n");
}

// An existing file is returned line by line. A bare LF also splits, an empty middle line stays as
// an empty entry, and a final line end adds nothing. An empty file gives an empty list, not the
// defaults.
TEST_F(Unidades, ArquivoExistenteLidoComoEsta) {
    struct Caso {
        QByteArray conteudo;
        QStringList unidades;
    } const casos[]{
        {"KG\r\nUN\r\nLT\r\n", {"KG", "UN", "LT"}},
        {"KG\nUN", {"KG", "UN"}},
        {"KG\r\n\r\nUN\r\n", {"KG", "", "UN"}},
        {"", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conteudo.toStdString());
        QFile f(arquivo());
        // Truncating keeps a shorter case from inheriting bytes of the previous one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.conteudo);
        f.close();
        EXPECT_EQ(CarregaUnidades(), c.unidades);
    }
}

class RegrasCadastro : public AmbienteProdutos {
protected:
    // Inserts a product with the given purchase price, which may be a null QVariant, and fixed
    // flags. Returns its id.
    static int produto(const QVariant& precoCompra) {
        const int id = GeraID("PRODUTOS");
        ExecutaComando("insert into produtos (id, descricao, preco_compra, ativo, codigo_ncm, "
                       "edita_desc_ped, bens_consumo, prod_componente, a_granel, item_a_compor) "
                       "values (:pID, 'ITEM', :pPreco, 'T', '09012100', 'N', 'N', 'N', 'N', 'N')",
                       {{"pID", id}, {"pPreco", precoCompra}});
        return id;
    }
    // Adds product id to the composition of composto with a quantity. The composed product goes in
    // column id and the component in id_produto, so one composition can hold several rows with the
    // same id.
    static void componente(int composto, int id, double quantidade) {
        ExecutaComando("insert into produto_composto (id, id_produto, quantidade) "
                       "values (:pID, :pProd, :pQuant)",
                       {{"pID", composto}, {"pProd", id}, {"pQuant", quantidade}});
    }
};

TEST_F(RegrasCadastro, CustoDaComposicaoSomaQuantidadeVezesPrecoDeCompra) {
    const int prato = produto(0);
    componente(prato, produto(2.5), 2);
    componente(prato, produto(1), 3);
    // 2 × 2.5 + 3 × 1 = 8.
    EXPECT_DOUBLE_EQ(CustoProdutoComposto(prato), 8);

    // A component without price, or without a product row, counts 0.
    componente(prato, produto(QVariant()), 4);
    // No product has id 999999, so this component has no product row.
    componente(prato, 999999, 5);
    EXPECT_DOUBLE_EQ(CustoProdutoComposto(prato), 8);

    // A product with no composition costs 0, even though its own purchase price is 7.
    EXPECT_DOUBLE_EQ(CustoProdutoComposto(produto(7)), 0);
    const int outro = produto(0);
    // A composition whose only component has no price also costs 0.
    componente(outro, produto(QVariant()), 1);
    EXPECT_DOUBLE_EQ(CustoProdutoComposto(outro), 0);
}

TEST_F(RegrasCadastro, TodosOsTerminaisMarcadosNaoSincronizados) {
    // With no terminal rows, the call must still report success.
    EXPECT_TRUE(trevalo->GravaPDVNaoSincronizado()); // no terminal: nothing to do
    for (const char* caixa : {"001", "002", "003"}) {
        // Terminal 002 gets a null mark and the others "S". All three must end as "N", and no
        // message may be logged.
        ExecutaComando("insert into dados_pdv (caixa, ativo, sincronizado) values (:pCaixa, 'T', "
                       ":pSinc)",
                       {{"pCaixa", caixa}, {"pSinc", caixa[2] == '2' ? QVariant() : "S"}});
    }
    EXPECT_TRUE(trevalo->GravaPDVNaoSincronizado());
    EXPECT_EQ(ConsultaValor("select count(*) from dados_pdv where sincronizado = 'N'").toInt(), 3);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
}

TEST_F(RegrasCadastro, ListaDeEstadosComAsColunasDoBancoPorUF) {
    TDmClientes clientes;
    // The states dataset must declare exactly the columns and the key of table COD_UF_IBGE.
    EXPECT_EQ(ColunasDeclaradas(clientes.CdsUF), ColunasNoBanco(*gConexao, "COD_UF_IBGE"));
    EXPECT_EQ(ChaveDeclarada(clientes.CdsUF), ChaveNoBanco(*gConexao, "COD_UF_IBGE"));
    ASSERT_TRUE(clientes.Dados_UF());
    QStringList ufs;
    // Reads the UF of every row in dataset order. The 27 states must come already sorted by UF.
    for (clientes.CdsUF.primeiro(); !clientes.CdsUF.eof(); clientes.CdsUF.proximo()) {
        ufs << clientes.CdsUF.texto("UF");
    }
    EXPECT_EQ(ufs.size(), 27);
    QStringList ordenadas = ufs;
    ordenadas.sort();
    EXPECT_EQ(ufs, ordenadas);
}

} // namespace
