#pragma once

// Access to the client library's master interface and the conversion of its status into fb::Erro.
#include "platform/fb/FbErro.h"

#include <firebird/Interface.h>
#include <utility>

namespace fb::api {

Firebird::IMaster* mestre();
Firebird::IUtil* util();
Firebird::IProvider* provedor();

// The library's error status as our error type.
Erro converte(Firebird::IStatus* status);

// Runs a call that takes a ThrowStatusWrapper and turns a library exception into fb::Erro.
template <class F> decltype(auto) chama(F&& f) {
    Firebird::ThrowStatusWrapper status(mestre()->getStatus());
    struct Libera {
        Firebird::ThrowStatusWrapper& s;
        ~Libera() { s.dispose(); }
    } libera{status};
    try {
        return std::forward<F>(f)(&status);
    } catch (const Firebird::FbException& e) {
        throw converte(e.getStatus());
    }
}

} // namespace fb::api
