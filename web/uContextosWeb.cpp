/*
 * Keeps a pool of ContextoWeb objects, each holding its own database connection, a copy of the
 * session and the two data modules built on them. empresta takes a free context under the mutex or
 * opens a new one outside it. The Emprestimo it returns gives the context back in its destructor,
 * or destroys it and lowers the open count when descarta was called. A background thread opens the
 * first contexts at construction and stops at the first failure or when the pool is destroyed.
 */
#include "web/uContextosWeb.h"

#include "data/uDmClientes.h"
#include "data/uDmTrevalo.h"
#include "lib/uSessao.h"

#include <exception>

class ContextoWeb {
public:
    ContextoWeb(const fb::ParametrosConexao& banco, const TSessao& sessao)
        : mConexao(banco)
        , mSessao(sessao) {
        // Opened before the modules are built, since both are handed its address.
        mConexao.abre();
        mTrevalo = std::make_unique<TDmTrevalo>(&mConexao, mSessao);
        mClientes = std::make_unique<TDmClientes>(&mConexao);
    }
    // The modules go first, while the connection and session they were built on still exist.
    ~ContextoWeb() {
        mClientes.reset();
        mTrevalo.reset();
    }
    ContextoWeb(const ContextoWeb&) = delete;
    ContextoWeb& operator=(const ContextoWeb&) = delete;

    ModulosWeb modulos() { return {*mTrevalo, *mClientes}; }

private:
    fb::Conexao mConexao;
    // The context's own session: the company's values as the service started, and the user of
    // the request being served.
    TSessao mSessao;
    std::unique_ptr<TDmTrevalo> mTrevalo;
    std::unique_ptr<TDmClientes> mClientes;
};

ContextosWeb::ContextosWeb(fb::ParametrosConexao banco, int abertosAntes, TSessao sessao)
    : mBanco(std::move(banco))
    , mSessao(std::move(sessao)) {
    mAbertura = std::thread([this, abertosAntes] {
        for (int k = 0; k < abertosAntes && !mEncerrando.load(); ++k) {
            try {
                devolve(abre());
            } catch (const std::exception&) {
                return;
            }
        }
    });
}

// The flag stops the opening loop before its next context; one already being opened is waited for
// by join.
ContextosWeb::~ContextosWeb() {
    mEncerrando = true;
    if (mAbertura.joinable()) {
        mAbertura.join();
    }
}

std::unique_ptr<ContextoWeb> ContextosWeb::abre() {
    auto contexto = std::make_unique<ContextoWeb>(mBanco, mSessao);
    // Counted only after construction succeeded, so a failed open leaves mAbertos unchanged.
    ++mAbertos;
    return contexto;
}

void ContextosWeb::devolve(std::unique_ptr<ContextoWeb> contexto) {
    const std::lock_guard trava(mTrava);
    mLivres.push_back(std::move(contexto));
}

ContextosWeb::Emprestimo ContextosWeb::empresta() {
    {
        const std::lock_guard trava(mTrava);
        if (!mLivres.empty()) {
            std::unique_ptr<ContextoWeb> contexto = std::move(mLivres.back());
            mLivres.pop_back();
            return {*this, std::move(contexto)};
        }
    }
    // Opened outside the lock, so a slow connection does not hold up other threads taking or
    // returning contexts.
    return {*this, abre()};
}

ContextosWeb::Emprestimo::Emprestimo(ContextosWeb& dono, std::unique_ptr<ContextoWeb> contexto)
    : mDono(dono)
    , mContexto(std::move(contexto)) {}

ContextosWeb::Emprestimo::~Emprestimo() {
    if (mDescartar) {
        mContexto.reset();
        --mDono.mAbertos;
    } else {
        mDono.devolve(std::move(mContexto));
    }
}

ModulosWeb ContextosWeb::Emprestimo::modulos() {
    return mContexto->modulos();
}
