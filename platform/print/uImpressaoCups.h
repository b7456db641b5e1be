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

// One raw job; empty when the spooler took it, otherwise a sentence in Portuguese and the
// spooler's reason. A stopped queue is not sent the job, which it would hold: the reason it was
// stopped with is answered. The job
// taken is written to `trabalho` when one is given.
QString ImprimeNaFilaCups(const QString& fila, const QByteArray& bytes,
                          const QString& nomeDocumento, TrabalhoCups* trabalho = nullptr);
// The same job, also to a stopped queue, where it waits until the queue goes on.
QString EnviaNaFilaCups(const QString& fila, const QByteArray& bytes, const QString& nomeDocumento,
                        TrabalhoCups* trabalho);

// What the spooler says of a job.
struct EstadoTrabalhoCups {
    enum class Fase {
        SemResposta, // the spooler could not be asked (down, restarting, unreachable)
        Aguardando,  // waiting, never sent to the printer
        Imprimindo,  // going to the printer now
        // Sent to the printer, then put back to wait (the queue was stopped, the printer failed
        // and will be tried again): the spooler would send it again from its start.
        Interrompido,
        Concluido, // the printer took all of it
        Cancelado,
        Abortado, // the spooler gave it up (the queue's policy for a failing printer)
        Sumiu,    // the spooler no longer knows it
    };
    Fase fase = Fase::SemResposta;
    // When the spooler last began sending it to the printer (seconds, the spooler's clock); 0
    // when it never began. A job started over has another value.
    int inicio = 0;
    // The spooler's own words on the job or its printer; empty when it said none.
    QString motivo;
};
EstadoTrabalhoCups ConsultaTrabalhoCups(const TrabalhoCups& trabalho);

// Cancels the job; true when it was cancelled now, false when it had already ended or the
// spooler refused.
bool CancelaTrabalhoCups(const TrabalhoCups& trabalho);
