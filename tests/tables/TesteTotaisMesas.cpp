// The refresh's writes (GravaTotaisMesasAbertas): totals and statuses computed by the database
// in the statement that stores them, while other workstations write the same accounts.
#include "platform/fb/FbErro.h"
#include "tests/tables/uAmbienteMesas.h"

using dataset::ClientDataSet;

namespace {

// Fixture over AmbienteMesas whose tests build accounts and items in the database, read the board
// with Dados_MesasAbertas, run GravaTotaisMesasAbertas and then compare the database with the
// board's view.
class TotaisMesas : public AmbienteMesas {
protected:
    // A reference into the board's own view, so the checks see what the refresh left on screen
    // rather than a fresh read.
    ClientDataSet& contas = trevalo.CdsMesasAbertas;

    // The account's VALOR and STATUS in the view read last.
    std::pair<double, int> naVisao(int idConta) const {
        // Linear scan by row, fetching each column index by name; the first row with the ID wins.
        for (qsizetype r = 0; r < contas.quantidade(); ++r) {
            if (contas.valor(r, contas.indiceCampo("ID")).toInt() == idConta) {
                return {contas.valor(r, contas.indiceCampo("VALOR")).toDouble(),
                        contas.valor(r, contas.indiceCampo("STATUS")).toInt()};
            }
        }
        // A missing account is a non-fatal failure, and the value-initialized pair {0, 0} lets the
        // test go on to its other checks.
        ADD_FAILURE() << "account " << idConta << " not in the view";
        return {};
    }
};

TEST_F(TotaisMesas, ValorDosItensVivosEStatus2SoParaContaSemNenhumItem) {
    struct Caso {
        const char* nome;
        double valorGravado;
        QList<std::pair<double, const char*>> itens;
        double valor;
        int status;
    };
    // Only items with cancelado 'N' count: 10 + 2.5 replaces the stale 5, and 20 skips the
    // cancelled 10. Status 2 goes only to an account with no item row at all, whose stored 7 is
    // kept; an account whose rows are all cancelled totals 0 and stays at 0.
    const QList<Caso> casos{
        {"stale total", 5, {{10, "N"}, {2.5, "N"}}, 12.5, 0},
        {"cancelled rows", 30, {{10, "S"}, {20, "N"}}, 20, 0},
        {"all cancelled", 30, {{10, "S"}, {20, "S"}}, 0, 0},
        {"no row at all", 7, {}, 7, 2},
        {"already right", 4, {{4, "N"}}, 4, 0},
    };
    QList<int> ids;
    for (const Caso& c : casos) {
        ids << mesaAberta(c.nome, c.valorGravado);
        for (const auto& [total, cancelado] : c.itens) {
            item(ids.last(), total, cancelado);
        }
    }
    // Status 3 keeps it out of the view, so its 99 must survive the refresh.
    const int fechada = conta(mesa("F"), "F", 3, 99); // not in the view: never touched

    ASSERT_TRUE(trevalo.Dados_MesasAbertas());
    // Puts the cursor on the second account before writing, so the later checks show the refresh
    // kept it there and kept the items view on that account.
    ASSERT_TRUE(contas.localiza("ID", ids[1]));
    trevalo.GravaTotaisMesasAbertas();

    for (qsizetype i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        EXPECT_DOUBLE_EQ(valorNoBanco(ids[i]), c.valor) << c.nome;
        EXPECT_EQ(statusNoBanco(ids[i]), c.status) << c.nome;
        EXPECT_EQ(naVisao(ids[i]), std::pair(c.valor, c.status)) << c.nome;
    }
    EXPECT_EQ(statusNoBanco(fechada), 3);
    EXPECT_DOUBLE_EQ(valorNoBanco(fechada), 99);

    // The view keeps every account it read, with nothing left to save, on the same account.
    EXPECT_EQ(contas.quantidade(), casos.size());
    EXPECT_FALSE(contas.temAlteracoes());
    EXPECT_EQ(contas.inteiro("ID"), ids[1]);
    EXPECT_EQ(trevalo.CdsMesasItens.inteiro("ID_MESA"), ids[1]);
    // The account closed without items leaves at the next read.
    trevalo.Dados_MesasAbertas();
    EXPECT_EQ(contas.quantidade(), casos.size() - 1);
    EXPECT_FALSE(contas.localiza("ID", ids[3]));
    // No dialog of any kind was shown during the whole run.
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

// The account stored as 10 with one item of 10 already holds its total, so its row version must
// not move; the one stored as 0 with an item of 8 is written.
TEST_F(TotaisMesas, ContaQueNaoMudaNaoEGravada) {
    const int igual = mesaAberta("1", 10);
    item(igual, 10);
    const int muda = mesaAberta("2", 0);
    item(muda, 8);
    const qlonglong versaoIgual = versaoNoBanco(igual);
    const qlonglong versaoMuda = versaoNoBanco(muda);

    trevalo.Dados_MesasAbertas();
    trevalo.GravaTotaisMesasAbertas();

    EXPECT_EQ(versaoNoBanco(igual), versaoIgual);
    EXPECT_NE(versaoNoBanco(muda), versaoMuda);
    EXPECT_DOUBLE_EQ(valorNoBanco(muda), 8);
}

// Another connection holds an uncommitted update on an account whose total is already right; the
// refresh must neither fail nor wait on it, and must still write the other account.
TEST_F(TotaisMesas, ContaPresaPorOutraEstacaoSemMudancaNaoAtrapalha) {
    const int presa = mesaAberta("1", 10);
    item(presa, 10);
    const int muda = mesaAberta("2", 0);
    item(muda, 8);
    trevalo.Dados_MesasAbertas();

    // The other workstation changes the account and has not committed yet.
    const auto outra = banco.outraConexao();
    fb::Transacao pendente(*outra);
    fb::Comando trava(pendente, "update mesas_abertas set cer_conferencia = 1 where id = :pID");
    trava.define("pID", presa);
    trava.executa();

    EXPECT_NO_THROW(trevalo.GravaTotaisMesasAbertas());
    EXPECT_DOUBLE_EQ(valorNoBanco(muda), 8);
    pendente.commit();
    // Committed, the other workstation's change leaves the 10 in place.
    EXPECT_DOUBLE_EQ(valorNoBanco(presa), 10);
}

// Items committed elsewhere after the read still count, because the database computes the total as
// it stores it: 10 + 5.5 = 15.5. The account that had no items at read time gets 7 and stays at
// status 0 instead of 2.
TEST_F(TotaisMesas, ItemSalvoPorOutraEstacaoDepoisDaLeituraEntraNoTotalEMantemAContaAberta) {
    const int comItens = mesaAberta("1", 10);
    item(comItens, 10);
    const int semItens = mesaAberta("2", 0); // its first item is on its way
    trevalo.Dados_MesasAbertas();

    const auto outra = banco.outraConexao();
    for (const auto& [idConta, total] : {std::pair{comItens, 5.5}, {semItens, 7.0}}) {
        naOutraEstacao(*outra,
                       "insert into mesas_itens (id, id_mesa, id_produto, preco_total, cancelado) "
                       "values (gen_id(mesas_itens_id, 1), :pConta, 1, :pTotal, 'N')",
                       {{"pConta", idConta}, {"pTotal", total}});
    }
    trevalo.GravaTotaisMesasAbertas();

    EXPECT_DOUBLE_EQ(valorNoBanco(comItens), 15.5);
    EXPECT_DOUBLE_EQ(valorNoBanco(semItens), 7);
    EXPECT_EQ(statusNoBanco(semItens), 0);
    EXPECT_EQ(naVisao(semItens), std::pair(7.0, 0));
}

// Closed elsewhere after the read: status 3 and value 10 stay, and the item total of 25 is not
// written over them.
TEST_F(TotaisMesas, ContaFechadaPorOutraEstacaoDepoisDaLeituraNaoEReescrita) {
    const int comItens = mesaAberta("1", 10);
    item(comItens, 25);
    const int semItens = mesaAberta("2", 10);
    trevalo.Dados_MesasAbertas();
    const auto outra = banco.outraConexao();
    for (const int id : {comItens, semItens}) {
        naOutraEstacao(*outra, "update mesas_abertas set status = 3 where id = :pID",
                       {{"pID", id}});
    }

    trevalo.GravaTotaisMesasAbertas();
    for (const int id : {comItens, semItens}) {
        EXPECT_EQ(statusNoBanco(id), 3) << id;
        EXPECT_DOUBLE_EQ(valorNoBanco(id), 10) << id;
        EXPECT_EQ(naVisao(id), std::pair(10.0, 3)) << "the view shows what the database holds";
    }
}

// Another workstation holds an account in a transaction still open: the refresh leaves that
// account to it at once, writes the others, and a later refresh writes the held one.
TEST_F(TotaisMesas, ContaPresaPorOutraEstacaoFicaParaElaEAsOutrasSaoGravadas) {
    struct Caso {
        const char* nome;
        const char* trava;
        bool confirma; // the other workstation commits; otherwise it rolls back
        double valorDepois;
    };
    // Two locks that roll back leave the held account at 0; the committed stale total leaves it at
    // 3. Either way the next refresh must bring it to 12.
    const QList<Caso> casos{
        {"row locked for update", "select id from mesas_abertas where id = :pID with lock", false,
         0},
        {"another column changed", "update mesas_abertas set cer_conferencia = 1 where id = :pID",
         false, 0},
        {"a stale total committed", "update mesas_abertas set valor = 3 where id = :pID", true, 3},
    };
    const auto outra = banco.outraConexao();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Closes the accounts of earlier cases, so each case reads only its own three new
        // accounts.
        ExecutaComando("update mesas_abertas set status = 3");
        const int presa = mesaAberta("1", 0);
        item(presa, 12);
        const int livre = mesaAberta("2", 0);
        item(livre, 4);
        const int vazia = mesaAberta("3", 0);
        trevalo.Dados_MesasAbertas();
        {
            // Scoped so that, when not committed, the pending transaction ends with the block and
            // rolls back before the second refresh.
            fb::Transacao pendente(*outra);
            fb::Comando trava(pendente, c.trava);
            trava.define("pID", presa);
            trava.executa();
            // A select with lock holds the row only once it is fetched; the update statements
            // return no columns and lock on execute.
            if (trava.numeroColunas() > 0) {
                ASSERT_TRUE(trava.proxima()) << "the row is locked as it is fetched";
            }

            EXPECT_NO_THROW(trevalo.GravaTotaisMesasAbertas());
            EXPECT_DOUBLE_EQ(valorNoBanco(livre), 4);
            EXPECT_EQ(statusNoBanco(vazia), 2);
            EXPECT_EQ(naVisao(livre), std::pair(4.0, 0));
            EXPECT_EQ(naVisao(vazia), std::pair(0.0, 2));
            // The held account is shown as the database holds it, not as the refresh would have
            // written it.
            EXPECT_EQ(naVisao(presa), std::pair(0.0, 0)) << "as the database held it";
            if (c.confirma) {
                pendente.commit();
            }
        }
        EXPECT_DOUBLE_EQ(valorNoBanco(presa), c.valorDepois);

        trevalo.Dados_MesasAbertas();
        trevalo.GravaTotaisMesasAbertas();
        EXPECT_DOUBLE_EQ(valorNoBanco(presa), 12);
        EXPECT_EQ(naVisao(presa), std::pair(12.0, 0));
    }
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

// A user edit still pending in the view makes the refresh throw fb::Erro; the edit stays unsaved
// and the total is not written, so the database keeps 0 instead of 12.
TEST_F(TotaisMesas, VisaoComAlteracaoPendenteERecusada) {
    const int idConta = mesaAberta("1", 0);
    item(idConta, 12);
    trevalo.Dados_MesasAbertas();
    contas.edita();
    contas.define("CER_CONFERENCIA", 4);
    contas.posta();

    EXPECT_THROW(trevalo.GravaTotaisMesasAbertas(), fb::Erro);
    EXPECT_TRUE(contas.temAlteracoes()) << "the user's change is still there to save";
    EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 0);
}

} // namespace
