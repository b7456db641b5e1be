/*
 * Counts the wrong manager passwords per name, with the name trimmed and upper-cased as the key,
 * and sets the moment from which the name may try again. registraFalha grows the count and, past
 * kFalhasSemEspera, stores a release moment. espera reads that moment. registraAcerto drops the
 * whole state, which is the only way the count goes back to zero.
 */
#include "tables/uTentativasGerente.h"

#include "lib/uRelogio.h"

#include <algorithm>

TentativasGerente gTentativasGerente;

namespace {

QDateTime agora() {
    return QDateTime(DataAtual(), HoraAtual());
}

} // namespace

int TentativasGerente::espera(const QString& nome) const {
    const auto estado = mEstados.constFind(chave(nome));
    // No entry, or one whose failures never passed the limit, carries no release moment, so there
    // is nothing to wait for.
    if (estado == mEstados.constEnd() || !estado->liberadoEm.isValid()) {
        return 0;
    }
    // Once the moment has passed, secsTo turns negative and is clamped to 0.
    return int(std::max<qint64>(agora().secsTo(estado->liberadoEm), 0));
}

int TentativasGerente::registraFalha(const QString& nome) {
    // operator[] creates a zeroed state on the first failure of a name.
    Estado& estado = mEstados[chave(nome)];
    ++estado.falhas;
    const int alem = estado.falhas - kFalhasSemEspera;
    if (alem <= 0) {
        return 0;
    }
    // With 2 free failures, 30 s and a 900 s cap, the third failure waits 30 s, then 60, 120, 240
    // and 480; the eighth would be 960 and is cut to 900. The shift stops at 10 so it cannot
    // overflow.
    const int segundos = std::min(kPrimeiraEspera << std::min(alem - 1, 10), kMaiorEspera);
    estado.liberadoEm = agora().addSecs(segundos);
    return segundos;
}

int TentativasGerente::falhas(const QString& nome) const {
    return mEstados.value(chave(nome)).falhas;
}

void TentativasGerente::registraAcerto(const QString& nome) {
    mEstados.remove(chave(nome));
}
