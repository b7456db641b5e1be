/*
 * Sends raw bytes straight to a printer, either over a TCP connection or by writing a character
 * device, with each wait bounded by msEspera. Both paths hold non-blocking descriptors in
 * Descritor and share escreveTudo, which writes and polls until every byte is taken, a wait runs
 * out or an error comes. The network path then half-closes and reads until the printer closes its
 * side. EnvioDireto carries an empty reason on success and, on failure, whether some bytes may
 * already have printed.
 */
#include "platform/print/uImpressaoDireta.h"

#include "platform/print/uEnderecoImpressora.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString textoErro(int codigo) {
    return QString::fromLocal8Bit(std::strerror(codigo));
}

// A file descriptor closed when it goes out of scope.
class Descritor {
public:
    // A negative value is never closed, so a failed open or conecta's -1 can be held as is.
    explicit Descritor(int fd = -1)
        : mFd(fd) {}
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    ~Descritor() {
        if (mFd >= 0) {
            ::close(mFd);
        }
    }
    int fd() const { return mFd; }

private:
    int mFd;
};

enum class Espera { Pronto, Esgotada, Erro };

// Waits until the descriptor is ready for `eventos`, at most `ms` milliseconds.
Espera espera(int fd, short eventos, int ms) {
    pollfd p{fd, eventos, 0};
    int r = 0;
    // A signal interrupting poll makes it be called again.
    do {
        r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        return Espera::Erro;
    }
    // An error or hang-up reported in revents still counts as Pronto; the next write or recv then
    // reports it.
    return r == 0 ? Espera::Esgotada : Espera::Pronto;
}

// Rounds up to whole seconds: 1500 ms gives "2", 1 ms gives "1" and 0 gives "0".
QString segundos(int ms) {
    return QString::number((ms + 999) / 1000);
}

// Writes every byte to a non-blocking descriptor, waiting at most msEspera for each step of
// progress. Answers how many were taken and, when not all, why.
qsizetype escreveTudo(int fd, const QByteArray& bytes, int msEspera, bool socket, int& erro) {
    qsizetype escritos = 0;
    erro = 0;
    while (escritos < bytes.size()) {
        const char* inicio = bytes.constData() + escritos;
        const std::size_t falta = std::size_t(bytes.size() - escritos);
        // MSG_NOSIGNAL makes a closed peer give EPIPE instead of raising SIGPIPE; a device is
        // written with write.
        const ssize_t n =
            socket ? ::send(fd, inicio, falta, MSG_NOSIGNAL) : ::write(fd, inicio, falta);
        if (n > 0) {
            escritos += n;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Any error other than EINTR or would-block ends the write with that errno. A zero return
        // falls through to the wait, like would-block.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            erro = errno;
            return escritos;
        }
        // msEspera bounds each wait for room, not the whole send: a printer that takes a few bytes
        // now and then keeps the send going.
        const Espera e = espera(fd, POLLOUT, msEspera);
        if (e != Espera::Pronto) {
            erro = e == Espera::Esgotada ? ETIMEDOUT : errno;
            return escritos;
        }
    }
    return escritos;
}

// A non-blocking socket connected to one of the host's addresses, or -1 with the reason.
int conecta(const QString& host, quint16 porta, int msEspera, QString& motivo) {
    // AF_UNSPEC lets getaddrinfo answer both IPv4 and IPv6 addresses, which are tried in the order
    // given until one connects.
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* enderecos = nullptr;
    const QByteArray servico = QByteArray::number(porta);
    if (const int r =
            ::getaddrinfo(host.toUtf8().constData(), servico.constData(), &dica, &enderecos);
        r != 0) {
        motivo = QStringLiteral("Impressora não encontrada: %1 (%2)")
                     .arg(host, QString::fromLocal8Bit(::gai_strerror(r)));
        return -1;
    }
    int erro = 0;
    int conectado = -1;
    for (const addrinfo* a = enderecos; a != nullptr && conectado < 0; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            erro = errno;
            continue;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            conectado = fd;
            break;
        }
        erro = errno;
        // For a connect in progress, writability means it ended; SO_ERROR then tells whether it
        // succeeded (0) or why it failed.
        if (erro == EINPROGRESS) {
            const Espera e = espera(fd, POLLOUT, msEspera);
            socklen_t tamanho = sizeof erro;
            if (e == Espera::Esgotada) {
                erro = ETIMEDOUT;
            } else if (e == Espera::Erro ||
                       ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) < 0) {
                erro = errno;
            }
            // Any other errno from connect, such as ECONNREFUSED, only closes this socket and
            // moves on to the next address, so erro ends up holding the last address's reason.
            if (erro == 0) {
                conectado = fd;
                break;
            }
        }
        ::close(fd);
    }
    ::freeaddrinfo(enderecos);
    if (conectado < 0) {
        motivo = erro == ETIMEDOUT ? QStringLiteral("A impressora %1:%2 não respondeu em %3 s")
                                         .arg(host)
                                         .arg(porta)
                                         .arg(segundos(msEspera))
                                   : QStringLiteral("Sem conexão com a impressora %1:%2: %3")
                                         .arg(host)
                                         .arg(porta)
                                         .arg(textoErro(erro));
    }
    return conectado;
}

// Reads (and drops what the printer says back) until the printer closes its side.
int esperaFechamento(int fd, int msEspera) {
    char lixo[512];
    for (;;) {
        // Bytes the printer sends back are read into lixo and dropped. Only n == 0, an orderly
        // close, ends the wait with 0; a reset comes back as its errno.
        const ssize_t n = ::recv(fd, lixo, sizeof lixo, 0);
        if (n == 0) {
            return 0;
        }
        if (n > 0 || errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return errno;
        }
        const Espera e = espera(fd, POLLIN, msEspera);
        if (e != Espera::Pronto) {
            return e == Espera::Esgotada ? ETIMEDOUT : errno;
        }
    }
}

} // namespace

EnvioDireto EnviaPelaRede(const QString& host, quint16 porta, const QByteArray& bytes,
                          int msEspera) {
    EnvioDireto envio;
    const Descritor conexao(conecta(host, porta, msEspera, envio.motivo));
    if (conexao.fd() < 0) {
        return envio;
    }
    const QString impressora = QStringLiteral("%1:%2").arg(host).arg(porta);
    int erro = 0;
    const qsizetype escritos = escreveTudo(conexao.fd(), bytes, msEspera, true, erro);
    if (escritos < bytes.size()) {
        // Bytes taken by the kernel may have reached the printer, so only a send that took none is
        // known not to have printed.
        envio.talvezImpresso = escritos > 0;
        envio.motivo = erro == ETIMEDOUT
                           ? QStringLiteral("A impressora %1 parou de receber o pedido por %2 s")
                                 .arg(impressora, segundos(msEspera))
                           : QStringLiteral("A impressora %1 interrompeu o envio: %2")
                                 .arg(impressora, textoErro(erro));
        return envio;
    }
    // Every byte is with the kernel: the printer has read them all only once it closes its side
    // after ours, without a reset.
    erro =
        ::shutdown(conexao.fd(), SHUT_WR) == 0 ? esperaFechamento(conexao.fd(), msEspera) : errno;
    if (erro != 0) {
        // Every byte was written, so this failure may still have printed them all.
        envio.talvezImpresso = true;
        envio.motivo =
            erro == ETIMEDOUT
                ? QStringLiteral("A impressora %1 não confirmou o recebimento do pedido em %2 s")
                      .arg(impressora, segundos(msEspera))
                : QStringLiteral("A impressora %1 interrompeu o envio: %2")
                      .arg(impressora, textoErro(erro));
    }
    return envio;
}

bool ExisteDispositivo(const QString& caminho) {
    struct stat s {};
    // The path's rules are checked first, so stat only looks at paths under /dev/. A link to a
    // character device passes, since stat follows it.
    return MotivoCaminhoDispositivo(caminho).isEmpty() &&
           ::stat(QFile::encodeName(caminho).constData(), &s) == 0 && S_ISCHR(s.st_mode);
}

EnvioDireto EscreveDispositivo(const QString& caminho, const QByteArray& bytes, int msEspera) {
    EnvioDireto envio;
    if (envio.motivo = MotivoCaminhoDispositivo(caminho); !envio.motivo.isEmpty()) {
        return envio;
    }
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat s {};
    // A path that does not exist passes here, so that open can report ENOENT below as "not found".
    if (::stat(nome.constData(), &s) == 0 && !S_ISCHR(s.st_mode)) {
        envio.motivo = MotivoNaoDispositivo(caminho);
        return envio;
    }
    // Opened without creating anything, and checked again on the open descriptor, which a link
    // changed meanwhile cannot swap.
    const Descritor dispositivo(
        ::open(nome.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (dispositivo.fd() < 0) {
        const int erro = errno;
        envio.motivo =
            erro == ENOENT
                ? QStringLiteral("Impressora não encontrada: %1 (%2)").arg(caminho, textoErro(erro))
                : QStringLiteral("Sem acesso à impressora %1: %2").arg(caminho, textoErro(erro));
        return envio;
    }
    if (::fstat(dispositivo.fd(), &s) != 0 || !S_ISCHR(s.st_mode)) {
        envio.motivo = MotivoNaoDispositivo(caminho);
        return envio;
    }
    int erro = 0;
    // Because the device is non-blocking, a printer that stops taking data makes escreveTudo give
    // up after msEspera instead of hanging.
    const qsizetype escritos = escreveTudo(dispositivo.fd(), bytes, msEspera, false, erro);
    if (escritos < bytes.size()) {
        envio.talvezImpresso = escritos > 0;
        envio.motivo = erro == ETIMEDOUT
                           ? QStringLiteral("A impressora %1 parou de receber o pedido por %2 s")
                                 .arg(caminho, segundos(msEspera))
                           : QStringLiteral("A impressora %1 recusou o pedido: %2")
                                 .arg(caminho, textoErro(erro));
    }
    // Unlike the network path, a device counts as done once write has taken every byte; no reply
    // is awaited.
    return envio;
}
