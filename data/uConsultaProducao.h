#pragma once

// What the workstation reads and asks of the production tickets: the recent ones for the
// "Produção" window, the late ones for the board's warning, and a reprint. Short transactions on
// the session connection; a database without the production tables has no ticket.
#include <QDateTime>
#include <QList>
#include <QString>

struct ResumoTicketProducao {
    int id = 0;
    QString setor;
    QString mesa;
    QString tipo; // "VENDA", "CANCELADO", "TRANSFERIDO"
    QDateTime criadoEm;
    // "pendente", "imprimindo", "impresso", or "falhou" for a pending ticket whose last send
    // failed
    QString estado;
    QString motivo;
    int tentativas = 0;
    // its lines, "2 X-BURGUER, + BACON"; "+ BACON (CANCELADO)" for an item cancelled since
    QString itens;
    QDateTime impressoEm;   // when it was first printed; null before
    QDateTime reimpressoEm; // when a reprint a user asked for was last printed; null before
};

// The tickets made since pDesde, by sector and then the newest first.
QList<ResumoTicketProducao> TicketsProducaoRecentes(const QDateTime& pDesde);

// How many tickets made before pAntesDe are still not printed.
int TicketsProducaoAtrasados(const QDateTime& pAntesDe);

// Puts ticket pID back in the queue, its next print headed "REIMPRESSÃO", keeping when it was
// first printed; false when there is no such ticket.
bool ReimprimeTicketProducao(int pID);
