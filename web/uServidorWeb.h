#pragma once

// The order pad's HTTP(S) server: a pool of threads answering through ApiMesas, each request on
// one of the database contexts kept open for them (ContextosWeb).
#include "platform/fb/FbConexao.h"
#include "web/uAjustesWeb.h"
#include "web/uConexoesWeb.h"
#include "web/uRegistroWeb.h"

#include <atomic>
#include <memory>
#include <thread>

class ApiMesas;
class ContextosWeb;
namespace httplib {
class Server;
}

// How a ServidorWeb serves.
struct OpcoesServidorWeb {
    // The library serves a connection on one thread for as long as the browser keeps it open, so
    // the pool holds a thread for each phone of a busy evening.
    int threads = 48;
    LimitesConexao limites;
    // Failed logins, holds and the database's own words behind an answer go here.
    RegistroWeb registro = RegistroPadraoWeb();
    // The company the phones sell for; 0: the calling thread's session's.
    int idEmpresa = 0;
};

class ServidorWeb {
public:
    using Opcoes = OpcoesServidorWeb;
    // Database contexts opened as the service starts, for the requests that run at once; more
    // are opened when more run together.
    static constexpr int kContextosAntes = 16;

    ServidorWeb(AjustesWeb ajustes, fb::ParametrosConexao banco, Opcoes opcoes = {});
    ~ServidorWeb();
    ServidorWeb(const ServidorWeb&) = delete;
    ServidorWeb& operator=(const ServidorWeb&) = delete;

    // Listens on the settings' address and port (port 0: any free one) and serves in a thread of
    // its own, for the company and with the values of the calling thread's session. Throws
    // std::runtime_error when the certificate cannot be loaded or the port bound.
    void inicia();
    // Stops listening and waits for the requests being served.
    void para();
    int porta() const { return mPorta; }
    // The company the requests are served for, once started.
    int empresa() const { return mEmpresa; }
    ApiMesas& api() { return *mApi; }

private:
    AjustesWeb mAjustes;
    fb::ParametrosConexao mBanco;
    Opcoes mOpcoes;
    std::unique_ptr<ApiMesas> mApi;
    std::unique_ptr<ContextosWeb> mContextos;
    std::unique_ptr<httplib::Server> mServidor;
    std::thread mEscuta;
    std::atomic<bool> mEscutaTerminou{false};
    int mPorta = 0;
    int mEmpresa = 0;
};
