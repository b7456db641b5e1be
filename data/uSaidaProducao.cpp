// Production tickets written in the transaction of the items they announce.
#include "data/uSaidaProducao.h"

#include "lib/uLibrary.h"
#include "lib/uRelogio.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <QDateTime>
#include <optional>

namespace {

constexpr int kTamanhoGarcom = 30;
constexpr int kTamanhoDescricao = 50; // PRODUCAO_TICKET_ITEM.DESCRICAO

// The engine's answer to a statement naming a table the database does not have.
bool semTabelasProducao(const fb::Erro& e) {
    // "42S02" is the standard SQLSTATE for a table that does not exist. Each function here treats
    // it as a database without production and writes or reports nothing. Any other error is thrown
    // on.
    return e.sqlState() == QLatin1String("42S02");
}

// One printed line of a ticket. idItem is the MESAS_ITENS row, and adicional is written as 'S' for
// an addition placed under its main product.
struct LinhaTicket {
    int idItem = 0;
    double quant = 0;
    QString descricao;
    bool adicional = false;
};

// One ticket for one sector. tipo is 'V' for a sale, 'C' for a cancellation and 'T' for a
// transfer, as the callers pass them. idConta and numeroMesa are QVariants so that a null read
// from the database stays null.
struct Ticket {
    int idSetor = 0;
    QChar tipo;
    QVariant idConta;
    QVariant numeroMesa;
    QString nota;
    QList<LinhaTicket> linhas;
};

// Inserts the ticket's header in state 'P' and reads back the id that the generator gave it
// through "returning id". It then inserts the lines under that id, numbered from 1 in list order.
// The waiter's name is cut to 30 characters, an empty note is stored as null, and the creation
// moment comes from DataAtual and HoraAtual.
void gravaTicket(fb::Transacao& t, const QString& garcom, const Ticket& ticket) {
    fb::Comando c(
        t,
        QStringLiteral("insert into producao_ticket (id, id_setor, tipo, id_conta, numero_mesa, "
                       "garcom, criado_em, nota, estado) values (gen_id(producao_ticket_id, 1), "
                       ":pSetor, :pTipo, :pConta, :pNumero, :pGarcom, :pCriado, :pNota, 'P') "
                       "returning id"),
        fb::Preparo::Guardado);
    c.define(QStringLiteral("pSetor"), ticket.idSetor);
    c.define(QStringLiteral("pTipo"), QString(ticket.tipo));
    c.define(QStringLiteral("pConta"), ticket.idConta);
    c.define(QStringLiteral("pNumero"), ticket.numeroMesa);
    c.define(QStringLiteral("pGarcom"), garcom.left(kTamanhoGarcom));
    c.define(QStringLiteral("pCriado"), QDateTime(DataAtual(), HoraAtual()));
    c.define(QStringLiteral("pNota"), ticket.nota.isEmpty() ? QVariant() : QVariant(ticket.nota));
    c.executa();
    const int idTicket = c.valor(0).toInt();
    fb::Comando linha(t,
                      QStringLiteral("insert into producao_ticket_item (id, id_ticket, ordem, "
                                     "id_item, quant, descricao, adicional) values "
                                     "(gen_id(producao_ticket_item_id, 1), :pTicket, :pOrdem, "
                                     ":pItem, :pQuant, :pDescricao, :pAdicional)"),
                      fb::Preparo::Guardado);
    int ordem = 0;
    for (const LinhaTicket& l : ticket.linhas) {
        linha.define(QStringLiteral("pTicket"), idTicket);
        linha.define(QStringLiteral("pOrdem"), ++ordem);
        linha.define(QStringLiteral("pItem"), l.idItem);
        linha.define(QStringLiteral("pQuant"), l.quant);
        linha.define(QStringLiteral("pDescricao"), l.descricao);
        linha.define(QStringLiteral("pAdicional"),
                     l.adicional ? QStringLiteral("S") : QStringLiteral("N"));
        linha.executa();
    }
}

// The ticket of an item's sale, with the account it is on now; empty when it was never sent.
std::optional<Ticket> ticketDoItem(fb::Transacao& t, int idItem, QChar tipo) {
    // Held in an optional because preparing the statement is what fails on a database without the
    // production tables.
    std::optional<fb::Comando> c;
    try {
        // Finds the item's sale ('V') ticket line only when no 'C' ticket names the item. The
        // account is read from the item's current row, so it follows a transfer already made. The
        // table number is null when no open account matches.
        c.emplace(
            t,
            QStringLiteral("select first 1 t.id_setor, mi.id_mesa, a.numero_mesa, mi.quant, "
                           "ti.descricao from producao_ticket_item ti "
                           "join producao_ticket t on t.id = ti.id_ticket "
                           "join mesas_itens mi on mi.id = ti.id_item "
                           "left join mesas_abertas a on a.id = mi.id_mesa "
                           "where ti.id_item = :pItem and t.tipo = 'V' and not exists "
                           "(select 1 from producao_ticket_item ci join producao_ticket ct on "
                           "ct.id = ci.id_ticket where ci.id_item = :pItem and ct.tipo = 'C')"),
            fb::Preparo::Guardado);
    } catch (const fb::Erro& e) {
        if (semTabelasProducao(e)) {
            return std::nullopt;
        }
        throw;
    }
    c->define(QStringLiteral("pItem"), idItem);
    c->executa();
    if (!c->proxima()) {
        return std::nullopt;
    }
    // The new ticket keeps the sale's sector but takes the requested type and has no note. Its
    // single line carries the item's current quantity and the description printed on the sale
    // ticket.
    Ticket ticket{c->valor(0).toInt(), tipo, c->valor(1), c->valor(2), {}, {}};
    ticket.linhas.append({idItem, c->valor(3).toDouble(), c->valor(4).toString(), false});
    return ticket;
}

} // namespace

void GravaProducaoVenda(fb::Transacao& t, const QString& pGarcom, int pIDConta,
                        const QVariant& pNumeroMesa, const QList<TDmTrevalo::ItemMesa>& pItens,
                        const QList<int>& pIDItens) {
    // Prepared once and re-run for each item. The product's own sector comes first, then its
    // group's; when neither exists the value is null, toInt gives 0 and the item is skipped.
    std::optional<fb::Comando> setor;
    try {
        setor.emplace(
            t,
            QStringLiteral("select coalesce((select sp.id_setor from producao_setor_produto sp "
                           "where sp.id_produto = p.id), sg.id_setor), trim(trailing from "
                           "p.descricao) from "
                           "produtos p "
                           "left join producao_setor_grupo sg on sg.id_grupo = p.grupo "
                           "where p.id = :pProduto"),
            fb::Preparo::Guardado);
    } catch (const fb::Erro& e) {
        if (semTabelasProducao(e)) {
            return;
        }
        throw;
    }
    QList<Ticket> tickets;
    int setorPrincipal = 0;
    // Stops at the shorter of the two lists, so an item without an id is left out.
    for (qsizetype i = 0; i < pItens.size() && i < pIDItens.size(); ++i) {
        const TDmTrevalo::ItemMesa& item = pItens[i];
        int idSetor = 0;
        // The kitchen reads the product's own description where the item's row holds it cut
        // short (a composite sale's lines keep a few characters for the bill); a description
        // the item was sold under otherwise stays as it is.
        QString descricao = item.descricao;
        setor->define(QStringLiteral("pProduto"), item.idProduto);
        setor->executa();
        if (setor->proxima()) {
            idSetor = setor->valor(0).toInt();
            const QString doProduto = setor->valor(1).toString();
            // An item's text that begins the product's description, such as "X-BURGUER ES" against
            // "X-BURGUER ESPECIAL", is replaced by the full description cut to 50 characters. Any
            // other text is kept.
            if (doProduto.startsWith(item.descricao.trimmed())) {
                descricao = doProduto.left(kTamanhoDescricao);
            }
        }
        // An addition takes the sector of the last non-addition item before it. With items A in
        // sector 2 and A's addition in sector 5, the addition is printed on sector 2's ticket
        // marked 'S'. If A has no sector, setorPrincipal is 0 and the addition uses its own
        // sector, unmarked.
        const bool sobPrincipal = item.adicional && setorPrincipal != 0;
        if (sobPrincipal) {
            idSetor = setorPrincipal;
        } else if (!item.adicional) {
            setorPrincipal = idSetor;
        }
        if (idSetor == 0) {
            continue;
        }
        // One ticket per sector, in the order each sector first appears; later items of the same
        // sector are appended to it.
        auto ticket = std::find_if(tickets.begin(), tickets.end(),
                                   [idSetor](const Ticket& k) { return k.idSetor == idSetor; });
        if (ticket == tickets.end()) {
            tickets.append({idSetor, QLatin1Char('V'), pIDConta, pNumeroMesa, {}, {}});
            ticket = std::prev(tickets.end());
        }
        ticket->linhas.append({pIDItens[i], item.quant, descricao, sobPrincipal});
    }
    // All tickets are written only after every item has been grouped, so each sector gets a single
    // ticket for the call.
    for (const Ticket& ticket : std::as_const(tickets)) {
        gravaTicket(t, pGarcom, ticket);
    }
}

void GravaProducaoCancelamento(fb::Transacao& t, const QString& pGarcom, int pIDItem) {
    // Nothing is written when the item never reached a sale ticket or already has a 'C' ticket.
    if (const std::optional<Ticket> ticket = ticketDoItem(t, pIDItem, QLatin1Char('C'))) {
        gravaTicket(t, pGarcom, *ticket);
    }
}

void GravaProducaoTransferencia(fb::Transacao& t, const QString& pGarcom, int pIDItem,
                                const QVariant& pNumeroOrigem, const QVariant& pNumeroDestino) {
    // The same lookup refuses an item that already has a 'C' ticket, so a cancelled item gets no
    // transfer note.
    std::optional<Ticket> ticket = ticketDoItem(t, pIDItem, QLatin1Char('T'));
    if (!ticket) {
        return;
    }
    // The ticket carries the destination table number and a note that names both tables.
    ticket->numeroMesa = pNumeroDestino;
    ticket->nota = QStringLiteral("TRANSFERIDO DA MESA %1 PARA A MESA %2")
                       .arg(pNumeroOrigem.toString(), pNumeroDestino.toString());
    gravaTicket(t, pGarcom, *ticket);
}

bool ItemEnviadoProducao(int pIDItem) {
    // A read-only transaction of its own on gConexao, separate from any transaction the caller has
    // open.
    fb::Transacao t(*gConexao, fb::Transacao::Modo::Leitura);
    try {
        fb::Comando c(t, QStringLiteral("select first 1 1 from producao_ticket_item ti "
                                        "join producao_ticket t on t.id = ti.id_ticket "
                                        "where ti.id_item = :pItem and t.tipo = 'V'"));
        c.define(QStringLiteral("pItem"), pIDItem);
        c.executa();
        return c.proxima();
    } catch (const fb::Erro& e) {
        if (semTabelasProducao(e)) {
            return false;
        }
        throw;
    }
}

bool ProducaoEmUso() {
    fb::Transacao t(*gConexao, fb::Transacao::Modo::Leitura);
    try {
        // A single row in producao_setor is enough; whether any product points to that sector is
        // not checked.
        fb::Comando c(t, QStringLiteral("select first 1 1 from producao_setor"));
        c.executa();
        return c.proxima();
    } catch (const fb::Erro& e) {
        if (semTabelasProducao(e)) {
            return false;
        }
        throw;
    }
}
