/*
 * Serves one accepted socket under per-address and time limits. AtendeConexao counts the peer in
 * ContagemConexoes and, when TLS is configured, uses the first byte to choose the TLS path, the
 * redirect answer or closing. It then hands the stream to serve, which lets the HTTP library
 * process one request at a time until the request count, the idle time, the stop flag or a closed
 * stream ends it. Only a connection that entra admitted is served and later given back with sai,
 * and every path ends by shutting down and closing the socket.
 */
#include "web/uConexoesWeb.h"

#include "web/uFluxoWeb.h"

#include <QByteArray>
#include <QRegularExpression>
#include <csignal>
#include <memory>
#include <openssl/ssl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int kRegistroTls = 0x16; // the first byte of a TLS handshake
constexpr qsizetype kCabecalhoMaximo = 8192;

// The Host a plain HTTP request names, when it is a plain host name or address with its port.
QByteArray hostDoPedido(const QByteArray& cabecalho) {
    // Only letters, digits, dots, colons, brackets and hyphens, 1 to 255 of them. A Host with
    // anything else gives no redirect.
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9.:\\[\\]-]{1,255}$"));
    for (const QByteArray& linha : cabecalho.split('\n')) {
        const qsizetype doisPontos = linha.indexOf(':');
        if (doisPontos > 0 && linha.left(doisPontos).trimmed().toLower() == "host") {
            const QByteArray host = linha.mid(doisPontos + 1).trimmed();
            return forma.match(QString::fromLatin1(host)).hasMatch() ? host : QByteArray();
        }
    }
    return {};
}

// A browser that opened http:// on the TLS port: it is sent to the same address with https://.
void respondeHttpSimples(FluxoWeb& fluxo) {
    QByteArray cabecalho;
    char bloco[1024];
    // Reads until the blank line that ends the headers, 8192 bytes, or a failed or empty read;
    // Host is then sought in whatever arrived.
    while (!cabecalho.contains("\r\n\r\n") && cabecalho.size() < kCabecalhoMaximo) {
        const ssize_t lidos = fluxo.read(bloco, sizeof(bloco));
        if (lidos <= 0) {
            break;
        }
        cabecalho.append(bloco, lidos);
    }
    const QByteArray host = hostDoPedido(cabecalho);
    const QByteArray destino = host.isEmpty() ? QByteArray() : "https://" + host + "/";
    const QByteArray corpo =
        R"({"erro":"https","mensagem":"Este endereço só atende por https://)" +
        (destino.isEmpty() ? QByteArray(".") : QByteArray(": abra ") + destino) + "\"}";
    // Without a usable Host there is no address to send the browser to, so the answer is 400 with
    // a message that has no address.
    QByteArray resposta = destino.isEmpty() ? "HTTP/1.1 400 Bad Request\r\n"
                                            : "HTTP/1.1 302 Found\r\nLocation: " + destino + "\r\n";
    resposta += "Content-Type: application/json; charset=utf-8\r\n"
                "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
                "Connection: close\r\nContent-Length: " +
                QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo;
    // A write may send less than asked, so the loop resumes from the unsent part and gives up on
    // the first failed write.
    for (qsizetype enviados = 0; enviados < resposta.size();) {
        const ssize_t n = fluxo.write(resposta.constData() + enviados,
                                      static_cast<size_t>(resposta.size() - enviados));
        if (n <= 0) {
            return;
        }
        enviados += n;
    }
}

void serve(FluxoWeb& fluxo, FluxoWeb::Instante prazo, const LimitesConexao& limites,
           const ProcessaPedido& processa, const std::function<bool()>& parando) {
    for (int restantes = limites.pedidosPorConexao; restantes > 0 && !parando(); --restantes) {
        // The first request keeps the deadline set at accept. Each later one must begin within the
        // idle time and then gets a fresh request deadline.
        if (restantes != limites.pedidosPorConexao) {
            if (!fluxo.chegouAlgo(limites.ocioso, parando)) {
                return;
            }
            prazo = std::chrono::steady_clock::now() + limites.pedido;
        }
        fluxo.prazos(prazo, limites.escrita);
        bool fechada = false;
        // A request that did not arrive in its time ends the connection, whatever was answered.
        if (!processa(fluxo, restantes == 1, fechada) || fechada || fluxo.esgotado()) {
            return;
        }
    }
}

} // namespace

bool ContagemConexoes::entra(const std::string& endereco) {
    const std::lock_guard trava(mTrava);
    // operator[] creates a zero entry for a new address, so its first connection counts 1.
    int& abertas = mAbertas[endereco];
    if (abertas >= mMaximo) {
        return false;
    }
    ++abertas;
    return true;
}

void ContagemConexoes::sai(const std::string& endereco) {
    const std::lock_guard trava(mTrava);
    const auto it = mAbertas.find(endereco);
    // The entry is erased once it reaches zero, so the map holds only addresses with open
    // connections; an unknown address is ignored.
    if (it != mAbertas.end() && --it->second <= 0) {
        mAbertas.erase(it);
    }
}

void AtendeConexao(int socket, SSL_CTX* tls, std::mutex& travaTls, const LimitesConexao& limites,
                   ContagemConexoes& contagem, const ProcessaPedido& processa,
                   const std::function<bool()>& parando) {
    // A client gone before its answer is written is an error of the write, not a signal that
    // ends the process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    const std::string endereco = EnderecoDoPar(socket);
    // A refused connection is never served and only closed.
    if (contagem.entra(endereco)) {
        const auto prazo = std::chrono::steady_clock::now() + limites.pedido;
        FluxoWeb simples(socket, nullptr);
        simples.prazos(prazo, limites.escrita);
        if (tls == nullptr) {
            serve(simples, prazo, limites, processa, parando);
        } else if (const int primeiro = simples.espiaPrimeiroByte(); primeiro == kRegistroTls) {
            std::unique_ptr<SSL, decltype(&SSL_free)> ssl(nullptr, SSL_free);
            {
                // Every serving thread makes its SSL from the one shared context, so SSL_new runs
                // under travaTls.
                const std::lock_guard trava(travaTls);
                ssl.reset(SSL_new(tls));
            }
            if (ssl && SSL_set_fd(ssl.get(), socket) == 1) {
                FluxoWeb seguro(socket, ssl.get());
                seguro.prazos(prazo, limites.escrita);
                if (seguro.apertoDeMaos()) {
                    serve(seguro, prazo, limites, processa, parando);
                    // SSL_shutdown sends TLS's close notice before the socket itself is shut down.
                    SSL_shutdown(ssl.get());
                }
            }
        } else if (primeiro >= 'A' && primeiro <= 'Z') {
            respondeHttpSimples(simples);
        }
        // Given back only here, after serving ends, so the count matches the connections that
        // entra admitted.
        contagem.sai(endereco);
    }
    shutdown(socket, SHUT_RDWR);
    close(socket);
}
