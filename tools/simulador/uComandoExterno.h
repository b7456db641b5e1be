#pragma once

// Runs a program of the machine (ip, cupsdisable, isql-fb) to its end, for the fault runs.
#include <QString>
#include <QStringList>

struct ResultadoComando {
    int codigo = -1; // the exit code; -1 when it did not start, crashed or took too long
    QString saida;   // standard output and error, merged
    bool ok() const { return codigo == 0; }
};

ResultadoComando ExecutaComandoExterno(const QString& programa, const QStringList& argumentos,
                                       const QByteArray& entrada = {}, int esperaMs = 30000);

// Runs it and throws std::runtime_error with its output when it fails.
void ExigeComandoExterno(const QString& programa, const QStringList& argumentos,
                         const QByteArray& entrada = {});
