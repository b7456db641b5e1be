#pragma once

// After a run with faults, with every fault healed and the production queue empty: what each
// workstation and phone recorded, held against the database and the printers' capture files.
// Everything confirmed is there once; nothing refused or failed is there; an outcome left unknown
// is all there or all absent; a move left its item where it was told; every committed ticket
// reached its sector's printer once, or again only headed as a reprint (as a copy cut off in the
// middle must be), and nothing uncommitted was printed. Then today's invariants, and the run's
// figures.
#include "tools/simulador/uInvariantes.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace fb {
class Conexao;
}

struct ResultadoVerificacao {
    QStringList violacoes;
    QList<Invariante> invariantes;

    // Operations by kind ("abrir", ..., "enviar", "login") and outcome; an operation whose end
    // was never recorded counts as "desconhecido" and also under "interrompida".
    QMap<QString, QMap<QString, qint64>> operacoes;
    QMap<QString, qint64> falhas; // faults by kind
    // Unknown outcomes by how they turned out: "presente", "ausente", "indefinido" for those the
    // database cannot tell (a move of an item moved again), "nada a conferir" for a refresh or a
    // login.
    QMap<QString, qint64> desconhecidas;
    // Copies of tickets the printer stopped in the middle of (each printed again whole under
    // "REIMPRESSÃO").
    qint64 ticketsRasgados = 0;
    // Milliseconds from each fault's heal to the first confirmed action of each kind after it,
    // by fault kind and action kind; "todas" pools the kinds of a fault kind.
    QMap<QString, QMap<QString, QList<qint64>>> recuperacao;

    bool aprovado() const;
    // The figures and the violations, one line each.
    QStringList texto() const;
};

// Reads the record folder (estacao-*.jsonl, telefone-*.jsonl, falhas.jsonl, ambiente.json), the
// capture files ambiente.json names by sector ("capturas", paths relative to the folder or
// absolute), and the database of `conexao`, which serves as the session connection while it runs.
// A printer fault whose target is a sector's name times that sector's printing.
ResultadoVerificacao VerificaExecucao(const QString& pasta, fb::Conexao& conexao);
