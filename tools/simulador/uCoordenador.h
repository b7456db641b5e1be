#pragma once

// The simulation's two roles: the coordinator, which prepares the tables, starts one child
// process of this program per workstation, adds up their reports and checks the invariants; and
// the workstation, which one child plays until the deadline.
#include "platform/fb/FbConexao.h"

#include <QString>
#include <QTextStream>

struct OpcoesSimulacao {
    fb::ParametrosConexao conexao;
    int estacoes = 4;
    int segundos = 60;
    quint64 semente = 0;
    int mesas = 12; // registered tables the database is given when it has fewer
    int pausa = 0;  // a workstation's average wait between two operations, in ms
};

// Registers tables up to `quantas` on the session connection, each with its own description.
void PreparaMesas(int quantas);

// Prints the seed, the details of messages and invariants, and one summary line last. Answers
// the exit code: 0 when every invariant held, 1 otherwise.
int ExecutaSimulacao(const OpcoesSimulacao& opcoes, QTextStream& saida);

// One workstation: waits for `largada`, works until `fim` (milliseconds since the epoch), then
// writes its report as one JSON document to `saida`. With a `registro` folder, every operation is
// recorded as it goes in "estacao-<marca>.jsonl" there. Answers the exit code. A workstation
// started while the server is down or out of reach tries to connect again until it can or `fim`
// comes. `pausa`: the average wait between two operations, in milliseconds.
int ExecutaEstacao(const fb::ParametrosConexao& conexao, const QString& marca, quint64 semente,
                   qint64 largada, qint64 fim, const QString& registro, int pausa,
                   QTextStream& saida);
