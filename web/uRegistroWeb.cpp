/*
 * Builds the default log sink, which writes each text as one prefixed, flushed line on standard
 * error.
 */
#include "web/uRegistroWeb.h"

#include <QTextStream>
#include <mutex>

RegistroWeb RegistroPadraoWeb() {
    return [](const QString& texto) {
        // One lock is shared by every sink returned here, so lines from concurrent requests do not
        // mix.
        static std::mutex trava;
        const std::lock_guard travado(trava);
        QTextStream saida(stderr);
        saida << "controle-mesas-web: " << texto << '\n';
        saida.flush();
    };
}
