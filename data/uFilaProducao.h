#pragma once

// The agent's reads and writes of the production tickets, on a connection of its own. Claims,
// marks and failures are each one short transaction that never waits on another agent's lock: a
// ticket another agent holds is left to it.
#include "data/uAgenteProducaoCups.h"
#include "data/uTicketProducao.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace fb {
class Conexao;
class Transacao;
} // namespace fb

// A claimed ticket and where it goes.
struct TicketReservado {
    TicketProducao ticket;
    QString impressora;
    // A job another agent handed to the spooler and followed until it stopped: this agent now
    // follows it instead of printing the ticket again.
    std::optional<TrabalhoSeguido> trabalho;
};

// A ticket that may be claimed now and its sector's printer.
struct TicketDevido {
    int id = 0;
    QString impressora;
};

class FilaProducao {
public:
    // pSegundosReserva: how long a claim may stay unmarked before the ticket is taken as never
    // printed to the end and is printed again, headed as a reprint.
    FilaProducao(fb::Conexao& pConexao, QString pAgente, int pSegundosReserva);

    // The tickets that may be claimed now, oldest first: pending ones whose next try has come,
    // and claims older than the claim time.
    QList<TicketDevido> Devidos(int pLimite = 50);
    // Milliseconds until a pending ticket's next try or a claim's end comes, by the database's
    // clock; empty when no ticket waits for either.
    std::optional<qint64> MsAteProximo();
    // Claims the ticket for this agent and reads it; empty when another agent claimed or printed
    // it first. A claim taken over from an agent that never marked it is a reprint, unless the
    // spooler has its job.
    std::optional<TicketReservado> Reserva(int pID);

    // Right before the ticket's bytes go out: checks that the claim is still this agent's and
    // holds the ticket's row in the transaction answered, so that no other agent takes it over
    // until the outcome is written in it and committed. Empty when the claim was lost: nothing
    // may be sent.
    std::unique_ptr<fb::Transacao> Garante(int pID);
    // The ticket went to its printer.
    void MarcaImpresso(fb::Transacao& t, int pID);
    // The ticket went to a CUPS queue: it stays claimed while the job is followed.
    void AnotaTrabalho(fb::Transacao& t, int pID, const TrabalhoCups& pTrabalho);
    // The send failed: pending again, its reason kept, the next try after 1, 2, 4, ... up to 60
    // seconds as the failures add up; headed as a reprint when some of it may have printed.
    void MarcaFalha(fb::Transacao& t, int pID, const QString& pMotivo, bool pReimpressao = false);

    // The jobs this agent follows.
    QList<TrabalhoSeguido> Seguidos();
    // What was seen of a followed job.
    void AnotaInicio(int pID, int pInicio);
    void AnotaSemResposta(int pID);
    // Keeps the claims of the followed tickets from running out.
    void RenovaReservas();

private:
    fb::Conexao& mConexao;
    QString mAgente;
    int mSegundosReserva;
};
