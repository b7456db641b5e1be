#pragma once

// What must hold in the database after workstations have worked on the same tables, checked
// against what they reported.
#include "tools/simulador/uRelatorioEstacao.h"

#include <QList>
#include <QString>
#include <QStringList>

struct Invariante {
    enum class Regra {
        TotaisSemAtualizacao, // every open account's VALOR is its live items' sum, as left
        UmaContaAbertaPorMesa,
        ContasAbertasComItens, // after the board's refresh
        TotaisAposAtualizacao, // after the board's refresh
        IdentificadoresUnicos,
        CriadosNoBanco, // every account and item reported is there, each item on one account
        ContasFechadasIntactas, // what the cashier closed is as it closed it
        SemErrosInesperados,
    };
    Regra regra;
    QString nome;
    QStringList violacoes; // one line each, the first few in full

    bool mantido() const { return violacoes.isEmpty(); }
};

// Checks the database of gConexao once every workstation has stopped: the totals as left, then
// the board's refresh of totals and statuses, then the rest. `prefixo` starts the DESCRICAO of
// every item of the run, and of no other item.
QList<Invariante> VerificaInvariantes(const RelatorioEstacao& total, const QString& prefixo);
