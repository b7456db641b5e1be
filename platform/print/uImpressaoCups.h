#pragma once

// Raw jobs through the CUPS spooler named by CUPS_SERVER, or the local one.
#include <QByteArray>
#include <QString>

// Whether the spooler knows a destination of that name.
bool ExisteFilaCups(const QString& fila);

// A job the spooler took, to follow it to its end.
struct TrabalhoCups {
    QString fila;
    int id = 0;
};

// One raw job; empty when the spooler took it, otherwise the spooler's reason. A stopped queue
// is not sent the job, which it would hold: the reason it was stopped with is answered. The job
// taken is written to `trabalho` when one is given.
QString ImprimeNaFilaCups(const QString& fila, const QByteArray& bytes,
                          const QString& nomeDocumento, TrabalhoCups* trabalho = nullptr);
// The same job, also to a stopped queue, where it waits until the queue goes on.
QString EnviaNaFilaCups(const QString& fila, const QByteArray& bytes, const QString& nomeDocumento,
                        TrabalhoCups* trabalho);

enum class SituacaoTrabalho {
    EmCurso,   // waiting or printing, or the spooler cannot be asked now
    Terminado, // printed, cancelled, or no longer known to the spooler
    // The spooler began sending it to the printer and stopped (the queue was paused, the
    // printer failed), so that it would send it again from its start.
    Interrompido,
    Abandonado, // the spooler gave it up (the queue's policy for a failing printer)
};
SituacaoTrabalho SituacaoTrabalhoCups(const TrabalhoCups& trabalho);

// Cancels the job; true when it was cancelled now, false when it had already ended or the
// spooler refused.
bool CancelaTrabalhoCups(const TrabalhoCups& trabalho);
