#pragma once

// Access to the client library's master interface and the conversion of its status into fb::Erro.
#include "platform/fb/FbErro.h"
#include "platform/fb/FbObjeto.h"

#include <cstdint>
#include <firebird/Interface.h>
#include <utility>

namespace fb::api {

Firebird::IMaster* mestre();
Firebird::IUtil* util();
// The dispatcher is made once and kept for the life of the process.
Firebird::IProvider* provedor();

// The library's error status as our error type.
Erro converte(Firebird::IStatus* status);

// The status every library call takes: an error the call reports is thrown as
// Firebird::FbException. A failure armed with falhaNaChamada() is thrown instead of making the
// call, as if the library had refused it.
class Estado : public Firebird::BaseStatusWrapper<Estado> {
public:
    explicit Estado(Firebird::IStatus* status)
        : BaseStatusWrapper(status) {}
    static void clearException(Estado* estado);
    static void checkException(Estado* estado);
};

// For tests of the error paths: the n-th library call from now fails with the given error code
// (isc_random, isc_network_error, ...); 0 disarms. Answers how many calls the previous arming was
// still waiting for: 0 when it fired or none was armed.
quint64 falhaNaChamada(quint64 n, intptr_t codigo);

// A status object of the library, kept by whoever makes many calls (a statement reading rows).
class Status {
public:
    Status()
        : mProprio(unico(mestre()->getStatus()))
        , mEstado(mProprio.get()) {}
    Estado* limpo() {
        mEstado.init();
        return &mEstado;
    }

private:
    Unico<Firebird::IStatus> mProprio;
    Estado mEstado;
};

// Runs a call that takes the status and turns a library exception into fb::Erro.
template <class F> decltype(auto) chama(Status& status, F&& f) {
    try {
        return std::forward<F>(f)(status.limpo());
    } catch (const Firebird::FbException& e) {
        throw converte(e.getStatus());
    }
}

template <class F> decltype(auto) chama(F&& f) {
    Status status;
    return chama(status, std::forward<F>(f));
}

} // namespace fb::api
