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
    QString itens; // its lines, "2 X-BURGUER, + BACON"
};

// The tickets made since pDesde, by sector and then the newest first.
QList<ResumoTicketProducao> TicketsProducaoRecentes(const QDateTime& pDesde);

// How many tickets made before pAntesDe are still not printed.
int TicketsProducaoAtrasados(const QDateTime& pAntesDe);

// Puts ticket pID back in the queue, its next print headed "REIMPRESSÃO"; false when there is no
// such ticket.
bool ReimprimeTicketProducao(int pID);
