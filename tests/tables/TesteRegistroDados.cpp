// The table-service writes: opening a table with its items, adding items, moving and cancelling
// one item, each whole or not at all, while another workstation works on the same tables.
#include "lib/uRelogio.h"
#include "platform/fb/FbErro.h"
#include "tests/tables/uAmbienteMesas.h"

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace {

using Item = TDmTrevalo::ItemMesa;
using Resultado = TDmTrevalo::ResultadoTransferencia;

class RegistroDados : public AmbienteMesas {
protected:
    void SetUp() override {
        AmbienteMesas::SetUp();
        // Pins the clock to one fixed moment after the base SetUp, so the opening test can compare
        // the stored data and hora columns with exact values.
        DefineRelogio([] { return QDateTime(QDate(2024, 5, 10), QTime(21, 40, 5)); });
    }
    void TearDown() override {
        // Undoes SetUp's clock override by handing DefineRelogio an empty function, in reverse
        // order of SetUp, before the base teardown runs.
        DefineRelogio({});
        AmbienteMesas::TearDown();
    }

    // Returns the query's first value as an int; QVariant::toInt gives 0 for a null or non-numeric
    // value, so a missing row counts as 0.
    static int contar(const QString& sql, const dataset::Parametros& p = {}) {
        return ConsultaValor(sql, p).toInt();
    }
    // Counts only the table's accounts with status 0, the open ones; accounts with status 2 or 3,
    // which these tests use as closed, are left out.
    static int contasAbertas(int idMesa) {
        return contar("select count(*) from mesas_abertas where id_mesa = :p and status = 0",
                      {{"p", idMesa}});
    }
    // In mesas_items the id_mesa column holds the account's id, not the table's, as the transfer
    // test confirms. Every row is counted, cancelled items included.
    static int itensDaConta(int idConta) {
        return contar("select count(*) from mesas_itens where id_mesa = :p", {{"p", idConta}});
    }
    // Row count of both tables in one statement, used as a before/after check: any inserted
    // account or item changes it, while updates to existing rows do not.
    static int totalDeLinhas() {
        return contar("select (select count(*) from mesas_abertas) + "
                      "(select count(*) from mesas_itens) from rdb$database");
    }
    // The column name is spliced into the SQL text because a column cannot be bound as a
    // parameter; only the id is bound, and callers pass literal names.
    static QVariant doItem(int idItem, const char* coluna) {
        return ConsultaValor(
            QStringLiteral("select %1 from mesas_itens where id = :p").arg(QLatin1String(coluna)),
            {{"p", idItem}});
    }
    // Same as doItem, but reads mesas_abertas keyed on the account id.
    static QVariant daConta(int idConta, const char* coluna) {
        return ConsultaValor(
            QStringLiteral("select %1 from mesas_abertas where id = :p").arg(QLatin1String(coluna)),
            {{"p", idConta}});
    }
};

TEST_F(RegistroDados, AbrirMesaLivreGravaContaEItensJuntos) {
    const int idMesa = mesa("12");
    // A 60-character description: the expected rows keep only its first 50, so the write must cut
    // descriptions to 50 characters.
    const QString longa(60, QLatin1Char('X'));
    // Each Item is product, description, quantity, unit price, total: 2 × 8.5 = 17 and 0.35 × 40 =
    // 14.
    const int idConta = trevalo.AbreMesaComItens(
        idMesa, {Item{7, "CERVEJA", 2, 8.5, 17}, Item{9, longa, 0.35, 40, 14}});

    ASSERT_GT(idConta, 0);
    EXPECT_EQ(daConta(idConta, "id_mesa").toInt(), idMesa);
    EXPECT_EQ(daConta(idConta, "numero_mesa").toString(), "12");
    EXPECT_EQ(statusNoBanco(idConta), 0);
    // The account's value is the sum of its line totals: 17 + 14 = 31.
    EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 31);
    // Date and time live in separate columns; only the date part of data and the time part of hora
    // are compared with the pinned clock.
    EXPECT_EQ(daConta(idConta, "data").toDateTime().date(), QDate(2024, 5, 10));
    EXPECT_EQ(daConta(idConta, "hora").toDateTime().time(), QTime(21, 40, 5));

    struct Esperado {
        int produto;
        QString descricao;
        double quant, unit, total;
    };
    // Expected rows in insertion order, matched one by one against the query's order by id.
    const QList<Esperado> esperados{{7, "CERVEJA", 2, 8.5, 17}, {9, longa.left(50), 0.35, 40, 14}};
    fb::Transacao t(banco.conexao());
    // A raw command instead of ConsultaValor because each row has six columns to check.
    fb::Comando c(t, "select id_produto, descricao, quant, preco_unit, preco_total, cancelado "
                     "from mesas_itens where id_mesa = :p order by id");
    c.define("p", idConta);
    c.executa();
    for (const Esperado& e : esperados) {
        ASSERT_TRUE(c.proxima());
        EXPECT_EQ(c.valor(0).toInt(), e.produto);
        EXPECT_EQ(c.valor(1).toString(), e.descricao);
        EXPECT_DOUBLE_EQ(c.valor(2).toDouble(), e.quant);
        EXPECT_DOUBLE_EQ(c.valor(3).toDouble(), e.unit);
        EXPECT_DOUBLE_EQ(c.valor(4).toDouble(), e.total);
        // Every new item is written with cancelado 'N'.
        EXPECT_EQ(c.valor(5).toString(), "N");
    }
    // No third row: exactly the two items were written.
    EXPECT_FALSE(c.proxima());
}

TEST_F(RegistroDados, MesaJaAbertaNaoGravaNadaEContaFechadaNaoImpede) {
    // Table "1" has an open account; table "2" has only accounts with status 2 and 3.
    const int aberta = mesa("1");
    conta(aberta, "1", 0, 10);
    const int fechadaAntes = mesa("2");
    conta(fechadaAntes, "2", 2);
    conta(fechadaAntes, "2", 3);
    const int linhas = totalDeLinhas();

    // A return of 0 means refused, and the unchanged row count shows no partial account or item
    // was left.
    EXPECT_EQ(trevalo.AbreMesaComItens(aberta, {Item{1, "A", 1, 5, 5}}), 0);
    EXPECT_EQ(totalDeLinhas(), linhas);
    EXPECT_GT(trevalo.AbreMesaComItens(fechadaAntes, {Item{1, "A", 1, 5, 5}}), 0);
    // Exactly one open account: the closed ones do not block a new one, and the new one is the
    // only one with status 0.
    EXPECT_EQ(contasAbertas(fechadaAntes), 1);
}

// Another workstation opens the table at the same moment and commits while this one waits: this
// one then sees its account and writes nothing. The program's way holds the table's row first; a
// program that does not lock it is stopped by the unique index on the open accounts.
TEST_F(RegistroDados, DuasEstacoesAbrindoAMesmaMesaResultaUmaConta) {
    // Both passes run: one with the table row locked the program's way, and one without the lock,
    // where only the unique index stops the second account.
    for (const bool travaMesa : {true, false}) {
        SCOPED_TRACE(travaMesa);
        // Each pass uses its own table number, so the first pass's open account cannot affect the
        // second.
        const QString numero = travaMesa ? QStringLiteral("5") : QStringLiteral("6");
        const int idMesa = mesa(numero);
        const auto outra = banco.outraConexao();
        // The other workstation's transaction, on a second connection, stays uncommitted until the
        // thread below commits it.
        fb::Transacao pendente(*outra);
        if (travaMesa) {
            // with lock takes the table's row as the program does, so AbreMesaComItens must wait
            // on that row.
            fb::Comando trava(pendente, "select id from mesas where id = :p with lock");
            trava.define("p", idMesa);
            trava.executa();
            ASSERT_TRUE(trava.proxima());
        }
        // The other workstation's open account, inserted with status 0 and not yet committed when
        // this station starts.
        fb::Comando insere(pendente, "insert into mesas_abertas (id, id_mesa, numero_mesa, status) "
                                     "values (gen_id(mesas_abertas_id, 1), :p, :pNumero, 0)");
        insere.define("p", idMesa);
        insere.define("pNumero", numero);
        insere.executa();
        // Commits after 300 ms, giving AbreMesaComItens time to start and block on the pending row
        // or index entry.
        std::thread confirma([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            pendente.commit();
        });

        // Returns only after the other commit; it then finds the committed open account and
        // answers 0.
        const int idConta = trevalo.AbreMesaComItens(idMesa, {Item{1, "A", 1, 5, 5}});
        // Joined before asserting so the commit has finished, and because destroying a joinable
        // std::thread calls std::terminate.
        confirma.join();
        EXPECT_EQ(idConta, 0);
        EXPECT_EQ(contasAbertas(idMesa), 1);
        // No item rows at all: the refused open wrote neither an account nor items.
        EXPECT_EQ(contar("select count(*) from mesas_itens"), 0);
    }
}

// The table stays locked by another workstation longer than every try: the user is told in
// plain words and nothing is written.
TEST_F(RegistroDados, TravaQueNaoSeSoltaDaMensagemDeMesaEmUsoENaoGravaNada) {
    // Table "7" has an open account with one item of 5; table "8" is free. Both get locked below.
    const int idMesa = mesa("7");
    const int idConta = conta(idMesa, "7", 0, 5);
    item(idConta, 5);
    const int livre = mesa("8");
    const int linhas = totalDeLinhas();
    const auto outra = banco.outraConexao();
    fb::Transacao pendente(*outra);
    // The other connection updates both the table rows and their accounts without committing. For
    // the free table the second update matches no row, but its table row is still held.
    for (const auto& sql : {"update mesas set descricao = 'X' where id = :p",
                            "update mesas_abertas set cer_conferencia = 1 where id_mesa = :p"}) {
        for (const int id : {idMesa, livre}) {
            fb::Comando c(pendente, sql);
            c.define("p", id);
            c.executa();
        }
    }

    // The action must throw fb::Erro; reaching ADD_FAILURE means it returned normally. Both the
    // raw message and the text TextoErroBanco gives for it must equal kMensagemMesaEmUso.
    const auto esperaMensagem = [](const std::function<void()>& acao) {
        try {
            acao();
            ADD_FAILURE() << "no error";
        } catch (const fb::Erro& e) {
            EXPECT_EQ(e.mensagem(), TDmTrevalo::kMensagemMesaEmUso);
            EXPECT_EQ(TextoErroBanco(e), TDmTrevalo::kMensagemMesaEmUso);
        }
    };
    // Opening the free table stops on its locked row.
    esperaMensagem([&] { trevalo.AbreMesaComItens(livre, {Item{1, "A", 1, 5, 5}}); });
    // Adding items to the existing account stops on the held rows too.
    esperaMensagem([&] { trevalo.RegistraItensMesa(idConta, {Item{1, "A", 1, 5, 5}}); });
    // Rollback releases the locks and drops the other workstation's updates, so the checks below
    // see only what this station's failed calls left.
    pendente.rollback();
    EXPECT_EQ(totalDeLinhas(), linhas);
    // Still 5, the one item written before the lock.
    EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 5);
}

TEST_F(RegistroDados, VenderParaMesaAbertaSomaItensVivosEContaFechadaRecusa) {
    // Opened with a stale value of 99; adding items recomputes it from the live items: 10 + 7 + 3
    // = 20, leaving out the cancelled 4.
    const int idConta = mesaAberta("3", 99);
    item(idConta, 10);
    item(idConta, 4, "S");
    EXPECT_TRUE(trevalo.RegistraItensMesa(
        idConta, {Item{2, "SUCO", 0.35, 20, 7}, Item{3, "AGUA", 1, 3, 3}}));
    // Four rows: the cancelled item still counts, since itensDaConta does not filter on cancelado.
    EXPECT_EQ(itensDaConta(idConta), 4);
    EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 20);

    // Accounts with status 2 or 3 refuse new items: false, no row written, value 8 unchanged.
    for (const int status : {2, 3}) {
        const int fechada = conta(mesa("F"), "F", status, 8);
        EXPECT_FALSE(trevalo.RegistraItensMesa(fechada, {Item{2, "SUCO", 1, 20, 20}})) << status;
        EXPECT_EQ(itensDaConta(fechada), 0) << status;
        EXPECT_DOUBLE_EQ(valorNoBanco(fechada), 8) << status;
    }
    // An account id with no row is refused in the same way.
    EXPECT_FALSE(trevalo.RegistraItensMesa(987654, {Item{2, "SUCO", 1, 20, 20}}));
}

TEST_F(RegistroDados, TransferirMoveOItemGuardaAOrigemRefazTotaisETrazAData) {
    struct Caso {
        const char* nome;
        const char* dataOrigem;
        const char* dataDestino;
        QDate esperada;
    };
    // The destination keeps the earlier of the two opening dates, 9, 8 and 10 here, and its own
    // 23:00 hour.
    const QList<Caso> casos{
        {"source opened the day before", "2024-05-09", "2024-05-10", QDate(2024, 5, 9)},
        {"source opened later", "2024-05-10", "2024-05-08", QDate(2024, 5, 8)},
        {"same day", "2024-05-10", "2024-05-10", QDate(2024, 5, 10)},
    };
    for (const Caso& c : casos) {
        // Tables "10" and "20" are reused each pass; this works because the end of the loop closes
        // both accounts with status 3.
        const int origem = mesaAberta("10", 0);
        const int mesaDestino = mesa("20");
        const int destino = conta(mesaDestino, "20", 0, 0);
        ExecutaComando("update mesas_abertas set data = :d where id = :p",
                       {{"d", c.dataOrigem}, {"p", origem}});
        // hora is stored on the 1899-12-30 base date; only its time part is compared.
        ExecutaComando("update mesas_abertas set data = :d, hora = '1899-12-30 23:00:00' "
                       "where id = :p",
                       {{"d", c.dataDestino}, {"p", destino}});
        const int movido = item(origem, 12);
        item(origem, 3);
        item(destino, 5);

        // Moving the 12 item leaves the source 3, and the destination 5 + 12 = 17.
        EXPECT_EQ(trevalo.TransfereItemMesa(movido, origem, mesaDestino), Resultado::Transferido)
            << c.nome;
        EXPECT_EQ(doItem(movido, "id_mesa").toInt(), destino) << c.nome;
        // The moved item records its source account and the source table's number, while id_mesa
        // now points at the destination account.
        EXPECT_EQ(doItem(movido, "id_mesa_origem").toInt(), origem) << c.nome;
        EXPECT_EQ(doItem(movido, "numero_mesa_orig").toString(), "10") << c.nome;
        EXPECT_DOUBLE_EQ(valorNoBanco(origem), 3) << c.nome;
        EXPECT_DOUBLE_EQ(valorNoBanco(destino), 17) << c.nome;
        EXPECT_EQ(daConta(destino, "data").toDateTime().date(), c.esperada) << c.nome;
        EXPECT_EQ(daConta(destino, "hora").toDateTime().time(), QTime(23, 0)) << c.nome;
        // Closes both accounts so the next case can open tables "10" and "20" again.
        ExecutaComando("update mesas_abertas set status = 3 where id in (:a, :b)",
                       {{"a", origem}, {"b", destino}});
    }
}

TEST_F(RegistroDados, TransferenciaSemDestinoAbertoOuSemItemNaoGravaNada) {
    const int origem = mesaAberta("1", 10);
    const int movido = item(origem, 10);
    const int outraConta = mesaAberta("2", 4);
    const int deOutra = item(outraConta, 4);
    const int livre = mesa("3");
    const int mesaFechada = mesa("4");
    conta(mesaFechada, "4", 2);
    const int mesaAbertaDestino = mesa("5");
    conta(mesaAbertaDestino, "5", 0, 0);
    const int cancelado = item(origem, 3, "S");
    struct Caso {
        const char* nome;
        int item;
        int mesaDestino;
        Resultado resultado;
    };
    // Table "3" has no account and table "4" only a closed one, so both are DestinoFechado. Item 0
    // or an item of another account is SemItem, and a cancelled item is ItemCancelado.
    const QList<Caso> casos{
        {"free destination", movido, livre, Resultado::DestinoFechado},
        {"destination closed", movido, mesaFechada, Resultado::DestinoFechado},
        {"no item in the grid", 0, mesaAbertaDestino, Resultado::SemItem},
        {"item of another account", deOutra, mesaAbertaDestino, Resultado::SemItem},
        {"cancelled item", cancelado, mesaAbertaDestino, Resultado::ItemCancelado},
    };
    // Counted once before all five cases; it must be the same after all of them.
    const int linhas = totalDeLinhas();
    for (const Caso& c : casos) {
        EXPECT_EQ(trevalo.TransfereItemMesa(c.item, origem, c.mesaDestino), c.resultado) << c.nome;
        EXPECT_EQ(doItem(movido, "id_mesa").toInt(), origem) << c.nome;
        // id_mesa_origem stays null: only a successful transfer sets it.
        EXPECT_TRUE(doItem(movido, "id_mesa_origem").isNull()) << c.nome;
        EXPECT_EQ(doItem(deOutra, "id_mesa").toInt(), outraConta) << c.nome;
        EXPECT_EQ(doItem(cancelado, "id_mesa").toInt(), origem) << c.nome;
        EXPECT_TRUE(doItem(cancelado, "id_mesa_origem").isNull()) << c.nome;
    }
    EXPECT_EQ(totalDeLinhas(), linhas);
}

// The destination is closed by another workstation while the transfer waits on its account:
// the transfer sees it closed and the item stays.
TEST_F(RegistroDados, DestinoFechadoPorOutraEstacaoDuranteATransferencia) {
    const int origem = mesaAberta("1", 10);
    const int movido = item(origem, 10);
    const int mesaDestino = mesa("2");
    const int destino = conta(mesaDestino, "2", 0, 0);
    const auto outra = banco.outraConexao();
    fb::Transacao pendente(*outra);
    // The other connection closes the destination account without committing, so the transfer
    // waits on that row until the commit 300 ms later.
    fb::Comando fecha(pendente, "update mesas_abertas set status = 3 where id = :p");
    fecha.define("p", destino);
    fecha.executa();
    std::thread confirma([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pendente.commit();
    });

    // Reads the destination after the commit, sees status 3 and answers DestinoFechado instead of
    // moving the item.
    const Resultado r = trevalo.TransfereItemMesa(movido, origem, mesaDestino);
    confirma.join();
    EXPECT_EQ(r, Resultado::DestinoFechado);
    EXPECT_EQ(doItem(movido, "id_mesa").toInt(), origem);
    EXPECT_EQ(itensDaConta(destino), 0);
}

// An account the cashier closed keeps the items and the total it was sold with: none of its items
// is moved off it or cancelled, whether it was closed before the board's action or while the
// action waited on its row.
TEST_F(RegistroDados, ContaFechadaNoCaixaNaoPerdeNemCancelaItem) {
    // Two actions against a closed source account: the transfer must answer OrigemFechada and the
    // cancel ContaFechada.
    const QList<std::pair<const char*, std::function<void(int, int, int)>>> acoes{
        {"transfer",
         [this](int idItem, int idConta, int idMesaDestino) {
             EXPECT_EQ(trevalo.TransfereItemMesa(idItem, idConta, idMesaDestino),
                       Resultado::OrigemFechada);
         }},
        {"cancel",
         [this](int idItem, int idConta, int) {
             EXPECT_EQ(trevalo.CancelaItemMesa(idItem, idConta).resultado,
                       TDmTrevalo::ResultadoCancelamento::ContaFechada);
         }},
    };
    // false: the cashier commits before the action; true: the commit comes 300 ms later, while the
    // action waits on the account row.
    for (const bool duranteAEspera : {false, true}) {
        for (const auto& [nome, acao] : acoes) {
            SCOPED_TRACE(std::string(nome) + (duranteAEspera ? ", closed while waiting" : ""));
            const int origem = mesaAberta("1", 30);
            const int vendido = item(origem, 10);
            item(origem, 20);
            const int mesaDestino = mesa("2");
            const int destino = conta(mesaDestino, "2", 0, 0);
            const auto outra = banco.outraConexao();
            fb::Transacao caixa(*outra);
            fb::Comando fecha(caixa, "update mesas_abertas set status = 3 where id = :p");
            fecha.define("p", origem);
            fecha.executa();
            // A default-constructed thread is not joinable; only the waiting case starts one,
            // hence the joinable check after the action.
            std::thread confirma;
            if (duranteAEspera) {
                confirma = std::thread([&caixa] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    caixa.commit();
                });
            } else {
                caixa.commit();
            }

            acao(vendido, origem, mesaDestino);
            if (confirma.joinable()) {
                confirma.join();
            }
            // The sold item stays on the source, uncancelled, the source stays at 10 + 20 = 30,
            // and the destination stays empty at 0.
            EXPECT_EQ(doItem(vendido, "id_mesa").toInt(), origem);
            EXPECT_EQ(doItem(vendido, "cancelado").toString(), "N");
            EXPECT_DOUBLE_EQ(valorNoBanco(origem), 30);
            EXPECT_EQ(itensDaConta(destino), 0);
            EXPECT_DOUBLE_EQ(valorNoBanco(destino), 0);
        }
    }
}

// The second cancel of an item finds it cancelled (by this board or another workstation) and
// writes nothing: neither the item nor the account gets a new version.
TEST_F(RegistroDados, CancelarDuasVezesDeixaCanceladoSemGravarDeNovo) {
    const int idConta = mesaAberta("1", 30);
    const int cancelado = item(idConta, 10);
    item(idConta, 20);
    // The account is 10 + 20 = 30; cancelling the 10 item leaves 20, which the result reports in
    // total.
    const TDmTrevalo::Cancelamento primeiro = trevalo.CancelaItemMesa(cancelado, idConta);
    EXPECT_EQ(primeiro.resultado, TDmTrevalo::ResultadoCancelamento::Cancelado);
    EXPECT_DOUBLE_EQ(primeiro.total, 20);
    // A Firebird row's rdb$record_version changes when the row is updated, so equal versions
    // before and after show the second cancel updated neither the item nor the account.
    const QVariant versaoItem = doItem(cancelado, "rdb$record_version");
    const qlonglong versaoConta = versaoNoBanco(idConta);

    EXPECT_EQ(trevalo.CancelaItemMesa(cancelado, idConta).resultado,
              TDmTrevalo::ResultadoCancelamento::JaCancelado);
    EXPECT_EQ(doItem(cancelado, "cancelado").toString(), "S");
    EXPECT_EQ(doItem(cancelado, "rdb$record_version"), versaoItem);
    EXPECT_EQ(versaoNoBanco(idConta), versaoConta);
    EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 20);
    // Still two rows: cancelling marks cancelado and deletes nothing.
    EXPECT_EQ(itensDaConta(idConta), 2);
}

// An item another workstation moved to another table after the board showed it is not cancelled
// there, and the cancel says so instead of reporting it done.
TEST_F(RegistroDados, CancelarItemQueOutroTerminalTransferiuNaoCancelaNada) {
    const int origem = mesaAberta("1", 30);
    const int movido = item(origem, 10);
    item(origem, 20);
    const int mesaDestino = mesa("2");
    const int destino = conta(mesaDestino, "2", 0, 0);
    const auto outra = banco.outraConexao();
    // A second TDmTrevalo on the other connection moves the item; the move has finished before
    // this station cancels it.
    TDmTrevalo outroTerminal(outra.get());
    ASSERT_EQ(outroTerminal.TransfereItemMesa(movido, origem, mesaDestino), Resultado::Transferido);

    // The item no longer belongs to the source account, so the cancel answers SemItem and leaves
    // cancelado 'N'.
    EXPECT_EQ(trevalo.CancelaItemMesa(movido, origem).resultado,
              TDmTrevalo::ResultadoCancelamento::SemItem);
    EXPECT_EQ(doItem(movido, "cancelado").toString(), "N");
    EXPECT_EQ(doItem(movido, "id_mesa").toInt(), destino);
    EXPECT_DOUBLE_EQ(valorNoBanco(destino), 10);
    // The totals show only the move: destination 10, source 30 − 10 = 20.
    EXPECT_DOUBLE_EQ(valorNoBanco(origem), 20);
}

} // namespace

namespace {

// A product sold at its price, with the columns that say how its lines are cut to cents and
// whether it is sold in fractions (a null leaves the column as the suite's programs may).
int produtoComRegras(double preco, const QVariant& iat, const QVariant& fracionado,
                     const QString& aGranel = QStringLiteral("N")) {
    // Both rule columns are set in one update after produtoAVenda has created the row, and the new
    // id is returned for the item.
    const int id = produtoAVenda(QStringLiteral("PRODUTO"), preco, aGranel);
    ExecutaComando(QStringLiteral("update produtos set iat = :pIAT, fracionado = :pFracionado "
                                  "where id = :pID"),
                   {{"pIAT", iat}, {"pFracionado", fracionado}, {"pID", id}});
    return id;
}

// Each line is stored in cents as its product's IAT says, as the cashier's fiscal receipt cuts
// it: "A" rounds, anything else truncates; the account's total is the sum of its lines.
TEST_F(RegistroDados, LinhaEmCentavosComoOIATDoProdutoDiz) {
    struct Caso {
        const char* nome;
        QVariant iat;
        double quant, preco;
        double linha;
    };
    // 0.35 × 59.9 = 20.965: "A" gives 20.97, while "T" or no IAT gives 20.96. 0.333 × 10 gives
    // 3.33, and 3 × 8.5 = 25.5 has no sub-cent part to cut.
    const QList<Caso> casos{
        {"A rounds half a cent up", "A", 0.35, 59.9, 20.97},
        {"T truncates", "T", 0.35, 59.9, 20.96},
        {"no IAT truncates", QVariant(), 0.35, 59.9, 20.96},
        {"A rounds below half a cent down", "A", 0.333, 10, 3.33},
        {"T keeps whole cents", "T", 3, 8.5, 25.5},
    };
    // Each case takes a new table number, so every AbreMesaComItens finds a free table.
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int idProduto = produtoComRegras(c.preco, c.iat, "S");
        // The item carries the uncut total quant × price; the stored line must still be the cut
        // value, so the write recomputes it.
        const Item item{idProduto, "PRODUTO", c.quant, c.preco, c.quant * c.preco};
        const int idConta = trevalo.AbreMesaComItens(mesa(QString::number(++numero)), {item});
        ASSERT_GT(idConta, 0);
        // The same item is added again to the open account, so both the open path and the add path
        // are checked, giving two lines.
        ASSERT_TRUE(trevalo.RegistraItensMesa(idConta, {item}));
        // Firebird's list aggregate joins both preco_total values into one '|'-separated string.
        const QStringList linhas =
            ConsultaValor("select list(preco_total, '|') from mesas_itens where id_mesa = :p",
                          {{"p", idConta}})
                .toString()
                .split('|');
        ASSERT_EQ(linhas.size(), 2);
        for (const QString& l : linhas) {
            EXPECT_DOUBLE_EQ(l.toDouble(), c.linha);
        }
        // The account's value is the sum of the two cut lines, for example 2 × 20.97 = 41.94.
        EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 2 * c.linha);
    }
}

// A fraction of a product whose FRACIONADO is "N" is refused with the reason and writes nothing,
// whoever calls the routine (the windows, the phones); whole quantities, products that may be
// fractioned and products sold by weight go through.
TEST_F(RegistroDados, FracaoDeProdutoVendidoInteiroRecusadaSemGravarNada) {
    struct Caso {
        const char* nome;
        QVariant fracionado;
        QString aGranel;
        double quant;
        bool recusa;
    };
    // Only FRACIONADO "N" with a non-whole quantity on a product not sold by weight is refused:
    // 1.5 and 2.001. The quantity 2, the flag "S", a null flag and a weight product all pass.
    const QList<Caso> casos{
        {"N, a fraction", "N", "N", 1.5, true},
        {"N, a thousandth", "N", "N", 2.001, true},
        {"N, whole", "N", "N", 2, false},
        {"S, a fraction", "S", "N", 1.5, false},
        {"no flag, a fraction", QVariant(), "N", 1.5, false},
        {"N but sold by weight", "N", "S", 0.35, false},
    };
    // One open account, reused by every case for the add path.
    const int aberta = mesaAberta("50");
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int idProduto = produtoComRegras(6, "T", c.fracionado, c.aGranel);
        const QList<Item> itens{Item{idProduto, "CAFÉ EXPRESSO", c.quant, 6, 6 * c.quant}};
        const int linhas = totalDeLinhas();
        // Accepted cases must pass through both routines and skip the row check.
        if (!c.recusa) {
            EXPECT_GT(trevalo.AbreMesaComItens(mesa(QString::number(++numero)), itens), 0);
            EXPECT_TRUE(trevalo.RegistraItensMesa(aberta, itens));
            continue;
        }
        // Refused cases try both routines; each must throw ItemRecusado, with the product's
        // description in the message.
        for (const auto& registra : std::initializer_list<std::function<void()>>{
                 [&] { trevalo.AbreMesaComItens(mesa(QString::number(++numero)), itens); },
                 [&] { trevalo.RegistraItensMesa(aberta, itens); }}) {
            try {
                registra();
                ADD_FAILURE() << "not refused";
            } catch (const ItemRecusado& e) {
                EXPECT_EQ(e.mensagem(), "CAFÉ EXPRESSO não é vendido em frações: informe uma "
                                        "quantidade inteira.");
            }
        }
        // Neither call left an account or an item, so the refusal also leaves no empty account
        // behind.
        EXPECT_EQ(totalDeLinhas(), linhas) << "no account and no item";
    }
}

} // namespace
