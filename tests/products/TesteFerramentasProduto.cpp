// The product register's tools on the products module as the register leaves it (the product in
// edit, or a new one in insert): the manual stock adjustment, the stock rows and the tax preset;
// and the stock rows of the shared routine.
#include "platform/fb/FbComando.h"
#include "products/uFerramentasProduto.h"
#include "tests/apoio/uRecusaBanco.h"
#include "tests/products/TesteRegistrosAmbiente.h"

using dataset::ClientDataSet;
using Dialogos::Resposta;
using Estado = ClientDataSet::Estado;

namespace {

// The helpers write straight to the database through ExecutaComando, outside the products module's
// datasets.
class FerramentasProduto : public AmbienteRegistros {
protected:
    // Takes a QVariant so that a test can store a null product stock as well as a number.
    static void defineEstoqueProduto(int id, const QVariant& estoque) {
        ExecutaComando("update produtos set estoque = :pEstoque where id = :pID",
                       {{"pEstoque", estoque}, {"pID", id}});
    }
    static void estoque(int idEmpresa, int idProduto, double quantidade) {
        ExecutaComando("insert into estoque (id, idempresa, idproduto, quantidade) values "
                       "(gen_id(estoque_id, 1), :pEmpresa, :pProduto, :pQuant)",
                       {{"pEmpresa", idEmpresa}, {"pProduto", idProduto}, {"pQuant", quantidade}});
    }
    static QStringList estoqueNoBanco() {
        return noBanco("select idproduto, idempresa, quantidade from estoque "
                       "order by idproduto, idempresa");
    }
    // The product as the register holds it: loaded, in edit, with an edit not yet saved.
    void editaComoORegistro(int id) {
        // ASSERT_TRUE here returns only from this helper, not from the calling test.
        ASSERT_TRUE(produtos->Dados_Produto(id));
        produtos->CdsProdutos.edita();
        produtos->CdsProdutos.define("DESCRICAO", "DESCRICAO AINDA NAO GRAVADA");
    }
    // Checks that the tool left the register's unsaved edit in place rather than saving or
    // cancelling it.
    void esperaEdicaoMantida() const {
        EXPECT_EQ(produtos->CdsProdutos.estado(), Estado::Edicao);
        EXPECT_EQ(produtos->CdsProdutos.texto("DESCRICAO"), "DESCRICAO AINDA NAO GRAVADA");
    }
};

// Only a number above zero replaces company 1's quantity, read in the Brazilian way: "12,5" gives
// 12.5 and "1.500" gives 1500. Input that cannot be read, such as "1.5", "1e3", "doze" or an empty
// box, shows one error after the input box. Zero, a negative number or Cancel leaves the quantity
// at 3 with no warning.
TEST_F(FerramentasProduto, AcertoManualSubstituiOEstoqueSoPorNumeroMaiorQueZero) {
    struct Caso {
        Resposta resposta;
        QString quantidade; // in the database afterwards
        QStringList avisos; // shown after the input box
    };
    const QList<Caso> casos{
        {Resposta(QStringLiteral("12,5")), "12.5", {}},
        {Resposta(QStringLiteral("7")), "7", {}},
        // Typed as in Brazil: a dot separates thousands and is never the decimal point.
        {Resposta(QStringLiteral("1.500")), "1500", {}},
        {Resposta(QStringLiteral("1.5")), "3", {"Erro ao executar comando!!!"}},
        {Resposta(QStringLiteral("1e3")), "3", {"Erro ao executar comando!!!"}},
        {Resposta(QStringLiteral("0")), "3", {}},
        {Resposta(QStringLiteral("-4")), "3", {}},
        {Resposta(QStringLiteral("doze")), "3", {"Erro ao executar comando!!!"}},
        {Resposta(QStringLiteral("")), "3", {"Erro ao executar comando!!!"}},
        {Resposta::Cancelar, "3", {}},
    };
    // Coffee in company 2 and juice in company 1 act as controls; only coffee's company 1 row may
    // change.
    const int cafe = produto("CAFE");
    const int suco = produto("SUCO");
    estoque(1, cafe, 3);
    estoque(2, cafe, 40);
    estoque(1, suco, 9);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta.texto.value_or("(cancelar)").toStdString());
        // Puts coffee's company 1 quantity back to 3 before each case, so the cases do not depend
        // on one another.
        ExecutaComando("update estoque set quantidade = 3 where idproduto = :pID and idempresa = 1",
                       {{"pID", cafe}});
        editaComoORegistro(cafe);
        roteiro.limpa();
        roteiro.responde(c.resposta);
        AcertaEstoqueManual();
        // The first dialog shown must be the input box. mid(1) keeps only the texts shown after
        // it.
        ASSERT_FALSE(roteiro.mostrados().isEmpty());
        const Dialogos::Dialogo& caixa = roteiro.mostrados().first();
        EXPECT_EQ(caixa.tipo, Dialogos::Tipo::Entrada);
        EXPECT_EQ(caixa.titulo, "Acerto Manual de Estoque");
        EXPECT_EQ(caixa.texto, "Estoque Atual");
        EXPECT_EQ(caixa.padrao, "0");
        EXPECT_EQ(roteiro.textos().mid(1), c.avisos);
        EXPECT_EQ(estoqueNoBanco(),
                  QStringList({QString("%1 1 %2").arg(cafe).arg(c.quantidade),
                               QString("%1 2 40").arg(cafe), QString("%1 1 9").arg(suco)}));
        // The module's stock dataset is read again after the adjustment and must agree with the
        // database.
        EXPECT_EQ(produtos->CdsEstoque.texto("QUANTIDADE"), c.quantidade);
        esperaEdicaoMantida();
        EXPECT_TRUE(mensagens.isEmpty());
    }
}

// With no coffee row in company 1, the input box is still shown, but nothing is written and no
// warning follows.
TEST_F(FerramentasProduto, AcertoManualSemLinhaDeEstoqueNaEmpresaNaoFazNada) {
    const int cafe = produto("CAFE");
    estoque(2, cafe, 40);
    editaComoORegistro(cafe);
    roteiro.responde(Resposta(QStringLiteral("12,5")));
    AcertaEstoqueManual();
    EXPECT_EQ(roteiro.textos(), QStringList{"Estoque Atual"});
    EXPECT_EQ(estoqueNoBanco(), QStringList{QString("%1 2 40").arg(cafe)});
    esperaEdicaoMantida();
}

// A product still being inserted has no saved id, so only a warning is shown and the insert stays
// open.
TEST_F(FerramentasProduto, AcertoManualDeProdutoNovoPedeUmProdutoGravado) {
    acrescentaProduto();
    AcertaEstoqueManual();
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Dialogos::Tipo::Aviso);
    EXPECT_EQ(roteiro.mostrados()[0].texto,
              "É necessário selecionar um produto para atualizar os dados!");
    EXPECT_EQ(produtos->CdsProdutos.estado(), Estado::Insercao);
}

// The new row takes the product's stock rounded: 7.6 gives 8. The company 2 row keeps its 40, and
// the stock dataset ends up holding just the one new row.
TEST_F(FerramentasProduto, GerarEstoqueDeProdutoGravadoCriaSoASuaLinhaComOEstoqueInteiro) {
    const int cafe = produto("CAFE");
    produto("SUCO"); // gets no row
    defineEstoqueProduto(cafe, 7.6);
    estoque(2, cafe, 40);
    editaComoORegistro(cafe);
    GeraDadosEstoque();
    EXPECT_TRUE(roteiro.textos().isEmpty());
    EXPECT_EQ(estoqueNoBanco(),
              QStringList({QString("%1 1 8").arg(cafe), QString("%1 2 40").arg(cafe)}));
    EXPECT_EQ(produtos->CdsEstoque.quantidade(), 1);
    EXPECT_EQ(produtos->CdsEstoque.real("QUANTIDADE"), 8);
    esperaEdicaoMantida();
}

// When the row already exists, only an information box is shown and the quantity stays 3.
TEST_F(FerramentasProduto, GerarEstoqueComALinhaJaExistenteSoInforma) {
    const int cafe = produto("CAFE");
    estoque(1, cafe, 3);
    editaComoORegistro(cafe);
    GeraDadosEstoque();
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Dialogos::Tipo::Informacao);
    EXPECT_EQ(roteiro.mostrados()[0].texto,
              "Já existe a informação de estoque do produto nesta filial!!");
    EXPECT_EQ(estoqueNoBanco(), QStringList{QString("%1 1 3").arg(cafe)});
}

// For a product being inserted, the tool offers to make rows for every product. Answering Sim
// interrupts it and nothing is made. Answering Nao adds a company 1 row for juice, which lacked
// one, while coffee keeps its existing row.
TEST_F(FerramentasProduto, GerarEstoqueDeProdutoNovoOfereceTodosOsProdutos) {
    struct Caso {
        Resposta::Botao resposta;
        bool criaLinhas;
    };
    for (const Caso c : {Caso{Resposta::Sim, false}, Caso{Resposta::Nao, true}}) {
        SCOPED_TRACE(c.resposta);
        // Products and stock are deleted on each pass, so both answers start from the same two
        // products.
        ExecutaComando("delete from estoque");
        ExecutaComando("delete from produtos");
        const int cafe = produto("CAFE");
        const int suco = produto("SUCO");
        defineEstoqueProduto(suco, 2.5);
        estoque(1, cafe, 3);
        acrescentaProduto("PRODUTO NOVO");
        roteiro.limpa();
        roteiro.responde(c.resposta);
        GeraDadosEstoque();
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        EXPECT_EQ(roteiro.mostrados()[0].tipo, Dialogos::Tipo::Confirmacao);
        EXPECT_EQ(roteiro.mostrados()[0].texto,
                  "Será Gerado Informação de estoque para todos os produtos. Interromper?");
        QStringList esperado{QString("%1 1 3").arg(cafe)};
        if (c.criaLinhas) {
            esperado << QString("%1 1 3").arg(suco); // 2.5 rounds half away from zero
        }
        EXPECT_EQ(estoqueNoBanco(), esperado);
        // The new product keeps what was typed and is still to be saved by the register.
        EXPECT_EQ(produtos->CdsProdutos.estado(), Estado::Insercao);
        EXPECT_EQ(produtos->CdsProdutos.texto("DESCRICAO"), "PRODUTO NOVO");
        EXPECT_TRUE(produtos->CdsEstoque.vazio());
        // Cancelling the insert closes the unsaved product so the next pass can add a new one.
        produtos->CdsProdutos.cancela();
    }
}

TEST_F(FerramentasProduto, GeraEstoqueEmpresaComecaDoEstoqueDoProdutoArredondado) {
    struct Caso {
        QVariant estoqueProduto;
        double quantidade;
        QString esperado;
    };
    const QList<Caso> casos{
        {12, 0, "12"},        {7.4, 0, "7"},       {7.5, 0, "8"},  {-2.5, 0, "-3"},
        {QVariant(), 0, "0"}, {7.4, 5.25, "5.25"}, {7.4, -1, "7"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        ExecutaComando("delete from estoque");
        const int id = produto("CAFE");
        defineEstoqueProduto(id, c.estoqueProduto);
        GeraEstoqueEmpresa(id, 4, c.quantidade);
        EXPECT_EQ(estoqueNoBanco(), QStringList{QString("%1 4 %2").arg(id).arg(c.esperado)});
    }
}

// Product 0 makes company 1 rows for every product that lacks one, each taken from its stock (0
// here). Existing rows are left as they are, and a second call adds nothing.
TEST_F(FerramentasProduto, GeraEstoqueEmpresaNaoMudaLinhasExistentesEFalhaSemGravarNada) {
    const int cafe = produto("CAFE");
    const int suco = produto("SUCO");
    const int agua = produto("AGUA");
    estoque(1, suco, 9);
    estoque(2, cafe, 40);
    // Coffee and water gain rows with 0, while juice keeps 9 and coffee's company 2 row keeps 40.
    GeraEstoqueEmpresa(0, 1, 0);
    const QStringList todos{QString("%1 1 0").arg(cafe), QString("%1 2 40").arg(cafe),
                            QString("%1 1 9").arg(suco), QString("%1 1 0").arg(agua)};
    EXPECT_EQ(estoqueNoBanco(), todos);
    GeraEstoqueEmpresa(0, 1, 0);
    EXPECT_EQ(estoqueNoBanco(), todos);

    // The database refuses the last row of company 3: the rows before it are not kept.
    RecusaInsercoes(*gConexao, "estoque", "estoque recusado",
                    "new.idempresa = 3 and new.quantidade = 5");
    defineEstoqueProduto(agua, 5);
    try {
        GeraEstoqueEmpresa(0, 3, 0);
        ADD_FAILURE() << "the refused row was not reported";
    } catch (const fb::Erro& e) {
        // The database's error reaches the caller as an fb::Erro still carrying the refusal's
        // text.
        EXPECT_TRUE(e.mensagem().contains("estoque recusado")) << e.mensagem().toStdString();
    }
    EXPECT_TRUE(mensagens.isEmpty()) << "the routine shows nothing itself";
    EXPECT_EQ(estoqueNoBanco(), todos);
}

// The routine throws; the register's tool shows the database's words in an error box, as the
// routine's own box did, and reads the stock again.
TEST_F(FerramentasProduto, GerarEstoqueRecusadoPeloBancoMostraOErroPelaJanela) {
    // With no condition given, every insert into estoque is refused.
    RecusaInsercoes(*gConexao, "estoque", "estoque recusado");
    const int cafe = produto("CAFE");
    QString esperado;
    try {
        GeraEstoqueEmpresa(cafe, 1, 0);
    } catch (const fb::Erro& e) {
        // The expected text is built with TextoErroBanco from the same refusal, so the dialog is
        // compared with the routine's own formatted error.
        esperado = TextoErroBanco(e);
    }
    ASSERT_TRUE(esperado.contains("estoque recusado")) << esperado.toStdString();

    editaComoORegistro(cafe);
    roteiro.limpa();
    GeraDadosEstoque();
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Dialogos::Tipo::Erro);
    EXPECT_EQ(roteiro.mostrados()[0].texto, esperado);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_TRUE(estoqueNoBanco().isEmpty());
    // After the failure the stock dataset is still open, having been read again.
    EXPECT_TRUE(produtos->CdsEstoque.ativo());
    esperaEdicaoMantida();
}

// The product starts with non-zero tax columns, so every value the preset writes is visibly
// different from what was there before.
class PresetTributos : public FerramentasProduto {
protected:
    void SetUp() override {
        FerramentasProduto::SetUp();
        cafe = produto("CAFE");
        ExecutaComando("update produtos set aliquota_icms = 18, aliquota_ipi = 5, tributacao = 2, "
                       "aliquota_pis = 1.65, aliquota_cofins = 7.6, cst_interno = '000', "
                       "cfop_interno = '5102', cst_pis = '01', cst_cofins = '01', "
                       "csosn_interno = '101' where id = :pID",
                       {{"pID", cafe}});
    }
    // Adds a state row with fixed values ('000', '6102', 18, 0, '101') for the given state, so a
    // row the preset leaves alone still reads as "UF 000 6102 18 0 101".
    void linha(const QString& uf) const {
        ExecutaComando("insert into produto_aliquota (id, idproduto, uf, cst, cfop, aliquota, "
                       "reducao_base, csosn) values (gen_id(produto_aliquota_id, 1), :pProd, "
                       ":pUF, '000', '6102', 18, 0, '101')",
                       {{"pProd", cafe}, {"pUF", uf}});
    }
    // Loads as the register does: the product in edit and all its state rows.
    void carrega() {
        ASSERT_TRUE(produtos->Dados_Produto(cafe));
        produtos->CdsProdutos.edita();
        produtos->Dados_Produto_Aliquota(cafe, {});
    }
    // Ordered by id, so rows come back in insertion order and an appended row comes last.
    QStringList linhasNoBanco() const {
        return noBanco("select uf, cst, cfop, aliquota, reducao_base, csosn from produto_aliquota "
                       "order by id");
    }
    // Shows a null column as "-", which keeps a value cleared by the preset apart from a stored 0.
    QStringList colunasDoProduto() const {
        QStringList valores;
        for (const char* c :
             {"ALIQUOTA_ICMS", "ALIQUOTA_IPI", "TRIBUTACAO", "ALIQUOTA_PIS", "ALIQUOTA_COFINS",
              "CST_INTERNO", "CFOP_INTERNO", "CST_PIS", "CST_COFINS", "CSOSN_INTERNO"}) {
            const QVariant v = produtos->CdsProdutos.valor(c);
            // A null QVariant gives "-" rather than its empty text.
            valores << (v.isNull() ? "-" : v.toString());
        }
        return valores;
    }

    int cafe = 0;
};

// Decimals in the preset are typed with a comma: 0,65 is stored as 0.65 in kProdutoSimples, and
// 12,5 as 12.5 in the state row.
const QStringList kPresetSimples{
    "[TRIBUTOS]",        "ALIQUOTA_ICMS=0",   "ALIQUOTA_IPI=0",     "TRIBUTACAO=0",
    "ALIQUOTA_PIS=0,65", "ALIQUOTA_COFINS=3", "CST_INTERNO=040",    "CFOP_INTERNO=5405",
    "CST_PIS=49",        "CST_COFINS=49",     "CSOSN_INTERNO=300",  "AliquotaUF=SP",
    "AliquotaCST=040",   "AliquotaCFOP=5405", "AliquotaALIQUOTA=0", "REDUCAO_BASE=12,5",
    "AliquotaCSOSN=300",
};
const QStringList kProdutoSimples{"0", "0", "0", "0.65", "3", "040", "5405", "49", "49", "300"};

// Every state row whose state matches AliquotaUF is updated, and the other rows are kept. When no
// row matches, one is appended. A key that is missing or empty gives null. So without a file the
// appended row is all null, and with only AliquotaUF=RJ the RJ row keeps its state but every other
// column becomes null.
TEST_F(PresetTributos, AtualizaCadaLinhaDoEstadoOuAcrescentaUma) {
    struct Caso {
        const char* nome;
        QStringList preset; // empty: no file
        QStringList estados;
        QStringList linhas;
        QStringList produto;
    };
    const QString sp = "SP 040 5405 0 12.5 300";
    const QString rj = "RJ 000 6102 18 0 101";
    const QList<Caso> casos{
        {"dois do estado", kPresetSimples, {"SP", "RJ", "SP"}, {sp, rj, sp}, kProdutoSimples},
        {"estado sem linha", kPresetSimples, {"RJ"}, {rj, sp}, kProdutoSimples},
        {"sem linhas", kPresetSimples, {}, {sp}, kProdutoSimples},
        {"sem arquivo", {}, {"RJ"}, {rj, "- - - - - -"}, QStringList(10, "-")},
        {"chaves vazias",
         {"[TRIBUTOS]", "AliquotaUF=RJ", "ALIQUOTA_ICMS="},
         {"RJ"},
         {"RJ - - - - -"},
         QStringList(10, "-")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ExecutaComando("delete from produto_aliquota");
        for (const QString& uf : c.estados) {
            linha(uf);
        }
        apagaIni("tributos.ini");
        if (!c.preset.isEmpty()) {
            escreveIni("tributos.ini", c.preset);
        }
        carrega();
        IsentaTribAliqSimples();
        EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        // The state rows are already in the database and the dataset holds no pending changes for
        // them. The product's columns exist only in the record being edited.
        EXPECT_EQ(linhasNoBanco(), c.linhas);
        // The product's own columns wait for the register's Confirm.
        EXPECT_EQ(produtos->CdsProdutos.estado(), Estado::Edicao);
        EXPECT_EQ(colunasDoProduto(), c.produto);
        EXPECT_FALSE(produtos->CdsProduto_Aliquota.temAlteracoes());
    }
}

TEST_F(PresetTributos, NumeroInvalidoNoArquivoNaoMudaNada) {
    // "isento" is not a number, TRIBUTACAO gets a fraction, and "1.000,5" uses a thousands dot.
    // Each one alone must give a single error box naming tributos.ini and change nothing.
    for (const QString errado :
         {"ALIQUOTA_ICMS=isento", "TRIBUTACAO=2,5", "REDUCAO_BASE=1.000,5"}) {
        SCOPED_TRACE(errado.toStdString());
        QStringList preset = kPresetSimples;
        // The key is kept together with its '=', so only the line for exactly that key is replaced
        // in the copy of the preset.
        const QString chave = errado.section('=', 0, 0) + '=';
        for (QString& l : preset) {
            if (l.startsWith(chave)) {
                l = errado;
            }
        }
        escreveIni("tributos.ini", preset);
        ExecutaComando("delete from produto_aliquota");
        linha("SP");
        carrega();
        const QStringList antes = colunasDoProduto();
        roteiro.limpa();
        IsentaTribAliqSimples();
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        EXPECT_EQ(roteiro.mostrados()[0].tipo, Dialogos::Tipo::Erro);
        EXPECT_TRUE(roteiro.mostrados()[0].texto.contains("tributos.ini"));
        EXPECT_EQ(colunasDoProduto(), antes);
        // The SP row keeps its starting values, showing that no state row was written before the
        // error.
        EXPECT_EQ(linhasNoBanco(), QStringList{"SP 000 6102 18 0 101"});
    }
}

} // namespace
