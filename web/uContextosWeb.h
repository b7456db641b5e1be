#pragma once

// The attachments the order pad's requests run on. A context is a connection to the database of
// its own, a session and the data modules built on them; a request borrows one for as long as it
// is served and gives it back. Contexts stay open between requests, and the first ones are opened
// as the service starts, so an order waits for an attachment to be made only when more requests
// run at once than ever before.
#include "lib/uSessao.h"
#include "platform/fb/FbConexao.h"
#include "web/uApiMesas.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ContextoWeb;

class ContextosWeb {
public:
    // Starts opening `abertosAntes` contexts in the background; one that cannot be opened (no
    // database yet) is left for a request to open. Each context's session starts as a copy of
    // `sessao`, taken here on the calling thread: the program's own thread may change its session
    // while the phones are served.
    ContextosWeb(fb::ParametrosConexao banco, int abertosAntes, TSessao sessao = gSessao);
    ~ContextosWeb();
    ContextosWeb(const ContextosWeb&) = delete;
    ContextosWeb& operator=(const ContextosWeb&) = delete;

    // A context lent to the calling thread until it is given back; what the request reads and
    // writes goes through its data modules, on the context's own connection.
    class Emprestimo {
    public:
        Emprestimo(ContextosWeb& dono, std::unique_ptr<ContextoWeb> contexto);
        ~Emprestimo();
        Emprestimo(const Emprestimo&) = delete;
        Emprestimo& operator=(const Emprestimo&) = delete;

        ModulosWeb modulos();
        // Its connection failed: it is closed instead of given back.
        void descarta() { mDescartar = true; }

    private:
        ContextosWeb& mDono;
        std::unique_ptr<ContextoWeb> mContexto;
        bool mDescartar = false;
    };

    // A free context, or a new one; throws what opening a connection throws.
    Emprestimo empresta();
    // Contexts open now, lent or free.
    int abertos() const { return mAbertos.load(); }

private:
    void devolve(std::unique_ptr<ContextoWeb> contexto);
    std::unique_ptr<ContextoWeb> abre();

    fb::ParametrosConexao mBanco;
    TSessao mSessao;
    std::mutex mTrava;
    std::vector<std::unique_ptr<ContextoWeb>> mLivres;
    std::atomic<int> mAbertos{0};
    std::atomic<bool> mEncerrando{false};
    std::thread mAbertura;
};
