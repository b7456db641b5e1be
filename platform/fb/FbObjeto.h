#pragma once

// Handles for the client library's objects. Ref holds one reference of a reference-counted object
// (attachment, transaction, statement, cursor, metadata, metadata builder, blob) and gives it back
// when it goes; Unico owns an object that is disposed (parameter-block builder, status).
#include <QtGlobal>
#include <atomic>
#include <firebird/Interface.h>
#include <memory>
#include <utility>

namespace fb::api {

// Library objects handed to the handles of the process and not yet destroyed: the library itself
// says when an object goes (a release that answers 0, a dispose), so every path, its error paths
// included, can be seen to give back what it took.
std::atomic<qint64>& objetosPresos();

template <class T> class Ref {
public:
    Ref() = default;
    // Takes over the reference a library call returned (nullptr is none): the one place where an
    // object of the library starts to be counted.
    explicit Ref(T* objeto)
        : mObjeto(objeto) {
        if (mObjeto != nullptr) {
            ++objetosPresos();
        }
    }
    Ref(const Ref& outro)
        : mObjeto(outro.mObjeto) {
        if (mObjeto != nullptr) {
            mObjeto->addRef();
        }
    }
    Ref(Ref&& outro) noexcept
        : mObjeto(std::exchange(outro.mObjeto, nullptr)) {}
    Ref& operator=(Ref outro) noexcept {
        std::swap(mObjeto, outro.mObjeto);
        return *this;
    }
    ~Ref() { solta(); }

    T* get() const { return mObjeto; }
    T* operator->() const { return mObjeto; }
    explicit operator bool() const { return mObjeto != nullptr; }

    // Gives the reference back now.
    void solta() {
        T* o = std::exchange(mObjeto, nullptr);
        if (o != nullptr && o->release() == 0) {
            --objetosPresos();
        }
    }

    // Ends the object with one of its calls that let go of the caller's reference when they
    // succeed (close, free, detach, commit, rollback); when the call throws, the reference is
    // still held. A reference of our own keeps the object through the call, so that it is
    // counted out only when the library destroys it.
    template <class S> void encerra(void (T::*fim)(S*), S* status) {
        mObjeto->addRef();
        try {
            (mObjeto->*fim)(status);
        } catch (...) {
            mObjeto->release();
            throw;
        }
        solta();
    }

private:
    T* mObjeto = nullptr;
};

struct Descarta {
    void operator()(Firebird::IDisposable* objeto) const {
        objeto->dispose();
        --objetosPresos();
    }
};

template <class T> using Unico = std::unique_ptr<T, Descarta>;

// Takes over an object the library made for us alone.
template <class T> Unico<T> unico(T* objeto) {
    if (objeto != nullptr) {
        ++objetosPresos();
    }
    return Unico<T>(objeto);
}

} // namespace fb::api
