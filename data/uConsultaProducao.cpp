/*
 * Reads and updates the production-ticket tables through the session connection gConexao, each
 * call in a transaction of its own. The recent list and the late count treat an error with state
 * 42S02 as having no production tables and answer with an empty list or zero; any other database
 * error is rethrown. The reprint resets a ticket's send state and drops its followed job in one
 * committed transaction.
 */
#include "data/uConsultaProducao.h"

#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

namespace {

// 42S02 is the SQLSTATE reported for a table or view that does not exist.
bool semTabelasProducao(const fb::Erro& e) {
    return e.sqlState() == QLatin1String("42S02");
}

// C and T name cancellations and transfers; any other letter, empty included, is a sale.
QString tipo(const QString& letra) {
    if (letra == QLatin1String("C")) {
        return QStringLiteral("CANCELADO");
    }
    if (letra == QLatin1String("T")) {
        return QStringLiteral("TRANSFERIDO");
    }
    return QStringLiteral("VENDA");
}

// A ticket that is neither printed nor being printed reads pending until it has had an attempt.
// For example, state P with tentativas 2 reads falhou.
QString estado(const QString& letra, int tentativas) {
    if (letra == QLatin1String("I")) {
        return QStringLiteral("impresso");
    }
    if (letra == QLatin1String("R")) {
        return QStringLiteral("imprimindo");
    }
    return tentativas > 0 ? QStringLiteral("falhou") : QStringLiteral("pendente");
}

} // namespace

QList<ResumoTicketProducao> TicketsProducaoRecentes(const QDateTime& pDesde) {
    QList<ResumoTicketProducao> tickets;
    try {
        fb::Transacao t(*gConexao, fb::Transacao::Modo::Leitura);
        // A line whose item was cancelled after the ticket was made is marked, except on the
        // cancellation's own ticket.
        fb::Comando c(
            t, QStringLiteral(
                   "select t.id, s.nome, t.numero_mesa, t.tipo, t.criado_em, t.estado, t.motivo, "
                   "t.tentativas, (select list(iif(i.adicional = 'S', cast('+ ' as varchar(2)), "
                   "cast('' as varchar(2))) || iif(i.quant = trunc(i.quant), cast(cast(i.quant as "
                   "bigint) as varchar(20)), replace(cast(cast(i.quant as numeric(18, 3)) as "
                   "varchar(20)), '.', ',')) || ' ' || i.descricao || iif(t.tipo <> 'C' and "
                   "exists (select 1 from mesas_itens mi where mi.id = i.id_item and mi.cancelado "
                   "= 'S'), cast(' (CANCELADO)' as varchar(12)), cast('' as varchar(12))), ', ') "
                   "from (select * from producao_ticket_item "
                   "where id_ticket = t.id order by ordem) i), coalesce(t.primeira_impressao, "
                   "t.impresso_em), iif(t.primeira_impressao is null, null, t.impresso_em) from "
                   "producao_ticket t join producao_setor s on s.id = t.id_setor where "
                   "t.criado_em >= :pDesde order by s.nome, t.id desc"));
        // The subquery joins a ticket's lines in ordem, separated by commas. An additional line is
        // prefixed "+ ", a whole quantity is written as an integer, and any other quantity with
        // three decimals and a comma, so 1.5 becomes "1,500". Column 9 is the first print, taken
        // from primeira_impressao when a reprint kept it; column 10 is impresso_em only in that
        // case.
        c.define(QStringLiteral("pDesde"), pDesde);
        c.executa();
        while (c.proxima()) {
            ResumoTicketProducao r;
            r.id = c.valor(0).toInt();
            r.setor = c.valor(1).toString();
            r.mesa = c.valor(2).toString();
            r.tipo = tipo(c.valor(3).toString());
            r.criadoEm = c.valor(4).toDateTime();
            // tentativas is read before estado because the state's text depends on it.
            r.tentativas = c.valor(7).toInt();
            r.estado = estado(c.valor(5).toString(), r.tentativas);
            r.motivo = c.valor(6).toString();
            r.itens = c.valor(8).toString();
            r.impressoEm = c.valor(9).toDateTime();
            r.reimpressoEm = c.valor(10).toDateTime();
            tickets << r;
        }
    } catch (const fb::Erro& e) {
        if (!semTabelasProducao(e)) {
            throw;
        }
    }
    return tickets;
}

int TicketsProducaoAtrasados(const QDateTime& pAntesDe) {
    try {
        return ConsultaValor(QStringLiteral("select count(*) from producao_ticket where estado "
                                            "<> 'I' and criado_em < :pAntesDe"),
                             {{QStringLiteral("pAntesDe"), pAntesDe}})
            .toInt();
    } catch (const fb::Erro& e) {
        if (semTabelasProducao(e)) {
            return 0;
        }
        throw;
    }
}

bool ReimprimeTicketProducao(int pID) {
    fb::Transacao t(*gConexao);
    // Clears the send state. coalesce keeps the first print's time across reprints: a ticket
    // printed at 10:00 and reprinted twice keeps primeira_impressao at 10:00, while impresso_em is
    // cleared before each new print.
    fb::Comando c(t, QStringLiteral("update producao_ticket set estado = 'P', reimpressao = "
                                    "'S', tentativas = 0, proxima_tentativa = null, motivo = "
                                    "null, agente = null, reservado_em = null, primeira_impressao "
                                    "= coalesce(primeira_impressao, impresso_em), impresso_em = "
                                    "null where id = :pID"));
    c.define(QStringLiteral("pID"), pID);
    c.executa();
    // No ticket has that id, so the function returns before the commit.
    if (c.linhasAfetadas() == 0) {
        return false;
    }
    // A job still in the spooler is left to it: the reprint is a job of its own.
    try {
        fb::Comando j(t, QStringLiteral("delete from producao_trabalho where id_ticket = :pID"));
        j.define(QStringLiteral("pID"), pID);
        j.executa();
    } catch (const fb::Erro& e) {
        if (!semTabelasProducao(e)) {
            throw;
        }
    }
    t.commit();
    return true;
}
