// The checker of a run with faults finds each way what the workstations and phones were told can
// disagree with the database and the printers, and measures how long actions took to work again
// after each fault.
#include "data/uDmTrevalo.h"
#include "data/uFilaProducao.h"
#include "data/uSaidaProducao.h"
#include "data/uTicketProducao.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uBancoTeste.h"
#include "tools/simulador/uFechamentoCaixa.h"
#include "tools/simulador/uVerificador.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Linhas = QList<QJsonObject>;

// Inserts an active product with unit 'UN', sale price 10 and every flag column 'N', using a fresh
// ID from GeraID("PRODUTOS"), and answers that ID. The Execucao member initializers call it, so it
// needs the test database already in place.
int produto(const QString& descricao) {
    const int id = GeraID(QStringLiteral("PRODUTOS"));
    ExecutaComando(
        QStringLiteral("insert into produtos (id, descricao, unidade, preco_venda, ativo, "
                       "codigo_ncm, edita_desc_ped, bens_consumo, prod_componente, a_granel, "
                       "item_a_compor) values (:pID, :pDescricao, 'UN', 10, 'T', '09012100', "
                       "'N', 'N', 'N', 'N', 'N')"),
        {{"pID", id}, {"pDescricao", descricao}});
    return id;
}

// Inserts a table whose number and description are both `numero`, using a fresh ID from
// GeraID("MESAS"), and answers that ID.
int mesa(const QString& numero) {
    const int id = GeraID(QStringLiteral("MESAS"));
    ExecutaComando(QStringLiteral("insert into mesas (id, numero_mesa, descricao) values (:pID, "
                                  ":pNumero, :pNumero)"),
                   {{"pID", id}, {"pNumero", numero}});
    return id;
}

// Finds an item by its description. The descriptions written by Execucao follow the pattern
// "RtE1.<operation>.<item>", so each names one item. The exception is the case that writes a
// description a second time on purpose.
int itemID(const QString& descricao) {
    return ConsultaValor(QStringLiteral("select id from mesas_itens where descricao = :p"),
                         {{"p", descricao}})
        .toInt();
}

// Builds the start line of an operation in a record. `itens` holds the item descriptions the
// operation is about to write, and is empty for operations that write no new items.
QJsonObject inicio(const QString& id, const QString& op, qint64 t, const QJsonArray& itens = {}) {
    return {{"t", t}, {"fase", "inicio"}, {"op", op}, {"id", id}, {"itens", itens}};
}

// Builds the end line of an operation. `campos` is taken by value, so the caller's fields stay on
// the line, and t, fase, op, id and resultado overwrite any field of the same name.
QJsonObject fim(const QString& id, const QString& op, qint64 t, const QString& resultado,
                QJsonObject campos = {}) {
    campos.insert("t", t);
    campos.insert("fase", "fim");
    campos.insert("op", op);
    campos.insert("id", id);
    campos.insert("resultado", resultado);
    return campos;
}

// A small run that went right, through the program's own routines: workstation RtE1 opened two
// tables, sold, was refused, lost its connection once (the items are there), was killed while
// opening a third (nothing there), cancelled an item and closed an account at the cashier; phone
// T1 sent one order that went through and one that was refused; the agent printed every ticket
// to the kitchen's capture file; the server was down once, healed at kCura. The run was asked
// for every kind it did, and for that fault.
struct Execucao {
    // Every time in the records is an offset from this heal time. Recovery is measured from it: an
    // "abrir" confirmed at kCura + 500 counts as 500.
    static constexpr qint64 kCura = 1'000'000;
    // Members are initialized in declaration order. The database therefore exists before the
    // default initializers below insert products and tables.
    BancoTeste banco;
    // The folder that verifica fills with the records, the capture and ambiente.json before the
    // checker reads them.
    QTemporaryDir pasta;
    TDmTrevalo trevalo;
    // Only burguer is linked to a production sector in the constructor, so only burguer items are
    // meant to reach the kitchen's tickets.
    int burguer = produto("BURGUER");
    int agua = produto("AGUA");
    int mesa1 = mesa("1"), mesa2 = mesa("2"), mesa3 = mesa("3");
    // contaC stays 0 until move or transfere opens table 3. transfere tests for 0 so that table 3
    // is opened only once.
    int contaA = 0, contaB = 0, contaC = 0;
    // Each entry becomes one record file. Lines holding a "cru" field are written as raw bytes
    // rather than as JSON.
    QMap<QString, Linhas> registros; // by file name
    // The bytes the kitchen printer received. Each ticket begins with "\x1B@", and apagaTickets
    // and metadeDoPrimeiro split the capture at that sequence.
    QByteArray captura;
    // Numbers the operations cancela logs: the first call logs RtE1-21, the second RtE1-22.
    int cancelamentos = 0; // by cancela()
    // ambiente.json; "COZINHA" in "capturas" is made the capture file's path.
    QJsonObject ambiente{{"capturas", QJsonObject{{"COZINHA", ""}}},
                         {"exercicio", QJsonObject{{"operacoes", QJsonArray{"abrir", "cancelar",
                                                                            "fechar", "enviar"}},
                                                   {"falhas", QJsonArray{"servidor"}}}}};

    // A table item at unit price 10 whose total is 10 times the quantity. For example, quant 2
    // gives a total of 20.
    static TDmTrevalo::ItemMesa item(int idProduto, const QString& descricao, double quant = 1) {
        return {idProduto, descricao, quant, 10, 10 * quant};
    }

    // Each step below writes to the database through the program's routines first, and then logs
    // what the workstation or phone was told. The record therefore matches the database unless a
    // test case spoils it.
    Execucao() {
        // The only sector created, COZINHA, whose "capturas" entry verifica later points at
        // cozinha.prn.
        const int setor = GeraID("PRODUCAO_SETOR");
        ExecutaComando("insert into producao_setor (id, nome, impressora) values (:p, "
                       "'COZINHA', 'cozinha')",
                       {{"p", setor}});
        ExecutaComando("insert into producao_setor_produto (id_produto, id_setor) values (:p, :s)",
                       {{"p", burguer}, {"s", setor}});

        Linhas& e = registros["estacao-RtE1.jsonl"];
        // RtE1-1 opens table 1 with two items and is told "confirmado". Its end line carries the
        // table and the new account.
        contaA = trevalo.AbreMesaComItens(
            mesa1, {item(burguer, "RtE1.1.1 BURGUER"), item(agua, "RtE1.1.2 AGUA")});
        e << inicio("RtE1-1", "abrir", kCura - 5000, {"RtE1.1.1 BURGUER", "RtE1.1.2 AGUA"})
          << fim("RtE1-1", "abrir", kCura - 4000, "confirmado",
                 {{"mesa", mesa1}, {"conta", contaA}});
        // RtE1-2 is refused and nothing is written for it, so the checker must find 0 of its 1
        // item.
        e << inicio("RtE1-2", "vender", kCura - 3000, {"RtE1.2.1 BURGUER"})
          << fim("RtE1-2", "vender", kCura - 2900, "recusado", {{"mesa", mesa1}});
        // RtE1-3's items are written, but its answer was lost. It starts inside the server fault
        // and ends after kCura as "desconhecido", so its items must be found present.
        trevalo.RegistraItensMesa(
            contaA, {item(burguer, "RtE1.3.1 BURGUER", 2), item(agua, "RtE1.3.2 AGUA")});
        e << inicio("RtE1-3", "vender", kCura - 2000, {"RtE1.3.1 BURGUER", "RtE1.3.2 AGUA"})
          << fim("RtE1-3", "vender", kCura + 300, "desconhecido", {{"mesa", mesa1}});
        // RtE1-4 opens table 2. It is the first "abrir" confirmed after the heal, 500 after kCura.
        contaB = trevalo.AbreMesaComItens(mesa2, {item(burguer, "RtE1.4.1 BURGUER")});
        e << inicio("RtE1-4", "abrir", kCura + 400, {"RtE1.4.1 BURGUER"})
          << fim("RtE1-4", "abrir", kCura + 500, "confirmado",
                 {{"mesa", mesa2}, {"conta", contaB}});
        // The item is cancelled first, then its ID is looked up again for the log. A cancelled
        // item keeps its description.
        trevalo.CancelaItemMesa(itemID("RtE1.1.2 AGUA"), contaA);
        e << inicio("RtE1-5", "cancelar", kCura + 600)
          << fim("RtE1-5", "cancelar", kCura + 700, "confirmado",
                 {{"mesa", mesa1},
                  {"conta", contaA},
                  {"itens", QJsonArray{itemID("RtE1.1.2 AGUA")}}});
        // The account of table 2 is closed at the cashier. The closing summary goes on the end
        // line through paraJson.
        const std::optional<ContaFechada> fechada = FechaContaNoCaixa(contaB);
        e << inicio("RtE1-6", "fechar", kCura + 800)
          << fim("RtE1-6", "fechar", kCura + 900, "confirmado",
                 {{"conta", contaB}, {"fechada", fechada->paraJson()}});
        // RtE1-7 has only a start line because the workstation was killed while opening a third
        // table. None of its two items are in the database.
        e << inicio("RtE1-7", "abrir", kCura + 1000, {"RtE1.7.1 AGUA", "RtE1.7.2 BURGUER"});

        Linhas& t = registros["telefone-T1.jsonl"];
        const QString chave = "T1-1-0123456789abcdef";
        // The callback runs inside the transaction that writes the items, so the phone's order row
        // and its items are committed together. The item is described as plain "BURGUER", without
        // a workstation mark, which is how the checker tells phone items apart.
        trevalo.RegistraItensMesa(contaA, {item(burguer, "BURGUER", 2)},
                                  [&](fb::Transacao& tr, int idConta) {
                                      fb::Comando c(tr, "insert into mesas_pedidos_web (chave, "
                                                        "id_conta, id_mesa, itens, total, resumo) "
                                                        "values (:c, :a, :m, 1, 20, 'X')");
                                      c.define("c", chave);
                                      c.define("a", idConta);
                                      c.define("m", mesa1);
                                      c.executa();
                                  });
        // The order's lines are products and quantities rather than descriptions, so the start
        // lines of T1-1 and T1-2 carry these objects as their items.
        const QJsonArray linhas{QJsonObject{{"produto", burguer}, {"quant", 2}}};
        const QJsonObject pedido{
            {"chave", chave}, {"mesa", mesa1}, {"conta", contaA}, {"itens", linhas}};
        t << inicio("T1-1", "enviar", kCura + 100, linhas)
          << fim("T1-1", "enviar", kCura + 1200, "confirmado", pedido);
        // T1-2 is refused under its own key, for table 3 and account 0. Nothing is written for it.
        t << inicio("T1-2", "enviar", kCura + 1300, linhas)
          << fim("T1-2", "enviar", kCura + 1400, "recusado",
                 {{"chave", "T1-2-0123456789abcdef"},
                  {"mesa", mesa3},
                  {"conta", 0},
                  {"itens", linhas}});
        // The server was down from kCura − 2500 to kCura. RtE1-3 started inside that window.
        registros["falhas.jsonl"] << QJsonObject{
            {"tipo", "servidor"}, {"alvo", "-"}, {"inicio", kCura - 2500}, {"fim", kCura}};

        // Prints the tickets the steps above left due, so the capture matches the committed
        // tickets.
        imprime();
    }

    // The agent prints every ticket due to the kitchen's capture file.
    void imprime() {
        // A queue under the name "agente". Each due ticket is reserved, its bytes are appended to
        // the capture, and it is marked printed, so a later imprime prints only tickets written
        // since.
        FilaProducao fila(banco.conexao(), "agente", 60);
        for (const TicketDevido& devido : fila.Devidos()) {
            const int id = devido.id;
            const std::optional<TicketReservado> r = fila.Reserva(id);
            captura += BytesTicketProducao(r->ticket);
            fila.MarcaImpresso(*fila.Garante(id), id);
        }
    }

    // A ticket written in a transaction of its own by `grava`, then printed.
    void gravaTicket(const std::function<void(fb::Transacao&)>& grava) {
        // The commit comes before imprime, so the queue sees the ticket `grava` wrote.
        fb::Transacao t(banco.conexao());
        grava(t);
        t.commit();
        imprime();
    }

    // RtE1 cancels the item of that DESCRICAO on its account, confirmed, and the agent prints the
    // cancellation. Answers the item's ID.
    int cancela(const QString& descricao) {
        // The account is read from the item's row, because mesas_itens.id_mesa holds the account,
        // as transfere's update also treats it. After move, this is table 3's account, not contaA.
        const int id = itemID(descricao);
        const int conta =
            ConsultaValor("select id_mesa from mesas_itens where id = :p", {{"p", id}}).toInt();
        trevalo.CancelaItemMesa(id, conta);
        // Starting at 21 keeps these IDs clear of RtE1-1 to RtE1-8 and of the RtE1-20 that test
        // cases log by hand.
        const QString op = QStringLiteral("RtE1-%1").arg(++cancelamentos + 20);
        registros["estacao-RtE1.jsonl"]
            << inicio(op, "cancelar", kCura + 5000)
            << fim(op, "cancelar", kCura + 5100, "confirmado",
                   {{"mesa", mesa1}, {"conta", conta}, {"itens", QJsonArray{id}}});
        imprime();
        return id;
    }

    // RtE1 moves the item of that DESCRICAO from table 1 to table 3, confirmed, and the agent
    // prints the move. Answers the item's ID.
    int move(const QString& descricao) {
        // Logs RtE1-8 just as transfere does. Once contaC is set, transfere skips opening table 3.
        contaC = trevalo.AbreMesaComItens(mesa3, {item(agua, "RtE1.8.1 AGUA")});
        const int id = itemID(descricao);
        EXPECT_EQ(trevalo.TransfereItemMesa(id, contaA, mesa3),
                  TDmTrevalo::ResultadoTransferencia::Transferido);
        const QJsonObject alvo{
            {"mesa", mesa1}, {"conta", contaA}, {"itens", QJsonArray{id}}, {"destino", mesa3}};
        registros["estacao-RtE1.jsonl"]
            << inicio("RtE1-8", "abrir", kCura + 2000, {"RtE1.8.1 AGUA"})
            << fim("RtE1-8", "abrir", kCura + 2100, "confirmado",
                   {{"mesa", mesa3}, {"conta", contaC}})
            << inicio("RtE1-30", "transferir", kCura + 5200)
            << fim("RtE1-30", "transferir", kCura + 5300, "confirmado", alvo);
        imprime();
        return id;
    }

    // The tickets of that kind of the item of that DESCRICAO were never written: deleted, and
    // the last copy printed taken off the capture.
    void apagaTickets(const QString& descricao, const char* tipo) {
        // Deletes every ticket of type `tipo` that has a line with that description.
        ExecutaComando("delete from producao_ticket where tipo = :t and id in (select id_ticket "
                       "from producao_ticket_item where descricao = :d)",
                       {{"t", tipo}, {"d", descricao}});
        // Cuts the capture back to where its last ticket begins. That is the ticket the preceding
        // cancela or move has just printed.
        captura.truncate(captura.lastIndexOf("\x1B@"));
    }

    // The bytes of ticket `id` as the agent printed it, or as a reprint.
    QByteArray ticket(int id, bool reimpressao) {
        // A queue under its own name. The ticket's estado is reset to 'P' and the ticket is
        // reserved and marked printed again, and only then is the reprint flag set on the reserved
        // copy. The flag changes only the bytes produced, not the table.
        FilaProducao fila(banco.conexao(), "reimpressao", 60);
        ExecutaComando("update producao_ticket set estado = 'P' where id = :p", {{"p", id}});
        std::optional<TicketReservado> r = fila.Reserva(id);
        fila.MarcaImpresso(*fila.Garante(id), id);
        r->ticket.reimpressao = reimpressao;
        return BytesTicketProducao(r->ticket);
    }

    // The first half of ticket 1 as first printed: the printer stopped in its middle.
    QByteArray metadeDoPrimeiro() const {
        // Searching from offset 1 skips the first ticket's own "\x1B@", so `primeiro` ends where
        // the second ticket begins. A 200-byte first ticket yields its first 100 bytes.
        const QByteArray primeiro = captura.left(captura.indexOf("\x1B@", 1));
        return primeiro.left(primeiro.size() / 2);
    }

    // Writes everything the checker reads into `pasta`, then checks the run. Test cases change
    // `registros`, `captura` and `ambiente` before this call, so all files reflect those changes.
    ResultadoVerificacao verifica() {
        const QDir dir(pasta.path());
        for (auto r = registros.cbegin(); r != registros.cend(); ++r) {
            QFile f(dir.filePath(r.key()));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            for (const QJsonObject& linha : r.value()) {
                // "cru": bytes as they are, a line cut or broken.
                f.write(linha.contains("cru")
                            ? linha.value("cru").toString().toUtf8()
                            : QJsonDocument(linha).toJson(QJsonDocument::Compact) + '\n');
            }
        }
        QFile c(dir.filePath("cozinha.prn"));
        EXPECT_TRUE(c.open(QIODevice::WriteOnly));
        c.write(captura);
        QFile a(dir.filePath("ambiente.json"));
        EXPECT_TRUE(a.open(QIODevice::WriteOnly));
        QJsonObject texto = ambiente;
        // The path is filled in only while "capturas" still names COZINHA. The case that removes
        // "capturas" writes ambiente.json without it.
        if (texto.value("capturas").toObject().contains("COZINHA")) {
            QJsonObject capturas = texto.value("capturas").toObject();
            capturas.insert("COZINHA", c.fileName());
            texto.insert("capturas", capturas);
        }
        a.write(QJsonDocument(texto).toJson());
        // Both files are closed before VerificaExecucao reads them, so all their bytes are written
        // out.
        a.close();
        c.close();
        return VerificaExecucao(pasta.path(), banco.conexao());
    }

    // Where a move leaves its item.
    enum class Onde { Destino, Origem, Outra };
    // RtE1 opens table 3, then moves item "RtE1.3.2 AGUA" of table 1 to it and is told
    // `resultado`; the item ends on table 3, stays on table 1, or ends on the closed account of
    // table 2. Answers the item's ID.
    int transfere(const QString& id, const QString& resultado, Onde onde) {
        // The "alvo" line names the item and the destination before any answer. An empty
        // `resultado` leaves the operation without an end line, like a workstation killed after
        // naming its item.
        Linhas& e = registros["estacao-RtE1.jsonl"];
        if (contaC == 0) {
            contaC = trevalo.AbreMesaComItens(mesa3, {item(agua, "RtE1.8.1 AGUA")});
            e << inicio("RtE1-8", "abrir", kCura + 2000, {"RtE1.8.1 AGUA"})
              << fim("RtE1-8", "abrir", kCura + 2100, "confirmado",
                     {{"mesa", mesa3}, {"conta", contaC}});
        }
        const int movido = itemID("RtE1.3.2 AGUA");
        // Onde::Origem changes nothing in the database. Onde::Outra moves the item straight onto
        // contaB, the account of table 2 that the constructor closed.
        if (onde == Onde::Destino) {
            EXPECT_EQ(trevalo.TransfereItemMesa(movido, contaA, mesa3),
                      TDmTrevalo::ResultadoTransferencia::Transferido);
        } else if (onde == Onde::Outra) {
            ExecutaComando("update mesas_itens set id_mesa = :c where id = :i",
                           {{"c", contaB}, {"i", movido}});
        }
        const QJsonObject alvo{
            {"mesa", mesa1}, {"conta", contaA}, {"itens", QJsonArray{movido}}, {"destino", mesa3}};
        QJsonObject linhaAlvo = alvo;
        linhaAlvo.insert("t", kCura + 2250);
        linhaAlvo.insert("fase", "alvo");
        linhaAlvo.insert("id", id);
        e << inicio(id, "transferir", kCura + 2200) << linhaAlvo;
        if (!resultado.isEmpty()) {
            e << fim(id, "transferir", kCura + 2300, resultado, alvo);
        }
        return movido;
    }

    // Sets a field of the end line of operation `id`.
    void muda(const QString& id, const QString& campo, const QJsonValue& valor) {
        for (Linhas& linhas : registros) {
            for (QJsonObject& l : linhas) {
                if (l.value("id") == id && l.value("fase") == "fim") {
                    l.insert(campo, valor);
                }
            }
        }
    }
};

TEST(Verificador, AchaCadaDesacordoEntreORegistroOBancoEAsImpressoras) {
    // Each case spoils a fresh run in one way and lists the parts of violations it must cause. An
    // empty list means the run must pass.
    struct Caso {
        const char* nome;
        std::function<void(Execucao&)> estraga;
        QStringList esperadas; // a part of each violation expected, none for a clean run
    };
    const QList<Caso> casos{
        {"a run that went right", [](Execucao&) {}, {}},
        {"a reprint under its heading", [](Execucao& x) { x.captura += x.ticket(1, true); }, {}},
        {"the last line cut by the kill",
         [](Execucao& x) {
             // A cut last line with no newline, as a kill leaves it, is expected to pass. Compare
             // the broken third line near the end of the list.
             x.registros["estacao-RtE1.jsonl"] << QJsonObject{{"cru", "{\"t\":1,\"fa"}};
         },
         {}},
        {"confirmed but not there",
         [](Execucao& x) { x.muda("RtE1-2", "resultado", "confirmado"); },
         {"RtE1-2 (vender, confirmado): 0 de 1 itens no banco"}},
        {"refused but there",
         [](Execucao& x) { x.muda("RtE1-3", "resultado", "recusado"); },
         {"RtE1-3 (vender, recusado): 2 de 2 itens no banco"}},
        {"unknown and half there",
         [](Execucao& x) {
             // Writes one of RtE1-7's two items. The checker labels RtE1-7, which has no end line,
             // as "desconhecido" in its message.
             x.trevalo.RegistraItensMesa(x.contaA, {Execucao::item(x.agua, "RtE1.7.1 AGUA")});
         },
         {"RtE1-7 (abrir, desconhecido): só 1 de 2 itens no banco"}},
        {"an item written twice",
         [](Execucao& x) {
             // Writes a second item with RtE1-3's description.
             x.trevalo.RegistraItensMesa(x.contaA, {Execucao::item(x.agua, "RtE1.3.2 AGUA")});
         },
         {"o item \"RtE1.3.2 AGUA\" está 2 vezes no banco"}},
        {"an item no operation wrote",
         [](Execucao& x) {
             x.trevalo.RegistraItensMesa(x.contaA, {Execucao::item(x.agua, "RtE1.9.1 AGUA")});
         },
         {"(\"RtE1.9.1 AGUA\") no banco, que nenhuma operação registrou"}},
        {"an account opened elsewhere than told",
         [](Execucao& x) { x.muda("RtE1-1", "mesa", x.mesa3); },
         {"RtE1-1 (abrir, confirmado): a conta"}},
        {"a cancellation confirmed and not there",
         [](Execucao&) { ExecutaComando("update mesas_itens set cancelado = 'N'"); },
         {"RtE1-5 (cancelar, confirmado): o item"}},
        {"an item cancelled by nobody",
         [](Execucao&) {
             // Marks an item cancelled with no cancellation in any record.
             ExecutaComando("update mesas_itens set cancelado = 'S' where id = :p",
                            {{"p", itemID("RtE1.3.2 AGUA")}});
         },
         {"cancelado no banco sem cancelamento feito"}},
        {"a closing confirmed and not there",
         [](Execucao& x) {
             // Changes the status of table 2's account, whose closing was confirmed.
             ExecutaComando("update mesas_abertas set status = 0 where id = :p", {{"p", x.contaB}});
         },
         {"RtE1-6 (fechar, confirmado): a conta"}},
        {"a phone's order confirmed and not there",
         [](Execucao&) { ExecutaComando("delete from mesas_pedidos_web"); },
         {"(enviar, confirmado): o pedido T1-1-0123456789abcdef não está no banco",
          "1 itens sem marca de estação no banco, 0 nos pedidos"}},
        {"a phone's order refused and there",
         [](Execucao& x) { x.muda("T1-1", "resultado", "recusado"); },
         {"T1-1 (enviar, recusado): o pedido T1-1-0123456789abcdef está no banco"}},
        {"a phone's order there without its items",
         [](Execucao&) { ExecutaComando("delete from mesas_itens where descricao = 'BURGUER'"); },
         {"0 itens sem marca de estação no banco, 1 nos pedidos"}},
        {"an order no phone sent",
         [](Execucao& x) { x.registros.remove("telefone-T1.jsonl"); },
         {"pedido T1-1-0123456789abcdef no banco, que nenhum telefone enviou"}},
        {"a ticket printed twice without the heading",
         [](Execucao& x) { x.captura += x.ticket(1, false); },
         {"ticket 1 de COZINHA impresso 2 vezes sem \"REIMPRESSÃO\""}},
        {"a ticket cut off in the middle, then reprinted",
         [](Execucao& x) { x.captura = x.metadeDoPrimeiro() + x.captura + x.ticket(1, true); },
         {}},
        {"a ticket cut off in the middle and not reprinted",
         [](Execucao& x) { x.captura = x.metadeDoPrimeiro() + x.captura; },
         {"ticket 1 de COZINHA cortado no meio e não reimpresso"}},
        {"a ticket never printed",
         [](Execucao& x) { x.captura.clear(); },
         {"ticket 1 de COZINHA não chegou à impressora"}},
        {"a ticket printed for nothing committed",
         [](Execucao& x) {
             // Ticket 99 is printed, but no such ticket was ever committed.
             TicketProducao t;
             t.id = 99;
             t.setor = "COZINHA";
             t.linhas = {{1, "RtE1.2.1 BURGUER"}};
             x.captura += BytesTicketProducao(t);
         },
         {"ticket 99 impresso em COZINHA, que não foi gravado"}},
        {"a ticket line that is not the committed item's",
         [](Execucao& x) { x.captura.replace("RtE1.1.1", "RtE1.2.1"); },
         {"ticket 1 impresso em COZINHA com linhas que não são as gravadas"}},
        {"an item committed without its sector's ticket",
         [](Execucao&) {
             // Removing the item's ticket line causes two violations: the item has no ticket, and
             // the printed ticket no longer matches its committed lines.
             ExecutaComando(
                 "delete from producao_ticket_item where descricao = 'RtE1.3.1 BURGUER'");
         },
         {"(\"RtE1.3.1 BURGUER\") gravado sem ticket para o seu setor",
          "com linhas que não são as gravadas"}},
        {"a move confirmed and done",
         [](Execucao& x) { x.transfere("RtE1-9", "confirmado", Execucao::Onde::Destino); },
         {}},
        {"a move killed after naming its item, and done",
         [](Execucao& x) { x.transfere("RtE1-9", "", Execucao::Onde::Destino); },
         {}},
        {"a move confirmed and not done",
         [](Execucao& x) { x.transfere("RtE1-9", "confirmado", Execucao::Onde::Origem); },
         {"RtE1-9 (transferir, confirmado): o item"}},
        {"a move that failed and was done",
         [](Execucao& x) { x.transfere("RtE1-9", "falhou", Execucao::Onde::Destino); },
         {"RtE1-9 (transferir, falhou): o item"}},
        {"a move left unknown, its item on a third table",
         [](Execucao& x) { x.transfere("RtE1-9", "desconhecido", Execucao::Onde::Outra); },
         {"RtE1-9 (transferir, desconhecido): o item"}},
        {"a cancellation and a move, each with its ticket",
         [](Execucao& x) {
             // Moves an item, then cancels one item that stayed on table 1 and the moved one. Each
             // operation prints its own ticket, and the run must pass.
             x.move("RtE1.1.1 BURGUER");
             x.cancela("RtE1.3.1 BURGUER");
             x.cancela("RtE1.1.1 BURGUER");
         },
         {}},
        {"an item on two sale tickets",
         [](Execucao& x) {
             // A second sale ticket for an item that already has one is committed and printed.
             x.gravaTicket([&](fb::Transacao& t) {
                 GravaProducaoVenda(t, "RtE1", x.contaA, "1",
                                    {Execucao::item(x.burguer, "RtE1.1.1 BURGUER")},
                                    {itemID("RtE1.1.1 BURGUER")});
             });
         },
         {"(\"RtE1.1.1 BURGUER\") em 2 linhas de tickets de venda",
          "(\"RtE1.1.1 BURGUER\") impresso 2 vezes sem \"REIMPRESSÃO\""}},
        {"an item on its sale ticket twice",
         [](Execucao& x) {
             ExecutaComando("insert into producao_ticket_item (id, id_ticket, ordem, id_item, "
                            "quant, descricao) select 99, id_ticket, 9, id_item, quant, descricao "
                            "from producao_ticket_item where descricao = 'RtE1.1.1 BURGUER'");
             x.captura.clear();
             for (int id = 1; id <= 4; ++id) {
                 x.captura += x.ticket(id, false);
             }
         },
         {"(\"RtE1.1.1 BURGUER\") em 2 linhas de tickets de venda",
          "(\"RtE1.1.1 BURGUER\") impresso 2 vezes sem \"REIMPRESSÃO\""}},
        {"an item on another sector's ticket",
         [](Execucao& x) {
             // BAR is given no printer, and burguer moves to it after its tickets were written for
             // COZINHA.
             const int bar = GeraID("PRODUCAO_SETOR");
             ExecutaComando("insert into producao_setor (id, nome) values (:p, 'BAR')",
                            {{"p", bar}});
             ExecutaComando("update producao_setor_produto set id_setor = :s where id_produto = "
                            ":p",
                            {{"s", bar}, {"p", x.burguer}});
         },
         {"(\"RtE1.1.1 BURGUER\") de BAR no ticket 1 de COZINHA", "o setor BAR não tem captura"}},
        {"an addition on a ticket under no main product",
         [](Execucao&) {
             // Marks a main item's ticket line as an addition, so no main product stands above it.
             ExecutaComando("update producao_ticket_item set adicional = 'S' where descricao = "
                            "'RtE1.1.1 BURGUER'");
         },
         {"o adicional \"RtE1.1.1 BURGUER\" não está sob um produto principal"}},
        {"a ticket line whose quantity is not the item's",
         [](Execucao&) {
             // The item's quantity changes after its ticket was printed, so the ticket line's
             // quantity no longer matches.
             ExecutaComando(
                 "update mesas_itens set quant = 5 where descricao = 'RtE1.3.1 BURGUER'");
         },
         {"linha 2 \"RtE1.3.1 BURGUER\" do item"}},
        {"a cancellation committed without its ticket",
         [](Execucao& x) {
             // The cancellation is committed and printed, then both its 'C' ticket and its printed
             // copy are removed.
             x.cancela("RtE1.3.1 BURGUER");
             x.apagaTickets("RtE1.3.1 BURGUER", "C");
         },
         {"(\"RtE1.3.1 BURGUER\") cancelado sem ticket de cancelamento"}},
        {"a cancellation ticket for an item not cancelled",
         [](Execucao& x) {
             // Commits and prints a cancellation ticket for an item that stays uncancelled.
             x.gravaTicket([&](fb::Transacao& t) {
                 GravaProducaoCancelamento(t, "RtE1", itemID("RtE1.3.1 BURGUER"));
             });
         },
         {"cancela o item", "(\"RtE1.3.1 BURGUER\"), que não está cancelado"}},
        {"a cancellation printed without its heading",
         [](Execucao& x) {
             // Strips "CANCELADO" from the printed bytes, so the printed heading differs from the
             // committed one.
             x.cancela("RtE1.3.1 BURGUER");
             x.captura.replace("CANCELADO", "");
         },
         {"com cabeçalho que não é o gravado (mesa 1, tipo C)"}},
        {"a ticket printed for another table",
         [](Execucao& x) { x.captura.replace("MESA 1", "MESA 2"); },
         {"ticket 1 impresso em COZINHA com cabeçalho que não é o gravado (mesa 1, tipo V)"}},
        {"a move committed without its ticket",
         [](Execucao& x) {
             // The move is committed and printed, then its 'T' tickets and their printed copy are
             // removed.
             x.move("RtE1.1.1 BURGUER");
             x.apagaTickets("RtE1.1.1 BURGUER", "T");
         },
         {"(\"RtE1.1.1 BURGUER\") está na conta", "(mesa 3), mas os seus tickets o deixam "
                                                  "na conta"}},
        {"a move's ticket without the move",
         [](Execucao& x) {
             // Commits and prints a transfer ticket from table 1 to table 3 with no move made.
             x.gravaTicket([&](fb::Transacao& t) {
                 GravaProducaoTransferencia(t, "RtE1", itemID("RtE1.1.1 BURGUER"), "1", "3");
             });
         },
         {"(\"TRANSFERIDO DA MESA 1 PARA A MESA 3\") transfere o item"}},
        {"a cancellation killed after naming its item, and done",
         [](Execucao& x) {
             // The item is cancelled in the database, and the record stops after the "alvo" line
             // naming it. The checker must accept this.
             const int id = itemID("RtE1.3.2 AGUA");
             x.trevalo.CancelaItemMesa(id, x.contaA);
             x.registros["estacao-RtE1.jsonl"]
                 << inicio("RtE1-20", "cancelar", Execucao::kCura + 5000)
                 << QJsonObject{{"t", Execucao::kCura + 5001},
                                {"fase", "alvo"},
                                {"id", "RtE1-20"},
                                {"mesa", x.mesa1},
                                {"conta", x.contaA},
                                {"itens", QJsonArray{id}}};
         },
         {}},
        {"a cancellation by nobody, beside a cancellation killed before naming its item",
         [](Execucao& x) {
             // Only a start line with no "alvo" exists, so that operation cannot account for the
             // cancelled item.
             ExecutaComando("update mesas_itens set cancelado = 'S' where id = :p",
                            {{"p", itemID("RtE1.3.2 AGUA")}});
             x.registros["estacao-RtE1.jsonl"]
                 << inicio("RtE1-20", "cancelar", Execucao::kCura + 5000);
         },
         {"cancelado no banco sem cancelamento feito"}},
        {"a closing by nobody, beside a closing killed before naming its account",
         [](Execucao& x) {
             // Sets status 3 on table 1's account, which the checker reports as "vendida" with no
             // closing made.
             ExecutaComando("update mesas_abertas set status = 3 where id = :p", {{"p", x.contaA}});
             x.registros["estacao-RtE1.jsonl"]
                 << inicio("RtE1-20", "fechar", Execucao::kCura + 5000);
         },
         {"vendida no banco sem fechamento feito"}},
        {"no capture list",
         [](Execucao& x) { x.ambiente.remove("capturas"); },
         {"ambiente.json sem a lista de capturas"}},
        {"no record of what the run was asked to do",
         [](Execucao& x) { x.ambiente.remove("exercicio"); },
         {"ambiente.json não diz o que a execução exercitou"}},
        {"no phone order confirmed",
         [](Execucao& x) { x.muda("T1-1", "resultado", "desconhecido"); },
         {"nada conferido de enviar"}},
        {"no move confirmed, and moves asked for",
         [](Execucao& x) {
             // Adds "transferir" and the "rede" fault to what the run was asked for. The records
             // contain neither, so both are reported unchecked.
             QJsonObject exercicio = x.ambiente.value("exercicio").toObject();
             QJsonArray operacoes = exercicio.value("operacoes").toArray();
             operacoes.append("transferir");
             exercicio.insert("operacoes", operacoes);
             exercicio.insert("falhas", QJsonArray{"servidor", "rede"});
             x.ambiente.insert("exercicio", exercicio);
         },
         {"nada conferido de transferir", "nada conferido da falha rede"}},
        {"a printer with nothing whole on it",
         [](Execucao& x) { x.captura = x.metadeDoPrimeiro(); },
         {"nada conferido da impressora de COZINHA"}},
        {"a record line broken before its end",
         [](Execucao& x) {
             // The third line is broken mid-record and followed by more lines. Unlike a cut last
             // line, it is reported as illegible.
             x.registros["estacao-RtE1.jsonl"].insert(2, QJsonObject{{"cru", "{\"t\":1,\"fa\n"}});
         },
         {"estacao-RtE1.jsonl: linha 3 ilegível"}},
    };
    // A new Execucao for each case keeps the cases from sharing state.
    for (const Caso& caso : casos) {
        Execucao x;
        caso.estraga(x);
        const ResultadoVerificacao r = x.verifica();
        for (const QString& esperada : caso.esperadas) {
            EXPECT_TRUE(std::any_of(r.violacoes.cbegin(), r.violacoes.cend(),
                                    [&](const QString& v) { return v.contains(esperada); }))
                << caso.nome << ": " << esperada.toStdString() << "\n"
                << r.texto().join('\n').toStdString();
        }
        // Cases that expect nothing must also pass overall, not merely lack the listed violations.
        if (caso.esperadas.isEmpty()) {
            EXPECT_TRUE(r.aprovado()) << caso.nome << "\n" << r.texto().join('\n').toStdString();
        }
    }
}

TEST(Verificador, ContaDesfechosERecuperacaoAposCadaFalha) {
    Execucao x;
    const ResultadoVerificacao r = x.verifica();
    // RtE1-2 was refused and RtE1-3 left unknown. "vender" gets no recovery entry because none was
    // confirmed after the heal.
    EXPECT_EQ(r.operacoes.value("vender"),
              (QMap<QString, qint64>{{"recusado", 1}, {"desconhecido", 1}}));
    // RtE1-1 and RtE1-4 were confirmed. RtE1-7, with no end line, counts both as "desconhecido"
    // and as "interrompida".
    EXPECT_EQ(r.operacoes.value("abrir"),
              (QMap<QString, qint64>{{"confirmado", 2}, {"desconhecido", 1}, {"interrompida", 1}}));
    EXPECT_EQ(r.falhas, (QMap<QString, qint64>{{"servidor", 1}}));
    // The unknown RtE1-3, whose items are present, and RtE1-7, whose items are absent.
    EXPECT_EQ(r.desconhecidas, (QMap<QString, qint64>{{"presente", 1}, {"ausente", 1}}));
    // From the heal to the first confirmed action of each kind after it.
    EXPECT_EQ(r.recuperacao.value("servidor"),
              (QMap<QString, QList<qint64>>{{"abrir", {500}},
                                            {"cancelar", {700}},
                                            {"enviar", {1200}},
                                            {"fechar", {900}},
                                            {"todas", {500, 700, 1200, 900}}}));
}

// An unknown move is resolved by where its item is; an item moved twice cannot be, and a refresh
// has nothing of its own to find.
TEST(Verificador, TransferenciaDesconhecidaSeResolvePeloLugarDoItem) {
    using Onde = Execucao::Onde;
    // Each count is 2 because the constructor already leaves one unknown of each kind. Destino
    // adds RtE1-9 to RtE1-3's "presente", and Origem adds RtE1-9 to RtE1-7's "ausente".
    const QList<std::pair<Onde, const char*>> casos{{Onde::Destino, "presente"},
                                                    {Onde::Origem, "ausente"}};
    for (const auto& [onde, desfecho] : casos) {
        Execucao x;
        x.transfere("RtE1-9", "desconhecido", onde);
        const ResultadoVerificacao r = x.verifica();
        EXPECT_TRUE(r.aprovado()) << r.texto().join('\n').toStdString();
        EXPECT_EQ(r.desconhecidas.value(desfecho), 2) << desfecho;
    }
    Execucao x;
    // Both moves name the same item, and the second changes nothing in the database. Where the
    // item lies cannot settle either move, so both count as "indefinido".
    x.transfere("RtE1-9", "desconhecido", Onde::Destino);
    x.transfere("RtE1-10", "desconhecido", Onde::Origem);
    // A refresh with only a start line names no items. It is counted as "nada a conferir".
    x.registros["estacao-RtE1.jsonl"] << inicio("RtE1-11", "atualizar", Execucao::kCura + 3000);
    const ResultadoVerificacao r = x.verifica();
    EXPECT_EQ(r.desconhecidas.value("indefinido"), 2);
    EXPECT_EQ(r.desconhecidas.value("nada a conferir"), 1);
}

} // namespace
