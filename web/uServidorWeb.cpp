#include "web/uServidorWeb.h"

#include "web/uApiMesas.h"
#include "web/uContextosWeb.h"

#include <cerrno>
#include <cstring>
#include <httplib.h>
#include <stdexcept>

namespace {

QByteArray cabecalho(const httplib::Request& req, const char* nome) {
    return QByteArray::fromStdString(req.get_header_value(nome));
}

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

} // namespace

ServidorWeb::ServidorWeb(AjustesWeb ajustes, fb::ParametrosConexao banco, int threads)
    : mAjustes(std::move(ajustes))
    , mBanco(std::move(banco))
    , mThreads(threads)
    , mApi(std::make_unique<ApiMesas>(mAjustes.https())) {}

ServidorWeb::~ServidorWeb() {
    para();
}

void ServidorWeb::inicia() {
    if (mAjustes.https()) {
        auto ssl =
            std::make_unique<httplib::SSLServer>(mAjustes.certificado.toLocal8Bit().constData(),
                                                 mAjustes.chave.toLocal8Bit().constData());
        if (!ssl->is_valid()) {
            throw std::runtime_error("não foi possível carregar o certificado " +
                                     mAjustes.certificado.toStdString() + " e sua chave " +
                                     mAjustes.chave.toStdString());
        }
        mServidor = std::move(ssl);
    } else {
        mServidor = std::make_unique<httplib::Server>();
    }
    httplib::Server& s = *mServidor;
    const int threads = mThreads;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_payload_max_length(kCorpoMaximo);
    s.set_read_timeout(10);
    s.set_write_timeout(10);
    s.set_keep_alive_max_count(100);
    // A phone idle between two refreshes gives its thread back to the others.
    s.set_keep_alive_timeout(5);
    const auto atende = [this](const httplib::Request& req, httplib::Response& res) {
        RespostaHttp r;
        try {
            ContextosWeb::Emprestimo contexto = mContextos->empresta();
            try {
                r = mApi->atende(pedidoDe(req), contexto.modulos());
            } catch (const std::exception&) {
                contexto.descarta();
                throw;
            }
        } catch (const std::exception&) {
            // No connection to the database: the next request opens a new one.
            r = {503,
                 QByteArrayLiteral("application/json; charset=utf-8"),
                 QByteArrayLiteral(R"({"erro":"banco","mensagem":"Sem conexão com o banco de )"
                                   R"(dados. Tente novamente."})"),
                 {}};
        }
        res.status = r.status;
        for (const auto& [nome, valor] : r.cabecalhos) {
            res.set_header(nome.toStdString(), valor.toStdString());
        }
        res.set_content(r.corpo.toStdString(), r.tipo.toStdString());
    };
    const std::string qualquer = ".*";
    s.Get(qualquer, atende);
    s.Post(qualquer, atende);
    s.Put(qualquer, atende);
    s.Delete(qualquer, atende);
    s.Patch(qualquer, atende);
    s.Options(qualquer, atende);

    const std::string endereco = mAjustes.endereco.toStdString();
    errno = 0;
    if (mAjustes.porta == 0) {
        mPorta = s.bind_to_any_port(endereco);
    } else if (s.bind_to_port(endereco, mAjustes.porta)) {
        mPorta = mAjustes.porta;
    } else {
        mPorta = -1;
    }
    if (mPorta <= 0) {
        const int erro = errno;
        mServidor.reset();
        const std::string onde = endereco + ":" + std::to_string(mAjustes.porta);
        throw std::runtime_error(
            erro == EADDRINUSE
                ? "a porta " + std::to_string(mAjustes.porta) +
                      " já está em uso por outro programa (" + onde + ")"
                : "não foi possível escutar em " + onde +
                      (erro != 0 ? std::string(": ") + std::strerror(erro) : std::string()));
    }
    mContextos = std::make_unique<ContextosWeb>(mBanco, kContextosAntes);
    mEscuta = std::thread([&s] { s.listen_after_bind(); });
}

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
