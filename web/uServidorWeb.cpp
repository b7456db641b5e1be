/*
 * Runs the order pad's HTTP or HTTPS server on cpp-httplib. inicia wraps the plain or TLS server
 * in ServidorLimitado, then sets the thread pool, the body limit, the default headers and the JSON
 * error answers, and sends every method and path to one handler. It then binds, creates the
 * database contexts and runs the accept loop on its own thread. The handler turns each library
 * request into a PedidoHttp, borrows a context from ContextosWeb, lets ApiMesas answer, and copies
 * the RespostaHttp back. para stops the loop, joins that thread and drops the server and the
 * contexts; the destructor calls it.
 */
#include "web/uServidorWeb.h"

#include "lib/uSessao.h"
#include "web/uApiMesas.h"
#include "web/uContextosWeb.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <httplib.h>
#include <stdexcept>
#include <sys/socket.h>
#include <type_traits>

namespace {

// The library gives an empty string when the request lacks the header, so a missing header arrives
// as empty bytes.
QByteArray cabecalho(const httplib::Request& req, const char* nome) {
    return QByteArray::fromStdString(req.get_header_value(nome));
}

// Copies into library-free types what the interface reads: the path, the query parameters by name,
// five headers, the peer address and the body.
PedidoHttp pedidoDe(const httplib::Request& req) {
    PedidoHttp p;
    p.metodo = QByteArray::fromStdString(req.method);
    p.caminho = QString::fromStdString(req.path);
    for (const auto& [nome, valor] : req.params) {
        p.consulta.insert(QString::fromStdString(nome), QString::fromStdString(valor));
    }
    p.cookie = cabecalho(req, "Cookie");
    p.csrf = cabecalho(req, "X-CSRF-Token");
    p.tipoConteudo = cabecalho(req, "Content-Type");
    p.origem = cabecalho(req, "Origin");
    p.host = cabecalho(req, "Host");
    p.endereco = QString::fromStdString(req.remote_addr);
    p.corpo = QByteArray::fromStdString(req.body);
    return p;
}

// The library's server whose connections are served under the limits: how many one address holds,
// how long a request may take to arrive.
template <class Base> class ServidorLimitado : public Base {
public:
    // Arguments after the limits go to the library's constructor unchanged: none for the plain
    // server, the certificate and key paths for the TLS one.
    template <class... Argumentos>
    explicit ServidorLimitado(const LimitesConexao& limites, Argumentos&&... argumentos)
        : Base(std::forward<Argumentos>(argumentos)...)
        , mLimites(limites)
        , mContagem(limites.porEndereco) {}

    // The library listens with a queue of five: a burst of phones connecting at once would find
    // it full. Listening again on the bound socket sets a longer one.
    void alongaFila() { ::listen(this->svr_sock_, SOMAXCONN); }

private:
    // Replaces the library's per-connection handling. AtendeConexao serves the socket under the
    // limits and the per-address count, calls the library's own request processing for each
    // request, and learns that the server is stopping once the listening socket has been closed.
    bool process_and_close_socket(socket_t socket) override {
        SSL_CTX* tls = nullptr;
        // Only the TLS server has a context; for the plain server tls stays null.
        if constexpr (std::is_same_v<Base, httplib::SSLServer>) {
            tls = this->ssl_context();
        }
        AtendeConexao(
            socket, tls, mTravaTls, mLimites, mContagem,
            [this](httplib::Stream& fluxo, bool ultimo, bool& fechada) {
                return this->process_request(fluxo, ultimo, fechada, nullptr);
            },
            [this] { return this->svr_sock_ == INVALID_SOCKET; });
        return true;
    }

    LimitesConexao mLimites;
    // Connections now open per address, sized from the limits and shared by every connection this
    // server handles.
    ContagemConexoes mContagem;
    std::mutex mTravaTls;
};

// The library keeps headers in a multimap, so erasing before setting makes a header named in the
// answer replace a default one instead of appearing twice.
void defineResposta(httplib::Response& res, const RespostaHttp& r) {
    res.status = r.status;
    for (const auto& [nome, valor] : r.cabecalhos) {
        // The server's own headers give way to the answer's.
        res.headers.erase(nome.toStdString());
        res.set_header(nome.toStdString(), valor.toStdString());
    }
    res.set_content(r.corpo.toStdString(), r.tipo.toStdString());
}

} // namespace

// The API is built here, not in inicia, so api() works before the server starts. It needs only
// whether HTTPS is on, a monotonic clock and the log sink.
ServidorWeb::ServidorWeb(AjustesWeb ajustes, fb::ParametrosConexao banco, Opcoes opcoes)
    : mAjustes(std::move(ajustes))
    , mBanco(std::move(banco))
    , mOpcoes(std::move(opcoes))
    , mApi(std::make_unique<ApiMesas>(mAjustes.https(), RelogioMonotonico(), mOpcoes.registro)) {}

// para checks each part before acting on it, so destroying a server that was never started only
// resets empty pointers.
ServidorWeb::~ServidorWeb() {
    para();
}

void ServidorWeb::inicia() {
    std::function<void()> alongaFila;
    if (mAjustes.https()) {
        auto ssl = std::make_unique<ServidorLimitado<httplib::SSLServer>>(
            mOpcoes.limites, mAjustes.certificado.toLocal8Bit().constData(),
            mAjustes.chave.toLocal8Bit().constData());
        // The setup stops before anything is bound when the certificate or its key cannot be
        // loaded.
        if (!ssl->is_valid()) {
            throw std::runtime_error("não foi possível carregar o certificado " +
                                     mAjustes.certificado.toStdString() + " e sua chave " +
                                     mAjustes.chave.toStdString());
        }
        // The pointer is captured before ownership moves to mServidor, which holds the server only
        // as httplib::Server and cannot reach alongaFila.
        alongaFila = [p = ssl.get()] { p->alongaFila(); };
        mServidor = std::move(ssl);
    } else {
        auto simples = std::make_unique<ServidorLimitado<httplib::Server>>(mOpcoes.limites);
        alongaFila = [p = simples.get()] { p->alongaFila(); };
        mServidor = std::move(simples);
    }
    httplib::Server& s = *mServidor;
    const int threads = mOpcoes.threads;
    // The library calls this factory for its task queue, so the pool gets the configured number of
    // threads instead of the library's default.
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // The library refuses larger bodies before the handler runs; such a refusal gets the JSON
    // error below.
    s.set_payload_max_length(kCorpoMaximo);
    // Every answer, the library's own refusals too, carries these.
    httplib::Headers cabecalhos;
    for (const auto& [nome, valor] : CabecalhosSeguranca()) {
        cabecalhos.emplace(nome.toStdString(), valor.toStdString());
    }
    s.set_default_headers(cabecalhos);
    // A request the library refused before it reached the interface (malformed, too long, too
    // large) is answered in JSON as the interface answers.
    s.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // A refusal that already has a body is left to the library as it is; only an empty one
            // gets the interface's JSON for its status.
            if (!res.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            defineResposta(res, RespostaDeErroHttp(res.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    // One handler serves every method and path, because ApiMesas does all the routing.
    const auto atende = [this](const httplib::Request& req, httplib::Response& res) {
        RespostaHttp r;
        try {
            // Borrowing can throw when no database connection can be had, and that also ends in
            // the 503 below.
            ContextosWeb::Emprestimo contexto = mContextos->empresta();
            try {
                r = mApi->atende(pedidoDe(req), contexto.modulos());
            } catch (const std::exception&) {
                // The context whose request threw is handed to descarta, then the exception is
                // rethrown to the outer handler.
                contexto.descarta();
                throw;
            }
        } catch (const std::exception& e) {
            // No connection to the database: the next request opens a new one.
            mOpcoes.registro(QStringLiteral("sem conexão com o banco de dados: %1")
                                 .arg(QString::fromUtf8(e.what())));
            // Every exception gets a 503 and a log line with its text, whether it came from the
            // borrowing or from the API.
            r = RespostaDeErroHttp(503);
        }
        defineResposta(res, r);
    };
    // The pattern matches every path, so unknown paths reach ApiMesas, not the library's not-found
    // answer.
    const std::string qualquer = ".*";
    s.Get(qualquer, atende);
    s.Post(qualquer, atende);
    s.Put(qualquer, atende);
    s.Delete(qualquer, atende);
    s.Patch(qualquer, atende);
    s.Options(qualquer, atende);

    const std::string endereco = mAjustes.endereco.toStdString();
    // errno is cleared so that a failed bind which set no system error does not report a code left
    // from earlier.
    errno = 0;
    // With port 0 the system picks a port, and bind_to_any_port returns it, or a negative value on
    // failure, which the check below catches.
    if (mAjustes.porta == 0) {
        mPorta = s.bind_to_any_port(endereco);
    } else if (s.bind_to_port(endereco, mAjustes.porta)) {
        mPorta = mAjustes.porta;
    } else {
        mPorta = -1;
    }
    // For example, port 8080 already taken gives EADDRINUSE and the message that 8080 is in use.
    // Any other failure names address:port and adds the system's text when errno was set.
    if (mPorta <= 0) {
        const int erro = errno;
        // The server is dropped before throwing, so a later para or destruction finds nothing to
        // stop.
        mServidor.reset();
        const std::string onde = endereco + ":" + std::to_string(mAjustes.porta);
        throw std::runtime_error(
            erro == EADDRINUSE
                ? "a porta " + std::to_string(mAjustes.porta) +
                      " já está em uso por outro programa (" + onde + ")"
                : "não foi possível escutar em " + onde +
                      (erro != 0 ? std::string(": ") + std::strerror(erro) : std::string()));
    }
    // A copy of the calling thread's session opens every context; only the company may be
    // overridden.
    TSessao sessao = gSessao;
    if (mOpcoes.idEmpresa > 0) {
        sessao.IDEmpresa = mOpcoes.idEmpresa;
    }
    mEmpresa = sessao.IDEmpresa;
    // The contexts are created only after the bind has succeeded.
    mContextos = std::make_unique<ContextosWeb>(mBanco, kContextosAntes, sessao);
    // bind_to_port has already made the socket listen with the short queue; this runs before the
    // accept loop starts taking connections.
    alongaFila();
    mEscutaTerminou = false;
    // listen_after_bind blocks in the accept loop until stop(). The flag also records a loop that
    // returned at once, so the wait below ends either way.
    mEscuta = std::thread([this, &s] {
        s.listen_after_bind();
        mEscutaTerminou = true;
    });
    // The library's stop() does nothing before its loop runs: para() right after inicia() would
    // wait for that loop for ever.
    while (!s.is_running() && !mEscutaTerminou) {
        // Polls each millisecond until the loop reports running or the thread has returned.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Works in order: stop ends the accept loop, join waits for the listening thread, and only then
// are the server and the contexts it lent released. A second call finds nothing left to do.
void ServidorWeb::para() {
    if (mServidor) {
        mServidor->stop();
    }
    if (mEscuta.joinable()) {
        mEscuta.join();
    }
    mServidor.reset();
    mContextos.reset();
}
