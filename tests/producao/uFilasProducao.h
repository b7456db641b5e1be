#pragma once

// The private CUPS scheduler of a production test suite, with the kitchen's queue, the bar's and a
// slow one, each writing what it receives to a capture file of its own.
#include "tests/apoio/uFilaCupsTeste.h"

#include <QFile>

namespace producao {

inline const QString kFilaCozinha = QStringLiteral("COZINHA_TESTE");
inline const QString kFilaBar = QStringLiteral("BAR_TESTE");
// A slow printer: half of each job, a pause, then the rest.
inline const QString kFilaLenta = QStringLiteral("LENTA_TESTE");

class FilasProducao : public FilaCupsTeste {
public:
    FilasProducao()
        : FilaCupsTeste(QStringLiteral("CONTA_TESTE")) {
        mErroFilas = erro().isEmpty() ? adicionaFila(kFilaCozinha) + adicionaFila(kFilaBar) +
                                            adicionaFila(kFilaLenta, QStringLiteral("1.5"))
                                      : erro();
    }
    // Why the scheduler or a queue did not start; empty when every queue takes jobs.
    const QString& erroFilas() const { return mErroFilas; }
    // The capture files emptied, for the next test.
    void limpa() const {
        for (const QString& fila : {kFilaCozinha, kFilaBar, kFilaLenta}) {
            QFile::remove(captura(fila));
        }
    }

private:
    QString mErroFilas;
};

} // namespace producao
