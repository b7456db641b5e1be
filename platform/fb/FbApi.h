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

// A status object of the library, kept by whoever makes many calls (a statement reading rows).
class Status {
public:
    Status()
        : mStatus(mestre()->getStatus()) {}
    ~Status() { mStatus.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* limpo() {
        mStatus.init();
        return &mStatus;
    }

private:
    Firebird::ThrowStatusWrapper mStatus;
};

// Runs a call that takes a ThrowStatusWrapper and turns a library exception into fb::Erro.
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
