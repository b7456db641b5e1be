/*
 * Sends every error message through one replaceable handler; until DefineExibidorMensagens
 * replaces it, messages go to Qt's warning log.
 */
#include "lib/uMensagens.h"

#include <QtDebug>

namespace {

ExibidorMensagens& exibidor() {
    static ExibidorMensagens e = [](const QString& texto) { qWarning().noquote() << texto; };
    return e;
}

} // namespace

void DefineExibidorMensagens(ExibidorMensagens e) {
    exibidor() = std::move(e);
}

void ExibeMensagemErro(const QString& texto) {
    exibidor()(texto);
}
