#pragma once

// How the order pad's server holds its connections: how many one address may keep open, how long
// a request may take to arrive, and the serving of one connection under those limits.
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace httplib {
class Stream;
}
typedef struct ssl_ctx_st SSL_CTX;

struct LimitesConexao {
    // A browser keeps up to six connections to a server; a phone never needs more.
    int porEndereco = 12;
    std::chrono::milliseconds pedido{10000};  // a request's line, headers and body
    std::chrono::milliseconds ocioso{5000};   // between two requests on one connection
    std::chrono::milliseconds escrita{10000}; // an answer
    int pedidosPorConexao = 100;
};

// The open connections of each address, shared by the serving threads.
class ContagemConexoes {
public:
    explicit ContagemConexoes(int maximo)
        : mMaximo(maximo) {}
    // Counts one more for the address; false, counting nothing, when it already has the maximum.
    bool entra(const std::string& endereco);
    void sai(const std::string& endereco);

private:
    int mMaximo;
    std::mutex mTrava;
    std::map<std::string, int> mAbertas;
};

// The HTTP library's processing of one request on the stream; false ends the connection.
using ProcessaPedido =
    std::function<bool(httplib::Stream& fluxo, bool ultimo, bool& fechadaPeloCliente)>;

// Serves one accepted connection and closes it. With tls, the connection must begin with a TLS
// handshake; a plain HTTP request there gets a short answer sending the browser to https://.
// `parando` turns true when the server stops: an idle connection then ends at once.
void AtendeConexao(int socket, SSL_CTX* tls, std::mutex& travaTls, const LimitesConexao& limites,
                   ContagemConexoes& contagem, const ProcessaPedido& processa,
                   const std::function<bool()>& parando);
