// The simulator's checks catch each way the table service's data can go wrong, and the cashier's
// closing records what it closed.
#include "lib/uLibrary.h"
#include "platform/fb/FbErro.h"
#include "tests/apoio/uBancoTeste.h"
#include "tools/simulador/uFechamentoCaixa.h"
#include "tools/simulador/uInvariantes.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Regra = Invariante::Regra;

// The prefix every scenario item description starts with, handed to the checker with the report.
const QString kPrefixo = QStringLiteral("RtE");

// Takes a fresh ID for the table, adds it as :pID and returns it; `parametros` is a copy, so the
// append stays local.
int insere(const QString& tabela, const QString& colunas, const QString& valores,
           dataset::Parametros parametros) {
    const int id = GeraID(tabela);
    parametros.append({QStringLiteral("pID"), id});
    ExecutaComando(
        QStringLiteral("insert into %1 (id, %2) values (:pID, %3)").arg(tabela, colunas, valores),
        parametros);
    return id;
}

// The table's number doubles as its description.
int mesa(const QString& numero) {
    return insere("MESAS", "numero_mesa, descricao", ":pNumero, :pNumero", {{"pNumero", numero}});
}

// Status 0 is what the scenario and the closing test treat as open; 3 and 2 as closed.
int conta(int idMesa, int status, double valor) {
    return insere("MESAS_ABERTAS", "id_mesa, status, valor", ":pMesa, :pStatus, :pValor",
                  {{"pMesa", idMesa}, {"pStatus", status}, {"pValor", valor}});
}

// Always product 1; `cancelado` is 'N' for a live item, 'S' for a cancelled one.
int item(int idConta, const QString& descricao, double total, const char* cancelado = "N") {
    return insere("MESAS_ITENS", "id_mesa, id_produto, descricao, preco_total, cancelado",
                  ":pConta, 1, :pDescricao, :pTotal, :pCancelado",
                  {{"pConta", idConta},
                   {"pDescricao", descricao},
                   {"pTotal", total},
                   {"pCancelado", QString::fromLatin1(cancelado)}});
}

// A run's database and report that agree: table 1 open with a live and a cancelled item, table 2
// closed by the cashier with one item.
struct Cenario {
    int aberta = 0, vivo = 0, cancelado = 0;
    int fechada = 0, vendido = 0;
    RelatorioEstacao relatorio;

    // Table 1's total is 10: the live 10 counts, the cancelled 5 does not. Table 2 holds 20 in one
    // item and is reported closed with that sum.
    Cenario() {
        aberta = conta(mesa("1"), 0, 10);
        vivo = item(aberta, "RtE1.1.1 CERVEJA", 10);
        cancelado = item(aberta, "RtE1.1.2 AGUA", 5, "S");
        fechada = conta(mesa("2"), 3, 20);
        vendido = item(fechada, "RtE2.1.1 PORCAO", 20);
        relatorio.contas = {aberta, fechada};
        relatorio.itens = {
            {vivo, "RtE1.1.1 CERVEJA"}, {cancelado, "RtE1.1.2 AGUA"}, {vendido, "RtE2.1.1 PORCAO"}};
        relatorio.fechadas = {{fechada, 3, 20, 20, {vendido}}};
        // Messages by kind and text with how often each was shown; these three are tolerated,
        // while anything under "Erro" breaks SemErrosInesperados.
        relatorio.mensagens["Pergunta"]["Confirma a transferencia do item selecinado?"] = 4;
        relatorio.mensagens["Aviso"]["A mesa selecionada já esta aberta!!!"] = 2;
        relatorio.mensagens["Mensagem"][TextoErroBanco(fb::Erro({}, 0, "40001"))] = 1;
    }
};

// The rules broken at least once; a rule held everywhere is absent.
QSet<Regra> violadas(const QList<Invariante>& invariantes) {
    QSet<Regra> r;
    for (const Invariante& i : invariantes) {
        if (!i.mantido()) {
            r.insert(i.regra);
        }
    }
    return r;
}

// Each case damages the database or the report of a fresh scenario and names exactly the rules
// that must then fail, no more.
TEST(Invariantes, CadaDefeitoEhPegoPelaSuaRegra) {
    struct Caso {
        const char* nome;
        std::function<void(Cenario&)> estraga;
        QSet<Regra> esperadas;
    };
    const QList<Caso> casos{
        {"nothing wrong", [](Cenario&) {}, {}},
        {"an account left without items is closed by the final refresh",
         [](Cenario&) { conta(mesa("3"), 0, 0); },
         {}},
        {"two open accounts on one table",
         [](Cenario& c) {
             // Without the unique index the database accepts a second open account on table 1.
             ExecutaComando("drop index UNQ_MESA_ABERTA");
             const int outra = conta(ConsultaValor("select id_mesa from mesas_abertas "
                                                   "where id = :p",
                                                   {{"p", c.aberta}})
                                         .toInt(),
                                     0, 7);
             // An item keeps it open through the final refresh, so the duplicate is still there to
             // catch.
             item(outra, "OUTRO PROGRAMA", 7);
         },
         {Regra::UmaContaAbertaPorMesa}},
        {"open account's total not its live items'",
         [](Cenario& c) {
             ExecutaComando("update mesas_abertas set valor = 99 where id = :p", {{"p", c.aberta}});
         },
         {Regra::TotaisSemAtualizacao}},
        {"reported item gone",
         [](Cenario& c) {
             ExecutaComando("delete from mesas_itens where id = :p", {{"p", c.cancelado}});
         },
         {Regra::CriadosNoBanco}},
        {"item written but not reported",
         [](Cenario& c) { c.relatorio.itens.removeAt(1); },
         {Regra::CriadosNoBanco}},
        {"item ID holding another item",
         [](Cenario& c) {
             ExecutaComando("update mesas_itens set descricao = 'RtE9.9.9 X' where id = :p",
                            {{"p", c.cancelado}});
         },
         {Regra::CriadosNoBanco}},
        {"item on an account that does not exist",
         [](Cenario& c) {
             ExecutaComando("update mesas_itens set id_mesa = 987654 where id = :p",
                            {{"p", c.cancelado}});
         },
         {Regra::CriadosNoBanco}},
        {"reported account not in the database",
         [](Cenario& c) { c.relatorio.contas << 987654; },
         {Regra::CriadosNoBanco}},
        {"account handed to two workstations",
         [](Cenario& c) { c.relatorio.contas << c.aberta; },
         {Regra::IdentificadoresUnicos}},
        {"item handed to two workstations",
         [](Cenario& c) { c.relatorio.itens << c.relatorio.itens.first(); },
         {Regra::IdentificadoresUnicos, Regra::CriadosNoBanco}},
        {"item moved off a sold account",
         [](Cenario& c) {
             // With table 1's total set to 10 + 20 = 30 its totals stay right, so only the sold
             // account's rule fails.
             ExecutaComando("update mesas_itens set id_mesa = :a where id = :i",
                            {{"a", c.aberta}, {"i", c.vendido}});
             ExecutaComando("update mesas_abertas set valor = 30 where id = :p", {{"p", c.aberta}});
         },
         {Regra::ContasFechadasIntactas}},
        {"item cancelled on a sold account",
         [](Cenario& c) {
             ExecutaComando("update mesas_itens set cancelado = 'S' where id = :p",
                            {{"p", c.vendido}});
         },
         {Regra::ContasFechadasIntactas}},
        {"account sold with a total that was not its items'",
         [](Cenario& c) { c.relatorio.fechadas.first().soma = 25; },
         {Regra::ContasFechadasIntactas}},
        {"database error shown to a waiter",
         [](Cenario& c) { c.relatorio.mensagens["Erro"]["deadlock"] = 1; },
         {Regra::SemErrosInesperados}},
        {"workstation that did not finish",
         [](Cenario& c) { c.relatorio.falhas << "estação E3 terminou com código 134"; },
         {Regra::SemErrosInesperados}},
    };
    // A new database and scenario for each case, so one case's damage cannot reach the next.
    for (const Caso& caso : casos) {
        BancoTeste banco;
        Cenario cenario;
        caso.estraga(cenario);
        const QList<Invariante> invariantes = VerificaInvariantes(cenario.relatorio, kPrefixo);
        // Eight invariants are always returned, held or not.
        EXPECT_EQ(invariantes.size(), 8) << caso.nome;
        EXPECT_EQ(violadas(invariantes), caso.esperadas) << caso.nome;
        // Checks the checker left no open account without item rows, which is how the item-less
        // account in the second case stops counting against anything.
        EXPECT_EQ(ConsultaValor("select count(*) from mesas_abertas a where a.status = 0 and "
                                "not exists (select 1 from mesas_itens i where i.id_mesa = a.id)")
                      .toInt(),
                  0)
            << caso.nome;
    }
}

TEST(FechamentoCaixa, FechaContaAbertaComOStatusDaVendaERecusaAFechada) {
    struct Caso {
        const char* nome;
        int status;
        QList<std::pair<double, const char*>> itens;
        std::optional<int> statusFechada; // empty: nothing closed
        double soma;
    };
    // Live items 12.5 + 3 = 15.5 close with status 3, skipping the cancelled 4; no live item
    // closes with status 2 and sum 0; an account already at 3 or 2 is refused.
    const QList<Caso> casos{
        {"live items", 0, {{12.5, "N"}, {4, "S"}, {3, "N"}}, 3, 15.5},
        {"every item cancelled", 0, {{4, "S"}}, 2, 0},
        {"no item rows", 0, {}, 2, 0},
        {"closed by a sale", 3, {{12.5, "N"}}, std::nullopt, 0},
        {"closed without a sale", 2, {}, std::nullopt, 0},
    };
    // One database for every case; each case opens a table numbered from a fresh MESAS ID, so
    // numbers do not clash.
    BancoTeste banco;
    for (const Caso& c : casos) {
        const int idConta = conta(mesa(QString::number(GeraID("MESAS"))), c.status, 1);
        QList<int> itens;
        for (const auto& [total, cancelado] : c.itens) {
            itens << item(idConta, "X", total, cancelado);
        }
        const std::optional<ContaFechada> fechada = FechaContaNoCaixa(idConta);
        ASSERT_EQ(fechada.has_value(), c.statusFechada.has_value()) << c.nome;
        const int statusNoBanco =
            ConsultaValor("select status from mesas_abertas where id = :p", {{"p", idConta}})
                .toInt();
        // A refused account keeps its status untouched.
        if (!fechada) {
            EXPECT_EQ(statusNoBanco, c.status) << c.nome;
            continue;
        }
        EXPECT_EQ(fechada->id, idConta) << c.nome;
        EXPECT_EQ(fechada->status, *c.statusFechada) << c.nome;
        EXPECT_EQ(statusNoBanco, *c.statusFechada) << c.nome;
        EXPECT_DOUBLE_EQ(fechada->soma, c.soma) << c.nome;
        // `valor` is the account's stored 1, not the sum of its items.
        EXPECT_DOUBLE_EQ(fechada->valor, 1) << c.nome;
        // Every item row is listed, cancelled ones included.
        EXPECT_EQ(fechada->itens, itens) << c.nome;
    }
}

} // namespace
