/*
 * Keeps one replaceable clock; while it is empty, DataAtual and HoraAtual read the system's local
 * current time.
 */
#include "lib/uRelogio.h"

namespace {

Relogio& relogio() {
    static Relogio r;
    return r;
}

QDateTime agora() {
    return relogio() ? relogio()() : QDateTime::currentDateTime();
}

} // namespace

void DefineRelogio(Relogio r) {
    relogio() = std::move(r);
}

QDate DataAtual() {
    return agora().date();
}

QTime HoraAtual() {
    return agora().time();
}
