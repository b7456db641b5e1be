#pragma once

// A waiter's phone: logs in to the order pad and, until a deadline, sends an order every two
// seconds or so through its JSON interface (a free table opened with its first items, items
// added to an open one, a composite sale now and then), each under a key of its own, and records
// every login and order as it goes. An order whose answer does not come is sent again with the
// same key until one comes.
#include <QString>
#include <QTextStream>

struct OpcoesTelefone {
    QString marca;   // T1, T1r1, ...: names the record and starts every key
    QString web;     // http://127.0.0.1:<port>
    QString usuario; // the waiter's login
    QString senha;
    qint64 largada = 0; // milliseconds since the epoch
    qint64 fim = 0;
    quint64 semente = 0;
    QString registro; // the folder of "telefone-<marca>.jsonl"
};

// Cuts the answer of the next order sent (SIGUSR1 does the same): it is sent, the answer is not
// waited for, and the order goes again with its key.
void CortaProximaResposta();

// Runs the phone until `fim`, writes one summary line to `saida` and answers the exit code.
int ExecutaTelefone(const OpcoesTelefone& opcoes, QTextStream& saida);
