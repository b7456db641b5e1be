/*
 * Fits a non-blocking socket, optionally under an OpenSSL session, to the httplib::Stream
 * interface, turning each wait into a poll bounded by a deadline. prazos sets the read deadline as
 * an instant and the write budget as a duration; fimEscrita fixes the write deadline on the first
 * write after prazos, so time spent handling the request is not taken from the answer. aguarda is
 * the single waiting point shared by reads, writes, the handshake, the first-byte peek and the
 * idle wait. A read that fails because its deadline passed sets the flag esgotado reports.
 */
#include "web/uFluxoWeb.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

using Relogio = std::chrono::steady_clock;

// When getnameinfo fails, ip and porta keep what the caller gave them, an empty string and 0 here.
void enderecoDe(const sockaddr_storage& endereco, socklen_t tamanho, std::string& ip, int& porta) {
    char texto[NI_MAXHOST] = {};
    char servico[NI_MAXSERV] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&endereco), tamanho, texto, sizeof(texto),
                    servico, sizeof(servico), NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = texto;
        porta = std::atoi(servico);
    }
}

} // namespace

std::string EnderecoDoPar(int socket) {
    sockaddr_storage endereco{};
    socklen_t tamanho = sizeof(endereco);
    std::string ip;
    int porta = 0;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0) {
        enderecoDe(endereco, tamanho, ip, porta);
    }
    return ip;
}

FluxoWeb::FluxoWeb(int socket, SSL* ssl)
    : mSocket(socket)
    , mSsl(ssl)
    , mFimLeitura(Relogio::now()) {
    // Non-blocking, so recv, send and the SSL calls return at once and all waiting goes through
    // poll with its deadline.
    fcntl(mSocket, F_SETFL, fcntl(mSocket, F_GETFL) | O_NONBLOCK);
}

void FluxoWeb::prazos(Instante leitura, std::chrono::milliseconds escrita) {
    mFimLeitura = leitura;
    mEscrita = escrita;
    mFimEscrita.reset();
}

FluxoWeb::Instante FluxoWeb::fimEscrita() {
    // The first write after prazos fixes the instant and later writes of the same answer share it,
    // so an answer in several chunks gets escrita in total, not per chunk.
    if (!mFimEscrita) {
        mFimEscrita = Relogio::now() + mEscrita;
    }
    return *mFimEscrita;
}

// The remaining time is recomputed each turn, so a poll interrupted by EINTR, or one that timed
// out on the 60 000 ms cap, resumes with what is left. Returns false once the deadline has passed
// or poll fails for another reason.
bool FluxoWeb::aguarda(short eventos, Instante limite) const {
    for (;;) {
        const auto falta =
            std::chrono::duration_cast<std::chrono::milliseconds>(limite - Relogio::now()).count();
        if (falta <= 0) {
            return false;
        }
        pollfd p{mSocket, eventos, 0};
        const int r = poll(&p, 1, static_cast<int>(std::min<long long>(falta, 60'000LL)));
        if (r > 0) {
            return true;
        }
        if (r < 0 && errno != EINTR) {
            return false;
        }
    }
}

bool FluxoWeb::is_readable() const {
    // Bytes buffered in mLido or already decrypted inside the SSL object count as readable without
    // a poll, since the socket itself may hold nothing more.
    return mPosicao < mLido.size() || (mSsl != nullptr && SSL_pending(mSsl) > 0) ||
           aguarda(POLLIN, mFimLeitura);
}

bool FluxoWeb::is_writable() const {
    // Before a write has fixed the deadline this uses now plus escrita without storing it, as the
    // method is const.
    return aguarda(POLLOUT, mFimEscrita.value_or(Relogio::now() + mEscrita));
}

ssize_t FluxoWeb::read(char* ptr, size_t size) {
    // SSL_read takes an int count; capping at 2^30 keeps a huge size from overflowing it.
    const int tamanho = static_cast<int>(std::min<size_t>(size, 1 << 30));
    for (;;) {
        short eventos = POLLIN;
        // A client that keeps sending, however fast, still has its request's time.
        const bool guardado = mPosicao < mLido.size() || (mSsl != nullptr && SSL_pending(mSsl) > 0);
        // The deadline is enforced only when nothing is buffered, so bytes already received are
        // still handed out after it.
        if (!guardado && Relogio::now() >= mFimLeitura) {
            mEsgotado = true;
            return -1;
        }
        if (mSsl != nullptr) {
            const int r = SSL_read(mSsl, ptr, tamanho);
            if (r > 0) {
                return r;
            }
            const int erro = SSL_get_error(mSsl, r);
            if (erro == SSL_ERROR_ZERO_RETURN) {
                return 0;
            }
            // OpenSSL may need the socket writable before this read can go on, so the wait below
            // is for POLLOUT.
            if (erro == SSL_ERROR_WANT_WRITE) {
                eventos = POLLOUT;
            } else if (erro != SSL_ERROR_WANT_READ) {
                return -1;
            }
        } else {
            // One recv takes up to 4096 bytes and keeps them in mLido; a library read of 1 byte
            // after a 300-byte recv returns 1, and the next 299 are served from the buffer without
            // another recv.
            if (mPosicao < mLido.size()) {
                const size_t n = std::min(size, mLido.size() - mPosicao);
                std::memcpy(ptr, mLido.data() + mPosicao, n);
                mPosicao += n;
                return static_cast<ssize_t>(n);
            }
            char bloco[4096];
            const ssize_t r = recv(mSocket, bloco, sizeof(bloco), 0);
            if (r > 0) {
                // Refilled only when the buffer is used up, so no unread byte is overwritten.
                mLido.assign(bloco, static_cast<size_t>(r));
                mPosicao = 0;
                continue;
            }
            if (r == 0) {
                return 0;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return -1;
            }
        }
        if (!aguarda(eventos, mFimLeitura)) {
            // Only a passed deadline marks the stream esgotado; a poll error returns -1 without
            // it.
            mEsgotado = Relogio::now() >= mFimLeitura;
            return -1;
        }
    }
}

ssize_t FluxoWeb::write(const char* ptr, size_t size) {
    const int tamanho = static_cast<int>(std::min<size_t>(size, 1 << 30));
    const Instante limite = fimEscrita();
    for (;;) {
        short eventos = POLLOUT;
        if (mSsl != nullptr) {
            const int r = SSL_write(mSsl, ptr, tamanho);
            if (r > 0) {
                return r;
            }
            const int erro = SSL_get_error(mSsl, r);
            if (erro == SSL_ERROR_WANT_READ) {
                eventos = POLLIN;
            } else if (erro != SSL_ERROR_WANT_WRITE) {
                return -1;
            }
        } else {
            // MSG_NOSIGNAL makes a peer that has gone away give an error here instead of raising
            // SIGPIPE.
            const ssize_t r = send(mSocket, ptr, static_cast<size_t>(tamanho), MSG_NOSIGNAL);
            if (r >= 0) {
                return r;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return -1;
            }
        }
        if (!aguarda(eventos, limite)) {
            return -1;
        }
    }
}

// Uses mSsl directly, so it needs a TLS session. Each WANT_READ or WANT_WRITE waits for that event
// against the read deadline and tries again; any other error, or the deadline, gives false.
bool FluxoWeb::apertoDeMaos() {
    for (;;) {
        const int r = SSL_accept(mSsl);
        if (r == 1) {
            return true;
        }
        const int erro = SSL_get_error(mSsl, r);
        short eventos = 0;
        if (erro == SSL_ERROR_WANT_READ) {
            eventos = POLLIN;
        } else if (erro == SSL_ERROR_WANT_WRITE) {
            eventos = POLLOUT;
        } else {
            return false;
        }
        if (!aguarda(eventos, mFimLeitura)) {
            return false;
        }
    }
}

int FluxoWeb::espiaPrimeiroByte() {
    for (;;) {
        unsigned char byte = 0;
        // MSG_PEEK leaves the byte in the socket, so the TLS handshake or the HTTP parser still
        // reads it.
        const ssize_t r = recv(mSocket, &byte, 1, MSG_PEEK);
        if (r == 1) {
            return byte;
        }
        // r == 0 means the client closed the connection.
        if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            return -1;
        }
        if (!aguarda(POLLIN, mFimLeitura)) {
            return -1;
        }
    }
}

bool FluxoWeb::chegouAlgo(std::chrono::milliseconds espera,
                          const std::function<bool()>& parar) const {
    // Buffered data counts as arrived without any waiting.
    if (mPosicao < mLido.size() || (mSsl != nullptr && SSL_pending(mSsl) > 0)) {
        return true;
    }
    const Instante fim = Relogio::now() + espera;
    // In short steps, so that a server being stopped does not wait for idle phones.
    while (!parar()) {
        // Steps of at most 100 ms: with espera 5000 ms, parar is checked about 50 times before
        // false comes back.
        const Instante passo = std::min(fim, Relogio::now() + std::chrono::milliseconds(100));
        if (aguarda(POLLIN, passo)) {
            return true;
        }
        if (passo >= fim) {
            return false;
        }
    }
    return false;
}

void FluxoWeb::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage endereco{};
    socklen_t tamanho = sizeof(endereco);
    if (getpeername(mSocket, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0) {
        enderecoDe(endereco, tamanho, ip, port);
    }
}

void FluxoWeb::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage endereco{};
    socklen_t tamanho = sizeof(endereco);
    if (getsockname(mSocket, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0) {
        enderecoDe(endereco, tamanho, ip, port);
    }
}
