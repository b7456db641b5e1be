#pragma once

// The private CUPS scheduler of a production test suite, with the kitchen's queue, the bar's and a
// slow one, each writing what it receives to a capture file of its own.
#include "tests/apoio/uFilaCupsTeste.h"

#include <QFile>
#include <QProcess>

namespace producao {

inline const QString kFilaCozinha = QStringLiteral("COZINHA_TESTE");
inline const QString kFilaBar = QStringLiteral("BAR_TESTE");
// A slow printer: half of each job, a pause, then the rest.
inline const QString kFilaLenta = QStringLiteral("LENTA_TESTE");
// Printers that fail every job while their capture file has a ".falha" beside it: the first
// queue gives a failed job up, the second tries it again later.
inline const QString kFilaDesiste = QStringLiteral("DESISTE_TESTE");
inline const QString kFilaRepete = QStringLiteral("REPETE_TESTE");

class FilasProducao : public FilaCupsTeste {
public:
    FilasProducao()
        : FilaCupsTeste(QStringLiteral("CONTA_TESTE")) {
        mErroFilas = erro().isEmpty() ? adicionaFila(kFilaCozinha) + adicionaFila(kFilaBar) +
                                            adicionaFila(kFilaLenta, QStringLiteral("5")) +
                                            adicionaFila(kFilaDesiste) + adicionaFila(kFilaRepete)
                                      : erro();
        if (mErroFilas.isEmpty()) {
            mErroFilas = politica(kFilaDesiste, "abort-job") + politica(kFilaRepete, "retry-job");
        }
    }
    // Empty when the command ended well, otherwise its error output.
    QString comando(const char* programa, const QStringList& argumentos) const {
        QProcess p;
        p.start(QStringLiteral("/usr/sbin/") + programa,
                QStringList{QStringLiteral("-h"), servidor()} + argumentos);
        if (!p.waitForFinished(10000) || p.exitCode() != 0) {
            return QStringLiteral("%1: %2").arg(programa,
                                                QString::fromLocal8Bit(p.readAllStandardError()));
        }
        return {};
    }
    // The jobs the spooler was given for the queue, finished or not.
    int trabalhos(const QString& fila) const {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/lpstat"),
                {QStringLiteral("-h"), servidor(), QStringLiteral("-W"), QStringLiteral("all"),
                 QStringLiteral("-o"), fila});
        p.waitForFinished(10000);
        return static_cast<int>(p.readAllStandardOutput().count('\n'));
    }
    // Why the scheduler or a queue did not start; empty when every queue takes jobs.
    const QString& erroFilas() const { return mErroFilas; }
    // The capture files emptied, for the next test.
    void limpa() const {
        for (const QString& fila :
             {kFilaCozinha, kFilaBar, kFilaLenta, kFilaDesiste, kFilaRepete}) {
            QFile::remove(captura(fila));
            QFile::remove(captura(fila) + QStringLiteral(".falha"));
        }
    }

private:
    QString politica(const QString& fila, const char* politica) const {
        return comando("lpadmin",
                       {QStringLiteral("-p"), fila, QStringLiteral("-o"),
                        QStringLiteral("printer-error-policy=") + QLatin1String(politica)});
    }

    QString mErroFilas;
};

} // namespace producao
