/*
 * Turns termination signals into a call from the Qt event loop: the handler writes the signal
 * number into a global socket pair, whose other end wakes sinalRecebido through a QSocketNotifier,
 * and that runs the end function at most once.
 */
#include "app/uEncerramentoPorSinal.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array kSinais{SIGTERM, SIGINT, SIGHUP};

// The two ends of the pipe: the handler writes to the first, the message loop reads the second.
std::array<int, 2> gPonta{-1, -1};

void aoReceber(int sinal) {
    // The write may change errno, and the interrupted code may be about to read it.
    const int errnoAntes = errno;
    const char byte = static_cast<char>(sinal);
    [[maybe_unused]] const ssize_t escrito = ::write(gPonta[0], &byte, 1);
    errno = errnoAntes;
}

void defineTratamento(void (*tratamento)(int)) {
    struct sigaction acao {};
    acao.sa_handler = tratamento;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (const int sinal : kSinais) {
        sigaction(sinal, &acao, nullptr);
    }
}

} // namespace

EncerramentoPorSinal::EncerramentoPorSinal(std::function<void()> encerra, QObject* parent)
    : QObject(parent)
    , mEncerra(std::move(encerra)) {
    // Non-blocking, so the handler's write can fail but never hang; if the pair cannot be made, no
    // handler is installed and the signals keep their earlier handling.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gPonta.data()) != 0) {
        qWarning("Sem canal para os sinais de encerramento: %s", std::strerror(errno));
        return;
    }
    mNotificador = new QSocketNotifier(gPonta[1], QSocketNotifier::Read, this);
    connect(mNotificador, &QSocketNotifier::activated, this, [this] { sinalRecebido(); });
    defineTratamento(aoReceber);
}

EncerramentoPorSinal::~EncerramentoPorSinal() {
    if (mNotificador == nullptr) {
        return;
    }
    // Default handling comes back before the ends close, so no handler writes to a closed
    // descriptor.
    defineTratamento(SIG_DFL);
    delete mNotificador;
    ::close(gPonta[0]);
    ::close(gPonta[1]);
    gPonta = {-1, -1};
}

void EncerramentoPorSinal::sinalRecebido() {
    char bytes[16];
    // Drains every pending byte so the notifier does not fire again for signals already seen.
    while (::read(gPonta[1], bytes, sizeof bytes) > 0) {
    }
    // Further signals while the program ends (a logout sends more than one) change nothing.
    if (!mEncerrando) {
        mEncerrando = true;
        mEncerra();
    }
}
