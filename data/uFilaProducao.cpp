#include "data/uFilaProducao.h"

#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <algorithm>

namespace {

constexpr int kTamanhoMotivo = 200;

// A claim older than the claim time, by the database's clock.
const QString kReservaVencida = QStringLiteral(
    "(estado = 'R' and reservado_em < dateadd(-cast(:pSegundos as integer) second to "
    "current_timestamp))");
const QString kPendenteNaHora = QStringLiteral(
    "(estado = 'P' and (proxima_tentativa is null or proxima_tentativa <= current_timestamp))");

TicketProducao leTicket(fb::Transacao& t, int id, QString& impressora) {
    fb::Comando c(t, QStringLiteral("select t.id, s.nome, t.tipo, t.numero_mesa, t.garcom, "
                                    "t.criado_em, t.nota, t.reimpressao, s.corta_papel, "
                                    "s.impressora from producao_ticket t join producao_setor s "
                                    "on s.id = t.id_setor where t.id = :pID"));
    c.define(QStringLiteral("pID"), id);
    c.executa();
    TicketProducao ticket;
    if (!c.proxima()) {
        return ticket;
    }
    ticket.id = c.valor(0).toInt();
    ticket.setor = c.valor(1).toString();
    const QString tipo = c.valor(2).toString();
    ticket.tipo = tipo.isEmpty() ? QLatin1Char('V') : tipo.front();
    ticket.numeroMesa = c.valor(3).toString();
    ticket.garcom = c.valor(4).toString();
    ticket.criadoEm = c.valor(5).toDateTime();
    ticket.nota = c.valor(6).toString();
    ticket.reimpressao = c.valor(7).toString() == QLatin1String("S");
    ticket.cortaPapel = c.valor(8).toString() != QLatin1String("N");
    impressora = c.valor(9).toString();
    fb::Comando linhas(t, QStringLiteral("select quant, descricao, adicional from "
                                         "producao_ticket_item where id_ticket = :pID "
                                         "order by ordem"));
    linhas.define(QStringLiteral("pID"), id);
    linhas.executa();
    while (linhas.proxima()) {
        ticket.linhas.append({linhas.valor(0).toDouble(), linhas.valor(1).toString(),
                              linhas.valor(2).toString() == QLatin1String("S")});
    }
    return ticket;
}

} // namespace

FilaProducao::FilaProducao(fb::Conexao& pConexao, QString pAgente, int pSegundosReserva)
    : mConexao(pConexao)
    , mAgente(std::move(pAgente))
    , mSegundosReserva(pSegundosReserva) {}

QList<int> FilaProducao::Devidos(int pLimite) {
    fb::Transacao t(mConexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, QStringLiteral("select first %1 id from producao_ticket where "
                                    "estado in ('P', 'R') and (%2 or %3) order by id")
                         .arg(pLimite)
                         .arg(kPendenteNaHora, kReservaVencida));
    c.define(QStringLiteral("pSegundos"), mSegundosReserva);
    c.executa();
    QList<int> ids;
    while (c.proxima()) {
        ids.append(c.valor(0).toInt());
    }
    t.commit();
    return ids;
}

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
        ms = std::max<qint64>(0, c.valor(0).toLongLong());
    }
    t.commit();
    return ms;
}

std::optional<TicketReservado> FilaProducao::Reserva(int pID) {
    try {
        fb::Transacao t(mConexao, fb::Transacao::Modo::EscritaSemEspera);
        fb::Comando c(t, QStringLiteral("update producao_ticket set reimpressao = case when "
                                        "estado = 'R' then 'S' else reimpressao end, estado = "
                                        "'R', agente = :pAgente, reservado_em = current_timestamp "
                                        "where id = :pID and (%1 or %2)")
                             .arg(kPendenteNaHora, kReservaVencida));
        c.define(QStringLiteral("pAgente"), mAgente);
        c.define(QStringLiteral("pID"), pID);
        c.define(QStringLiteral("pSegundos"), mSegundosReserva);
        c.executa();
        if (c.linhasAfetadas() == 0) {
            return std::nullopt;
        }
        TicketReservado reservado;
        reservado.ticket = leTicket(t, pID, reservado.impressora);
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

void FilaProducao::MarcaImpresso(int pID) {
    fb::Transacao t(mConexao);
    fb::Comando c(t, QStringLiteral("update producao_ticket set estado = 'I', impresso_em = "
                                    "current_timestamp, impressoes = impressoes + 1, reimpressao "
                                    "= 'N', tentativas = 0, proxima_tentativa = null, motivo = "
                                    "null where id = :pID and estado = 'R' and agente = :pAgente"));
    c.define(QStringLiteral("pID"), pID);
    c.define(QStringLiteral("pAgente"), mAgente);
    c.executa();
    t.commit();
}

void FilaProducao::MarcaFalha(int pID, const QString& pMotivo) {
    fb::Transacao t(mConexao);
    fb::Comando c(t, QStringLiteral("update producao_ticket set estado = 'P', tentativas = "
                                    "tentativas + 1, motivo = :pMotivo, proxima_tentativa = "
                                    "dateadd(minvalue(60, cast(power(2, tentativas) as integer)) "
                                    "second to current_timestamp), agente = null, reservado_em = "
                                    "null "
                                    "where id = :pID and estado = 'R' and agente = :pAgente"));
    c.define(QStringLiteral("pMotivo"), pMotivo.left(kTamanhoMotivo));
    c.define(QStringLiteral("pID"), pID);
    c.define(QStringLiteral("pAgente"), mAgente);
    c.executa();
    t.commit();
}
