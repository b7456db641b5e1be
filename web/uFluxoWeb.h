#pragma once

// One connection of the order pad's server as the HTTP library reads and writes it: a socket, with
// TLS when the service has a certificate, read and written under deadlines. A client that sends a
// request slowly, or reads the answer slowly, is cut off when its time is up instead of holding a
// serving thread for as long as it likes.
#include <chrono>
#include <functional>
#include <httplib.h>
#include <optional>
#include <string>

class FluxoWeb : public httplib::Stream {
public:
    using Instante = std::chrono::steady_clock::time_point;

    // Takes a connected socket (made non-blocking here); ssl, when given, is already bound to it.
    FluxoWeb(int socket, SSL* ssl);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return mSocket; }

    // Everything read from now on must have arrived by `leitura`; the answer that follows must be
    // written within `escrita` from its first byte.
    void prazos(Instante leitura, std::chrono::milliseconds escrita);
    // Whether a read found the request's time up: the connection is for closing.
    bool esgotado() const { return mEsgotado; }
    // The TLS handshake, by the read deadline.
    bool apertoDeMaos();
    // The first byte the client sent, left unread; -1 when nothing came by the read deadline.
    int espiaPrimeiroByte();
    // Whether the client sent something within `espera`; false as soon as `parar` turns true.
    bool chegouAlgo(std::chrono::milliseconds espera, const std::function<bool()>& parar) const;

private:
    // Waits for the socket to be ready for `eventos` until `limite`.
    bool aguarda(short eventos, Instante limite) const;
    Instante fimEscrita();

    int mSocket;
    SSL* mSsl;
    // What a plain socket gave beyond what the library asked for: it reads a line byte by byte.
    std::string mLido;
    size_t mPosicao = 0;
    Instante mFimLeitura;
    std::chrono::milliseconds mEscrita{0};
    std::optional<Instante> mFimEscrita;
    bool mEsgotado = false;
};

// The peer's address of a connected socket, in numeric form; empty when it has none.
std::string EnderecoDoPar(int socket);
