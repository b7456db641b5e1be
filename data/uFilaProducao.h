#pragma once

// The agent's reads and writes of the production tickets, on a connection of its own. Claims,
// marks and failures are each one short transaction that never waits on another agent's lock: a
// ticket another agent holds is left to it.
#include "data/uTicketProducao.h"

#include <QList>
#include <QString>
#include <optional>

namespace fb {
class Conexao;
}

// A claimed ticket and where it goes.
struct TicketReservado {
    TicketProducao ticket;
    QString impressora;
};

class FilaProducao {
public:
    // pSegundosReserva: how long a claim may stay unmarked before the ticket is taken as never
    // printed to the end and is printed again, headed as a reprint.
    FilaProducao(fb::Conexao& pConexao, QString pAgente, int pSegundosReserva);

    // The tickets that may be claimed now, oldest first: pending ones whose next try has come,
    // and claims older than the claim time.
    QList<int> Devidos(int pLimite = 50);
    // Milliseconds until a pending ticket's next try or a claim's end comes, by the database's
    // clock; empty when no ticket waits for either.
    std::optional<qint64> MsAteProximo();
    // Claims the ticket for this agent and reads it; empty when another agent claimed or printed
    // it first. A claim taken over from an agent that never marked it is a reprint.
    std::optional<TicketReservado> Reserva(int pID);
    // The ticket went to its printer.
    void MarcaImpresso(int pID);
    // The send failed: pending again, its reason kept, the next try after 1, 2, 4, ... up to 60
    // seconds as the failures add up.
    void MarcaFalha(int pID, const QString& pMotivo);

private:
    fb::Conexao& mConexao;
    QString mAgente;
    int mSegundosReserva;
};
