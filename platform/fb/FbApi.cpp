/*
 * Hands out the library's single master, util and dispatcher interfaces, turns its error status
 * into fb::Erro, and lets tests make a chosen library call fail. falhaNaChamada arms a countdown
 * that Estado::clearException runs down as each call begins, throwing the armed code as a library
 * exception; api::chama turns that, like any real error, into fb::Erro through converte.
 */
#include "platform/fb/FbApi.h"

#include "platform/fb/FbContador.h"

#include <atomic>
#include <ibase.h>

namespace fb::api {

namespace {

// Calls left until the armed failure (0: none armed) and the error code it carries.
std::atomic<quint64> gFaltamParaFalha{0};
std::atomic<intptr_t> gCodigoFalha{0};

} // namespace

// Each interface is fetched once, on its first use; C++ runs that initialization only once, even
// across threads.
Firebird::IMaster* mestre() {
    static Firebird::IMaster* const m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    static Firebird::IUtil* const u = mestre()->getUtilInterface();
    return u;
}

Firebird::IProvider* provedor() {
    static Firebird::IProvider* const p = mestre()->getDispatcher();
    return p;
}

Erro converte(Firebird::IStatus* status) {
    char texto[2048];
    util()->formatStatus(texto, sizeof texto, status);
    long codigo = 0;
    // Keeps the first isc_arg_gds code: a C-string item takes three slots and every other item
    // two, e.g. {isc_arg_gds, A, isc_arg_gds, B, isc_arg_end} gives A.
    for (const intptr_t* v = status->getErrors(); *v != isc_arg_end;) {
        switch (*v) {
        case isc_arg_gds:
            if (codigo == 0) {
                codigo = static_cast<long>(v[1]);
            }
            v += 2;
            break;
        case isc_arg_cstring:
            v += 3;
            break;
        default:
            v += 2;
            break;
        }
    }
    // The engine does not always send the SQLSTATE; the library derives it from the codes.
    char sqlState[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(sqlState, status->getErrors());
    Erro erro(QString::fromUtf8(texto).trimmed(), codigo, QString::fromLatin1(sqlState));
    // Update conflicts are counted for ContadorIdas before the error goes back.
    if (erro.conflito()) {
        ++ContadorIdas().conflitos;
    }
    return erro;
}

void Estado::clearException(Estado* estado) {
    estado->BaseStatusWrapper::clearException();
    // Decrements the countdown unless it is 0; faltam keeps the value from before, so after
    // falhaNaChamada(3, c) the third call sees 1 and throws.
    quint64 faltam = gFaltamParaFalha.load(std::memory_order_relaxed);
    while (faltam != 0 && !gFaltamParaFalha.compare_exchange_weak(faltam, faltam - 1)) {
    }
    if (faltam == 1) {
        const intptr_t erro[] = {isc_arg_gds, gCodigoFalha.load(), isc_arg_string,
                                 reinterpret_cast<intptr_t>("falha provocada"), isc_arg_end};
        throw Firebird::FbException(estado, erro);
    }
}

void Estado::checkException(Estado* estado) {
    // Throws only when the call touched the status and left errors in it; warnings alone pass.
    if (estado->dirty && (estado->getState() & Firebird::IStatus::STATE_ERRORS) != 0) {
        throw Firebird::FbException(estado->status);
    }
}

quint64 falhaNaChamada(quint64 n, intptr_t codigo) {
    gCodigoFalha = codigo;
    return gFaltamParaFalha.exchange(n);
}

} // namespace fb::api
