/*
 * Runs a print queue of production tickets held in database rows, shared by agents that each
 * identify themselves by mAgente. Devidos lists tickets in state 'P' whose retry time has come,
 * and tickets in state 'R' whose claim has run out; Reserva claims one and reads it back with its
 * printer and any job already recorded. Garante re-stamps a claim and returns its transaction
 * still open. MarcaImpresso, AnotaTrabalho and MarcaFalha each take a transaction, write under the
 * same agent's claim and commit it. Seguidos, AnotaInicio and AnotaSemResposta follow the recorded
 * jobs of this agent's claims, RenovaReservas keeps those claims alive, and MsAteProximo tells the
 * wait until the next ticket falls due.
 */
#include "data/uFilaProducao.h"

#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <algorithm>

namespace {

// MarcaFalha cuts the failure reason to this many characters before storing it.
constexpr int kTamanhoMotivo = 200;

// A claim older than the claim time, by the database's clock.
const QString kReservaVencida = QStringLiteral(
    "(estado = 'R' and reservado_em < dateadd(-cast(:pSegundos as integer) second to "
    "current_timestamp))");
// A pending ticket is due when it has no retry time or when its retry time has passed.
const QString kPendenteNaHora = QStringLiteral(
    "(estado = 'P' and (proxima_tentativa is null or proxima_tentativa <= current_timestamp))");

// Reads the ticket joined with its sector and writes the sector's printer into impressora. If
// there is no row, it returns a default ticket and leaves impressora unchanged.
TicketProducao leTicket(fb::Transacao& t, int id, QString& impressora) {
    fb::Comando c(t, QStringLiteral("select t.id, s.nome, t.tipo, t.numero_mesa, t.garcom, "
                                    "t.criado_em, t.nota, t.reimpressao, s.corta_papel, "
                                    "s.impressora, s.sem_acentos from producao_ticket t join "
                                    "producao_setor s on s.id = t.id_setor where t.id = :pID"));
    c.define(QStringLiteral("pID"), id);
    c.executa();
    TicketProducao ticket;
    if (!c.proxima()) {
        return ticket;
    }
    ticket.id = c.valor(0).toInt();
    ticket.setor = c.valor(1).toString();
    const QString tipo = c.valor(2).toString();
    // An empty type is read as 'V'; otherwise only the first character counts.
    ticket.tipo = tipo.isEmpty() ? QLatin1Char('V') : tipo.front();
    ticket.numeroMesa = c.valor(3).toString();
    ticket.garcom = c.valor(4).toString();
    ticket.criadoEm = c.valor(5).toDateTime();
    ticket.nota = c.valor(6).toString();
    ticket.reimpressao = c.valor(7).toString() == QLatin1String("S");
    // The paper is cut unless the sector says "N", so an empty value also cuts.
    ticket.cortaPapel = c.valor(8).toString() != QLatin1String("N");
    impressora = c.valor(9).toString();
    ticket.semAcentos = c.valor(10).toString() == QLatin1String("S");
    // An item cancelled since the ticket was made is marked, except on its cancellation's ticket.
    fb::Comando linhas(t, QStringLiteral("select ti.quant, ti.descricao, ti.adicional, "
                                         "mi.cancelado from producao_ticket_item ti left join "
                                         "mesas_itens mi on mi.id = ti.id_item where "
                                         "ti.id_ticket = :pID order by ti.ordem"));
    linhas.define(QStringLiteral("pID"), id);
    linhas.executa();
    while (linhas.proxima()) {
        // Because of the left join, a line whose item row no longer exists reads an empty
        // cancelled value and is not marked.
        ticket.linhas.append(
            {linhas.valor(0).toDouble(), linhas.valor(1).toString(),
             linhas.valor(2).toString() == QLatin1String("S"),
             ticket.tipo != QLatin1Char('C') && linhas.valor(3).toString() == QLatin1String("S")});
    }
    return ticket;
}

} // namespace

FilaProducao::FilaProducao(fb::Conexao& pConexao, QString pAgente, int pSegundosReserva)
    : mConexao(pConexao)
    , mAgente(std::move(pAgente))
    , mSegundosReserva(pSegundosReserva) {}

// pLimite is written into the SQL text, and pSegundos is bound because kReservaVencida uses it.
// Ordering by ID serves lower IDs first. The left join lets a ticket with no sector come through
// with an empty printer.
QList<TicketDevido> FilaProducao::Devidos(int pLimite) {
    fb::Transacao t(mConexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, QStringLiteral("select first %1 t.id, s.impressora from producao_ticket t "
                                    "left join producao_setor s on s.id = t.id_setor where "
                                    "t.estado in ('P', 'R') and (%2 or %3) order by t.id")
                         .arg(pLimite)
                         .arg(kPendenteNaHora, kReservaVencida));
    c.define(QStringLiteral("pSegundos"), mSegundosReserva);
    c.executa();
    QList<TicketDevido> devidos;
    while (c.proxima()) {
        devidos.append({c.valor(0).toInt(), c.valor(1).toString()});
    }
    t.commit();
    return devidos;
}

// Takes the minimum over pending tickets' retry times and over claims' expiry times. For example,
// with a 30 s claim stamped 10 s ago, that claim gives 20000 ms. Pending tickets with no retry
// time are left out, because Devidos already finds them due.
std::optional<qint64> FilaProducao::MsAteProximo() {
    fb::Transacao t(mConexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(
        t, QStringLiteral("select min(datediff(millisecond from current_timestamp to case when "
                          "estado = 'P' then proxima_tentativa else dateadd(cast(:pSegundos as "
                          "integer) second to reservado_em) end)) from producao_ticket where "
                          "(estado = 'P' and proxima_tentativa is not null) or estado = 'R'"));
    c.define(QStringLiteral("pSegundos"), mSegundosReserva);
    c.executa();
    std::optional<qint64> ms;
    if (c.proxima() && !c.valor(0).isNull()) {
        // A time already past is clamped to 0. When no row qualifies, the minimum is null and the
        // optional stays empty.
        ms = std::max<qint64>(0, c.valor(0).toLongLong());
    }
    t.commit();
    return ms;
}

// Claims the ticket only while it is due, inside a no-wait write transaction. A ticket taken from
// an expired 'R' claim with no recorded job is flagged for reprint. If nothing was updated, the
// answer is empty.
std::optional<TicketReservado> FilaProducao::Reserva(int pID) {
    try {
        fb::Transacao t(mConexao, fb::Transacao::Modo::EscritaSemEspera);
        fb::Comando c(t, QStringLiteral("update producao_ticket set reimpressao = case when "
                                        "estado = 'R' and not exists (select 1 from "
                                        "producao_trabalho j where j.id_ticket = "
                                        "producao_ticket.id) then 'S' else reimpressao end, "
                                        "estado = 'R', agente = :pAgente, reservado_em = "
                                        "current_timestamp where id = :pID and (%1 or %2)")
                             .arg(kPendenteNaHora, kReservaVencida));
        c.define(QStringLiteral("pAgente"), mAgente);
        c.define(QStringLiteral("pID"), pID);
        c.define(QStringLiteral("pSegundos"), mSegundosReserva);
        c.executa();
        if (c.linhasAfetadas() == 0) {
            return std::nullopt;
        }
        TicketReservado reservado;
        // The ticket and its job are read in the same transaction as the claim, before the commit.
        reservado.ticket = leTicket(t, pID, reservado.impressora);
        fb::Comando j(t, QStringLiteral("select fila, trabalho, inicio, sem_resposta from "
                                        "producao_trabalho where id_ticket = :pID"));
        j.define(QStringLiteral("pID"), pID);
        j.executa();
        if (j.proxima()) {
            // trabalho is filled only when a job row exists for the ticket.
            reservado.trabalho = TrabalhoSeguido{pID,
                                                 reservado.ticket.setor,
                                                 {j.valor(0).toString(), j.valor(1).toInt()},
                                                 j.valor(2).toInt(),
                                                 j.valor(3).toString() == QLatin1String("S")};
        }
        t.commit();
        return reservado;
    } catch (const fb::Erro& e) {
        // Another agent holds the row: it is claiming the same ticket.
        if (e.conflito()) {
            return std::nullopt;
        }
        throw;
    }
}

// Refreshes the claim only while this agent still holds it. It returns the transaction
// uncommitted, so the caller must end it, usually through MarcaImpresso, AnotaTrabalho or
// MarcaFalha. It returns null when the claim was lost.
std::unique_ptr<fb::Transacao> FilaProducao::Garante(int pID) {
    try {
        auto t = std::make_unique<fb::Transacao>(mConexao, fb::Transacao::Modo::EscritaSemEspera);
        fb::Comando c(*t, QStringLiteral("update producao_ticket set reservado_em = "
                                         "current_timestamp where id = :pID and estado = 'R' "
                                         "and agente = :pAgente"));
        c.define(QStringLiteral("pID"), pID);
        c.define(QStringLiteral("pAgente"), mAgente);
        c.executa();
        if (c.linhasAfetadas() == 0) {
            return nullptr;
        }
        return t;
    } catch (const fb::Erro& e) {
        // Another agent is taking the claim over.
        if (e.conflito()) {
            return nullptr;
        }
        throw;
    }
}

namespace {

void esqueceTrabalho(fb::Transacao& t, int id) {
    fb::Comando c(t, QStringLiteral("delete from producao_trabalho where id_ticket = :pID"));
    c.define(QStringLiteral("pID"), id);
    c.executa();
}

} // namespace

// Sets the ticket to 'I' and resets its retry bookkeeping, but only under this agent's claim. The
// job row is deleted whether or not the update matched, and then the transaction commits.
void FilaProducao::MarcaImpresso(fb::Transacao& t, int pID) {
    fb::Comando c(t, QStringLiteral("update producao_ticket set estado = 'I', impresso_em = "
                                    "current_timestamp, impressoes = impressoes + 1, reimpressao "
                                    "= 'N', tentativas = 0, proxima_tentativa = null, motivo = "
                                    "null where id = :pID and estado = 'R' and agente = :pAgente"));
    c.define(QStringLiteral("pID"), pID);
    c.define(QStringLiteral("pAgente"), mAgente);
    c.executa();
    esqueceTrabalho(t, pID);
    t.commit();
}

// Because of the match on id_ticket, each ticket keeps at most one job row; a new send replaces
// the old one and resets inicio and sem_resposta.
void FilaProducao::AnotaTrabalho(fb::Transacao& t, int pID, const TrabalhoCups& pTrabalho) {
    fb::Comando c(t, QStringLiteral("update or insert into producao_trabalho (id_ticket, fila, "
                                    "trabalho, inicio, sem_resposta, enviado_em) values (:pID, "
                                    ":pFila, :pTrabalho, null, 'N', current_timestamp) matching "
                                    "(id_ticket)"));
    c.define(QStringLiteral("pID"), pID);
    c.define(QStringLiteral("pFila"), pTrabalho.fila);
    c.define(QStringLiteral("pTrabalho"), pTrabalho.id);
    c.executa();
    t.commit();
}

void FilaProducao::MarcaFalha(fb::Transacao& t, int pID, const QString& pMotivo,
                              bool pReimpressao) {
    // The exponent is capped before the power: a ticket may fail for days.
    fb::Comando c(t, QStringLiteral("update producao_ticket set estado = 'P', tentativas = "
                                    "tentativas + 1, motivo = :pMotivo, proxima_tentativa = "
                                    "dateadd(minvalue(60, cast(power(2, minvalue(tentativas, 6)) "
                                    "as integer)) second to current_timestamp), agente = null, "
                                    "reservado_em = null, reimpressao = case when :pReimpressao "
                                    "= 'S' then 'S' else reimpressao end "
                                    "where id = :pID and estado = 'R' and agente = :pAgente"));
    c.define(QStringLiteral("pMotivo"), pMotivo.left(kTamanhoMotivo));
    c.define(QStringLiteral("pReimpressao"),
             pReimpressao ? QStringLiteral("S") : QStringLiteral("N"));
    c.define(QStringLiteral("pID"), pID);
    c.define(QStringLiteral("pAgente"), mAgente);
    c.executa();
    esqueceTrabalho(t, pID);
    t.commit();
}

// Lists only the jobs of tickets this agent still holds in state 'R', ordered by ticket ID.
QList<TrabalhoSeguido> FilaProducao::Seguidos() {
    fb::Transacao t(mConexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, QStringLiteral("select j.id_ticket, s.nome, j.fila, j.trabalho, j.inicio, "
                                    "j.sem_resposta from producao_trabalho j join "
                                    "producao_ticket t on t.id = j.id_ticket join producao_setor "
                                    "s on s.id = t.id_setor where t.estado = 'R' and t.agente = "
                                    ":pAgente order by j.id_ticket"));
    c.define(QStringLiteral("pAgente"), mAgente);
    c.executa();
    QList<TrabalhoSeguido> seguidos;
    while (c.proxima()) {
        seguidos.append({c.valor(0).toInt(),
                         c.valor(1).toString(),
                         {c.valor(2).toString(), c.valor(3).toInt()},
                         c.valor(4).toInt(),
                         c.valor(5).toString() == QLatin1String("S")});
    }
    t.commit();
    return seguidos;
}

namespace {

// Restricts job updates to tickets this agent still claims, so a lost claim's job row is left
// unchanged.
const QString kDesteAgente = QStringLiteral(
    "exists (select 1 from producao_ticket t where t.id = producao_trabalho.id_ticket and "
    "t.estado = 'R' and t.agente = :pAgente)");

} // namespace

// Updates nothing once the claim has passed to another agent; the transaction commits either way.
void FilaProducao::AnotaInicio(int pID, int pInicio) {
    fb::Transacao t(mConexao);
    fb::Comando c(t, QStringLiteral("update producao_trabalho set inicio = :pInicio where "
                                    "id_ticket = :pID and %1")
                         .arg(kDesteAgente));
    c.define(QStringLiteral("pInicio"), pInicio);
    c.define(QStringLiteral("pID"), pID);
    c.define(QStringLiteral("pAgente"), mAgente);
    c.executa();
    t.commit();
}

void FilaProducao::AnotaSemResposta(int pID) {
    fb::Transacao t(mConexao);
    fb::Comando c(t, QStringLiteral("update producao_trabalho set sem_resposta = 'S' where "
                                    "id_ticket = :pID and %1")
                         .arg(kDesteAgente));
    c.define(QStringLiteral("pID"), pID);
    c.define(QStringLiteral("pAgente"), mAgente);
    c.executa();
    t.commit();
}

// Renews only this agent's claims that have a job row and were stamped more than a third of the
// claim time ago. For example, a 30 s claim is renewed once its stamp is more than 10000 ms old.
// Claims without a job row depend on Garante to stay alive.
void FilaProducao::RenovaReservas() {
    try {
        fb::Transacao t(mConexao, fb::Transacao::Modo::EscritaSemEspera);
        fb::Comando c(t, QStringLiteral("update producao_ticket set reservado_em = "
                                        "current_timestamp where agente = :pAgente and estado = "
                                        "'R' and reservado_em < dateadd(-cast(:pMs as integer) "
                                        "millisecond to current_timestamp) and exists (select 1 "
                                        "from producao_trabalho j where j.id_ticket = "
                                        "producao_ticket.id)"));
        c.define(QStringLiteral("pAgente"), mAgente);
        // A third of the claim time: renewed twice before it runs out.
        c.define(QStringLiteral("pMs"), mSegundosReserva * 1000 / 3);
        c.executa();
        t.commit();
    } catch (const fb::Erro& e) {
        // Another agent is taking one over: this agent was taken as stopped.
        if (!e.conflito()) {
            throw;
        }
    }
}
