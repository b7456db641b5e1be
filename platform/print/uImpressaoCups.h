#pragma once

// Raw jobs through the CUPS spooler named by CUPS_SERVER, or the local one.
#include <QByteArray>
#include <QString>

// Whether the spooler knows a destination of that name.
bool ExisteFilaCups(const QString& fila);

// One raw job; empty when the spooler took it, otherwise the spooler's reason. A stopped queue
// is not sent the job, which it would hold: the reason it was stopped with is answered.
QString ImprimeNaFilaCups(const QString& fila, const QByteArray& bytes,
                          const QString& nomeDocumento);
