// The table-service views and short queries: sums, lookups by number, the items that follow the
// current account, the transfer mark and the new-record defaults.
#include "lib/uRelogio.h"
#include "tests/apoio/uColunasBanco.h"
#include "tests/tables/uAmbienteMesas.h"

using dataset::ClientDataSet;

namespace {

// Adds to the table environment a reset of the clock and a read of a table's generator.
class ModeloMesas : public AmbienteMesas {
protected:
    void TearDown() override {
        // Clears any clock a test has fixed, so it does not carry into the next test.
        DefineRelogio({});
        AmbienteMesas::TearDown();
    }
    // gen_id with step 0 reads the generator named <table>_ID without advancing it.
    static int geradorAtual(const QString& tabela) {
        return ConsultaValor(
                   QStringLiteral("select gen_id(%1_ID, 0) from rdb$database").arg(tabela))
            .toInt();
    }
};

TEST_F(ModeloMesas, VisoesDeclaramAsColunasDoBancoEGravamNaSuaTabela) {
    const std::pair<const char*, const ClientDataSet*> visoes[]{
        {"MESAS", &trevalo.CdsMesas},
        {"MESAS_ABERTAS", &trevalo.CdsMesasAbertas},
        {"MESAS_ITENS", &trevalo.CdsMesasItens}};
    for (const auto& [tabela, visao] : visoes) {
        SCOPED_TRACE(tabela);
        // Each view must declare exactly the database table's columns and key, and must save to
        // that table.
        EXPECT_EQ(ColunasDeclaradas(*visao), ColunasNoBanco(banco.conexao(), tabela));
        EXPECT_EQ(ChaveDeclarada(*visao), ChaveNoBanco(banco.conexao(), tabela));
        EXPECT_EQ(visao->provider().nomeTabela(), tabela);
    }
}

TEST_F(ModeloMesas, SomaItensMesaContaSoOsItensVivosEDaZeroSemEles) {
    struct Caso {
        const char* nome;
        QList<std::pair<double, const char*>> itens; // total, CANCELADO
        double soma;
    };
    const QList<Caso> casos{
        {"no item", {}, 0},
        {"all cancelled", {{12.5, "S"}, {3, "S"}}, 0},
        {"live and cancelled", {{12.5, "N"}, {3, "S"}, {4.25, "N"}}, 16.75},
    };
    // A live item of 1000 on another account; any sum that includes it fails every case.
    const int outra = mesaAberta("99");
    item(outra, 1000); // another account's items never count
    for (const Caso& c : casos) {
        const int idConta = mesaAberta(c.nome);
        for (const auto& [total, cancelado] : c.itens) {
            item(idConta, total, cancelado);
        }
        // For example, in the third case 12.5 + 4.25 = 16.75, and the cancelled 3 is left out.
        EXPECT_DOUBLE_EQ(SomaItensMesa(idConta), c.soma) << c.nome;
    }
}

TEST_F(ModeloMesas, LocalizaIDMesaAchaSoContasAbertasEAPrimeiraDeUmNumeroRepetido) {
    const int primeira = mesaAberta("12");
    // A second account with the same number; the lookup must still return the first.
    mesaAberta("12");
    conta(mesa("7"), "7", 3);
    conta(mesa("8"), "8", 2);
    const int aspas = mesaAberta("O'Hara");
    struct Caso {
        const char* numero;
        int id;
    } const casos[]{{"12", primeira}, {"7", 0}, {"8", 0}, {"55", 0}, {"", 0}, {"O'Hara", aspas}};
    for (const Caso& c : casos) {
        EXPECT_EQ(DmTrevalo->LocalizaIDMesa(c.numero), c.id) << c.numero;
    }
}

TEST_F(ModeloMesas, VerificaMesaAbertaAchaAContaAbertaDaMesaRegistrada) {
    const int aberta = mesa("1");
    const int idConta = conta(aberta, "1");
    const int fechada = mesa("2");
    conta(fechada, "2", 3);
    const int livre = mesa("3");
    struct Caso {
        int mesa;
        bool aberta;
        int idConta;
    } const casos[]{{aberta, true, idConta}, {fechada, false, 0}, {livre, false, 0}};
    for (const Caso& c : casos) {
        // Starts at -1 so the check shows that the out value is written, as 0, even when the
        // answer is false.
        int id = -1;
        EXPECT_EQ(VerificaMesaAberta(c.mesa, id), c.aberta) << c.mesa;
        EXPECT_EQ(id, c.idConta) << c.mesa;
    }
}

TEST_F(ModeloMesas, ItensSeguemAContaAtualEZeroDeixaAVisaoAbertaEVazia) {
    const int a = mesaAberta("1");
    const int b = mesaAberta("2");
    item(a, 10);
    item(b, 20, "S"); // a cancelled row still counts as a row
    item(b, 30);
    conta(mesa("3"), "3", 2); // closed: not in the view

    ClientDataSet& contas = trevalo.CdsMesasAbertas;
    ClientDataSet& itens = trevalo.CdsMesasItens;
    ASSERT_TRUE(trevalo.Dados_MesasAbertas());
    ASSERT_EQ(contas.quantidade(), 2);
    // The items view follows the account the cursor is on: 1 item for a, 2 for b, and 1 again
    // after returning to a.
    EXPECT_EQ(itens.quantidade(), 1) << "opening the accounts loads the first one's items";
    EXPECT_EQ(itens.inteiro("ID_MESA"), a);
    contas.proximo();
    EXPECT_EQ(itens.quantidade(), 2);
    EXPECT_EQ(itens.inteiro("ID_MESA"), b);
    ASSERT_TRUE(contas.localiza("ID", a));
    EXPECT_EQ(itens.quantidade(), 1);

    EXPECT_TRUE(trevalo.Dados_MesasItens(b));
    // Account 0 gives false but leaves the items view open and empty, not closed.
    EXPECT_FALSE(trevalo.Dados_MesasItens(0));
    EXPECT_TRUE(itens.ativo());
    EXPECT_TRUE(itens.vazio());
}

TEST_F(ModeloMesas, DataDeCorteDeixaSoAsContasAbertasAteEsseDia) {
    const int antiga = mesaAberta("1");
    const int nova = mesaAberta("2");
    // Only the second account is dated after the 2 March cutoff.
    ExecutaComando("update mesas_abertas set data = '2024-03-05' where id = :pID", {{"pID", nova}});
    ClientDataSet& contas = trevalo.CdsMesasAbertas;
    EXPECT_TRUE(trevalo.Dados_MesasAbertas(QDateTime(QDate(2024, 3, 2), QTime(0, 0))));
    ASSERT_EQ(contas.quantidade(), 1);
    EXPECT_EQ(contas.inteiro("ID"), antiga);
    // With no argument there is no cutoff, and both accounts come back.
    EXPECT_TRUE(trevalo.Dados_MesasAbertas());
    EXPECT_EQ(contas.quantidade(), 2);
}

TEST_F(ModeloMesas, TransferidaDizDeQualMesaOItemVeio) {
    struct Caso {
        QVariant origem;
        QVariant numeroOrigem;
        QVariant transferida;
    };
    // A null origin or an origin of 0 leaves TRANSFERIDA null even when a number is given. Any
    // other origin gives "Mesa Transf. " followed by the origin table's number.
    const QList<Caso> casos{{QVariant(), QVariant(), QVariant()},
                            {0, "7", QVariant()},
                            {5, "7", "Mesa Transf. 7"},
                            {5, "VARANDA 2", "Mesa Transf. VARANDA 2"}};
    const int idConta = mesaAberta("1");
    for (const Caso& c : casos) {
        const int id = item(idConta, 10);
        ExecutaComando("update mesas_itens set id_mesa_origem = :pOrigem, "
                       "numero_mesa_orig = :pNumero where id = :pID",
                       {{"pOrigem", c.origem}, {"pNumero", c.numeroOrigem}, {"pID", id}});
    }
    ClientDataSet& itens = trevalo.CdsMesasItens;
    ASSERT_TRUE(trevalo.Dados_MesasItens(idConta));
    ASSERT_EQ(itens.quantidade(), casos.size());
    itens.ordenaPor("ID"); // the cases in the order their items were made; updates may move rows
    for (qsizetype i = 0; i < casos.size(); ++i) {
        itens.vaiPara(i);
        EXPECT_EQ(itens.valor("TRANSFERIDA"), casos[i].transferida) << i;
        EXPECT_TRUE(itens.nulo("INFORMA"));
    }
}

TEST_F(ModeloMesas, NovosRegistrosTomamIdentificadorEPadroesAoSeremCriados) {
    // A fixed clock, so the defaults for date and time can be checked.
    DefineRelogio([] { return QDateTime(QDate(2024, 3, 9), QTime(21, 47, 5)); });

    ClientDataSet& mesas = trevalo.CdsMesas;
    trevalo.Dados_Mesa();
    mesas.acrescenta();
    // The new ID equals the generator's current value, so appending has already used the
    // generator.
    EXPECT_EQ(mesas.inteiro("ID"), geradorAtual("MESAS"));
    EXPECT_GT(mesas.inteiro("ID"), 0);
    EXPECT_TRUE(mesas.nulo("NUMERO_MESA"));
    mesas.cancela();

    const int registrada = mesa("1");
    const int outraConta = mesaAberta("2");
    ClientDataSet& contas = trevalo.CdsMesasAbertas;
    trevalo.Dados_MesasAbertas();
    contas.acrescenta();
    EXPECT_EQ(contas.inteiro("ID"), geradorAtual("MESAS_ABERTAS"));
    // DATA holds the clock's date at midnight UTC; HORA holds its time.
    EXPECT_EQ(contas.valor("DATA").toDateTime(),
              QDateTime(QDate(2024, 3, 9), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(contas.valor("HORA").toDateTime().time(), QTime(21, 47, 5));
    EXPECT_EQ(contas.valor("STATUS"), 0);
    contas.define("ID_MESA", registrada);
    contas.define("NUMERO_MESA", "1");
    ASSERT_TRUE(GravaAlteracoes(contas));
    const int novaConta = contas.inteiro("ID");

    // Items go to whichever account is current.
    ClientDataSet& itens = trevalo.CdsMesasItens;
    // Each new item takes ID_MESA from the current account and defaults CANCELADO to "N".
    for (const int idConta : {outraConta, novaConta}) {
        ASSERT_TRUE(contas.localiza("ID", idConta));
        itens.acrescenta();
        EXPECT_EQ(itens.inteiro("ID"), geradorAtual("MESAS_ITENS"));
        EXPECT_EQ(itens.valor("ID_MESA"), idConta);
        EXPECT_EQ(itens.valor("CANCELADO"), "N");
        itens.define("ID_PRODUTO", 1);
        ASSERT_TRUE(GravaAlteracoes(itens));
    }
    // Only one item was saved against the new account; the other went to the account that was
    // current before it.
    EXPECT_EQ(ConsultaValor("select count(*) from mesas_itens where id_mesa = :pID",
                            {{"pID", novaConta}}),
              1);
    // No dialog or message appears while records are created and saved; on failure every message
    // is printed.
    EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('\n').toStdString();
}

} // namespace
