#pragma once

// The fault run: sets up the environment, runs the workstations and phones as child processes,
// injects the faults, heals them all at the deadline, waits for the children and for every
// production ticket to be printed, then checks the records against the database.
#include "tools/simulador/uInjetorFalhas.h"

#include <QList>
#include <QString>
#include <QTextStream>

struct OpcoesFalhas {
    int estacoes = 4;
    int telefones = 2;
    int segundos = 60;
    int intervalo = 10; // seconds between two faults of one kind
    quint64 semente = 0;
    int mesas = 12;
    QList<TipoFalha> tipos;
    QString registro; // the run's folder; a new one under the temporary folder when empty
    QString agenteProducao;
    QString servicoWeb;
    int pausa = 0; // a workstation's average wait between two operations, in ms
};

// Prints the seed, the folder, the faults and the checker's figures and violations, and one
// summary line last. Answers 0 when nothing was violated, 1 otherwise; throws when the
// environment cannot be set up or the run is interrupted (SIGINT, SIGTERM, SIGHUP), after
// removing it.
int ExecutaFalhas(const OpcoesFalhas& opcoes, QTextStream& saida);
