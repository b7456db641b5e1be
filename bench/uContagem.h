#pragma once

// What a benchmark's timed work asks of the database, reported per iteration: the calls the layer
// makes (prepares, executions, fetches, transaction starts and ends) and, through a server, the
// messages this process sent it, each one a network round trip the client waits on.
#include "platform/fb/FbContador.h"
#include "tests/apoio/uServidorFirebird.h"

#include <QCoreApplication>
#include <QDir>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <linux/tcp.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

// TCP segments carrying data that this process sent to that port of 127.0.0.1 on every socket
// still open: the client library sends each request (with the deferred ones before it) in one.
inline quint64 SegmentosEnviados(quint16 porta) {
    quint64 total = 0;
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files);
    for (const QString& nome : fds) {
        const int fd = nome.toInt();
        struct stat st {};
        sockaddr_in par{};
        socklen_t tamanho = sizeof par;
        if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode) ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&par), &tamanho) != 0 ||
            par.sin_family != AF_INET || ntohs(par.sin_port) != porta) {
            continue;
        }
        tcp_info info{};
        socklen_t tamanhoInfo = sizeof info;
        if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &tamanhoInfo) == 0) {
            total += info.tcpi_data_segs_out;
        }
    }
    return total;
}

// The process's private server, started at its first use and kept for the run.
inline ServidorFirebird& ServidorBench() {
    static int argc = 1;
    static char nome[] = "bench";
    static char* argv[] = {nome, nullptr};
    static const std::unique_ptr<QCoreApplication> app =
        QCoreApplication::instance() != nullptr ? nullptr
                                                : std::make_unique<QCoreApplication>(argc, argv);
    static ServidorFirebird servidor;
    return servidor;
}

class Contagem {
public:
    // porta: the server's, whose messages are counted; 0 on the embedded engine.
    explicit Contagem(quint16 porta = 0)
        : mPorta(porta) {}

    void comeca() {
        mInicio = fb::ContadorIdas().leitura();
        mSegmentosInicio = mPorta != 0 ? SegmentosEnviados(mPorta) : 0;
    }
    void termina() {
        const fb::Idas agora = fb::ContadorIdas().leitura();
        soma({agora.preparos - mInicio.preparos, agora.execucoes - mInicio.execucoes,
              agora.buscas - mInicio.buscas, agora.inicios - mInicio.inicios,
              agora.fins - mInicio.fins});
        if (mPorta != 0) {
            mVoltas += SegmentosEnviados(mPorta) - mSegmentosInicio;
        }
    }
    // For the bare variants, which count their own calls.
    void soma(const fb::Idas& idas) {
        mSoma.preparos += idas.preparos;
        mSoma.execucoes += idas.execucoes;
        mSoma.buscas += idas.buscas;
        mSoma.inicios += idas.inicios;
        mSoma.fins += idas.fins;
    }
    void publica(benchmark::State& state) const {
        const auto media = [](quint64 n) {
            return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
        };
        state.counters["preparos"] = media(mSoma.preparos);
        state.counters["execucoes"] = media(mSoma.execucoes);
        state.counters["buscas"] = media(mSoma.buscas);
        state.counters["transacoes"] = media(mSoma.inicios);
        state.counters["commits"] = media(mSoma.fins);
        if (mPorta != 0) {
            state.counters["idas_e_voltas"] = media(mVoltas);
        }
    }

private:
    quint16 mPorta;
    fb::Idas mInicio;
    fb::Idas mSoma;
    quint64 mSegmentosInicio = 0;
    quint64 mVoltas = 0;
};
