#pragma once

// The private CUPS scheduler of a production test suite, with the kitchen's queue and the bar's,
// each writing what it receives to a capture file of its own.
#include "tests/apoio/uFilaCupsTeste.h"

#include <QFile>

namespace producao {

inline const QString kFilaCozinha = QStringLiteral("COZINHA_TESTE");
inline const QString kFilaBar = QStringLiteral("BAR_TESTE");

class FilasProducao : public FilaCupsTeste {
public:
    FilasProducao()
        : FilaCupsTeste(QStringLiteral("CONTA_TESTE")) {
        mErroFilas =
            erro().isEmpty() ? adicionaFila(kFilaCozinha) + adicionaFila(kFilaBar) : erro();
    }
    // Why the scheduler or a queue did not start; empty when both queues take jobs.
    const QString& erroFilas() const { return mErroFilas; }
    // Both capture files emptied, for the next test.
    void limpa() const {
        QFile::remove(captura(kFilaCozinha));
        QFile::remove(captura(kFilaBar));
    }

private:
    QString mErroFilas;
};

} // namespace producao
