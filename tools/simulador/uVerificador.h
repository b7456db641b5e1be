#pragma once

// After a run with faults, with every fault healed and the production queue empty: what each
// workstation and phone recorded, held against the database and the printers' capture files.
// Everything confirmed is there once; nothing refused or failed is there; an outcome left unknown
// is all there or all absent; a move left its item where it was told; a cancellation or a closing
// there was done by an operation that named it. Every item of a product with a sector is on one
// sale ticket line of that sector; its move and cancellation tickets follow what was committed of
// it; every committed ticket reached its sector's printer once, or again only headed as a reprint
// (as a copy cut off in the middle must be), with its table, its kind and its lines; no item came
// out twice unmarked, and nothing uncommitted was printed. A run that checked nothing of a kind
// it was asked to exercise fails. Then today's invariants, and the run's figures.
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
    // What was held against the database and the printers, by kind: operations confirmed (by
    // their kind) and whole copies read back ("impressora <SECTOR>").
    QMap<QString, qint64> conferidas;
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
// absolute; an empty object when the run printed nothing), and the database of `conexao`, which
// serves as the session connection while it runs. ambiente.json's "exercicio" names the kinds of
// operation ("operacoes") and of fault ("falhas") the run was asked for. A printer fault whose
// target is a sector's name times that sector's printing.
ResultadoVerificacao VerificaExecucao(const QString& pasta, fb::Conexao& conexao);
