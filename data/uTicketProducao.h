#pragma once

// A production ticket as it is printed: raw bytes in Windows-1252 for a receipt printer.
#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QList>
#include <QString>

struct TicketProducao {
    struct Linha {
        double quant = 0;
        QString descricao;
        bool adicional = false; // printed indented under the line before it
        bool cancelado = false; // the item was cancelled after the ticket was made
    };
    int id = 0; // the running ticket number
    QString setor;
    QChar tipo = QLatin1Char('V'); // 'V' sale, 'C' cancellation, 'T' transfer
    QString numeroMesa;
    QString garcom;
    QDateTime criadoEm;
    QString nota;
    bool reimpressao = false;
    bool cortaPapel = true;
    // Accented letters folded to plain ones as the bill prints them, for a printer without the
    // Windows-1252 table; otherwise printed in that table.
    bool semAcentos = false;
    QList<Linha> linhas;
};

// Reset, the Windows-1252 character table (left out when the accents are folded), "REIMPRESSÃO"
// in large bold type when it is a reprint, the sector and the ticket number, the table number in
// large bold type, "CANCELADO" for a cancellation, the waiter, the date and time, the note, the
// lines (quantity and description, "(CANCELADO)" after an item cancelled since; additions
// indented under their product), a paper feed and, when the printer cuts, the cut.
QByteArray BytesTicketProducao(const TicketProducao& pTicket);

// A quantity as the kitchen reads it: "2" for whole units, "0,350" for a weight.
QString QuantidadeTicket(double pQuant);
