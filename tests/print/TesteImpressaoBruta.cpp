// The raw printing layer without a spooler: how a printer's name is read, and the bytes sent
// unchanged to a printer's network port and to a device file, or not, and why.
#include "platform/print/uEnderecoImpressora.h"
#include "platform/print/uImpressaoBruta.h"
#include "platform/print/uImpressaoDireta.h"
#include "tests/apoio/uDispositivoTeste.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Tipo = EnderecoImpressora::Tipo;

// Every byte value, many times over: more than one network write.
QByteArray todosOsBytes() {
    QByteArray b;
    for (int vez = 0; vez < 64; ++vez) {
        for (int v = 0; v < 256; ++v) {
            b.append(char(v));
        }
    }
    return b;
}

TEST(EnderecoImpressora, NomesLidos) {
    const struct {
        QString nome;
        Tipo tipo;
        QString destino;
        quint16 porta;
    } casos[]{
        {"EPSON_TM_T20", Tipo::Cups, "EPSON_TM_T20", 0},
        {" BALCAO ", Tipo::Cups, "BALCAO", 0},
        {" ", Tipo::Cups, "", 0},
        {"192.168.0.50:9100", Tipo::Rede, "192.168.0.50", 9100},
        {"impressora-cozinha:9101", Tipo::Rede, "impressora-cozinha", 9101},
        {"socket://10.0.0.7", Tipo::Rede, "10.0.0.7", 9100},
        {"SOCKET://10.0.0.7:9102/", Tipo::Rede, "10.0.0.7", 9102},
        {"10.0.0.7:99999", Tipo::Cups, "10.0.0.7:99999", 0},
        {"10.0.0.7:0", Tipo::Cups, "10.0.0.7:0", 0},
        {"FILA:TERMICA", Tipo::Cups, "FILA:TERMICA", 0},
        {"/dev/usb/lp0", Tipo::Dispositivo, "/dev/usb/lp0", 0},
    };
    for (const auto& c : casos) {
        const EnderecoImpressora e = InterpretaImpressora(c.nome);
        EXPECT_EQ(int(e.tipo), int(c.tipo)) << c.nome.toStdString();
        EXPECT_EQ(e.destino, c.destino) << c.nome.toStdString();
        EXPECT_EQ(e.porta, c.porta) << c.nome.toStdString();
    }
}

// A printer's network port on 127.0.0.1 that behaves as told: it reads until the sender closes
// and then closes too, as a printer does; or resets the connection after some bytes, as a
// printer switched off mid-ticket; or accepts and never reads, as a jammed one.
class PortaTeste {
public:
    enum class Modo { LeTudo, ReiniciaApos, NaoLe };
    explicit PortaTeste(Modo modo, qsizetype apos = 0)
        : mModo(modo)
        , mApos(apos) {
        mEscuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof a;
        if (::bind(mEscuta, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(mEscuta, 1) != 0 ||
            ::getsockname(mEscuta, reinterpret_cast<sockaddr*>(&a), &tamanho) != 0 ||
            ::pipe2(mFim, O_CLOEXEC) != 0) {
            return;
        }
        mPorta = ntohs(a.sin_port);
        mLinha = std::thread([this] { atende(); });
    }
    PortaTeste(const PortaTeste&) = delete;
    PortaTeste& operator=(const PortaTeste&) = delete;
    ~PortaTeste() {
        termina();
        for (const int fd : {mEscuta, mFim[0], mFim[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    quint16 porta() const { return mPorta; }
    // What the printer read, once it is done.
    QByteArray recebidos() {
        termina();
        return mRecebidos;
    }

private:
    // Waits for the descriptor or for the end of the test; false at the end.
    bool espera(int fd) const {
        pollfd p[2]{{fd, POLLIN, 0}, {mFim[0], POLLIN, 0}};
        return ::poll(p, 2, -1) > 0 && p[1].revents == 0;
    }
    void atende() {
        if (!espera(mEscuta)) {
            return;
        }
        const int conexao = ::accept4(mEscuta, nullptr, nullptr, SOCK_CLOEXEC);
        if (mModo == Modo::NaoLe) {
            espera(mFim[0]);
            ::close(conexao);
            return;
        }
        char bloco[4096];
        for (;;) {
            const qsizetype limite =
                mModo == Modo::ReiniciaApos
                    ? std::min<qsizetype>(sizeof bloco, mApos - mRecebidos.size())
                    : qsizetype(sizeof bloco);
            if (limite == 0 || !espera(conexao)) {
                break;
            }
            const ssize_t n = ::recv(conexao, bloco, std::size_t(limite), 0);
            if (n <= 0) {
                break;
            }
            mRecebidos.append(bloco, n);
        }
        if (mModo == Modo::ReiniciaApos) {
            const linger reinicia{1, 0};
            ::setsockopt(conexao, SOL_SOCKET, SO_LINGER, &reinicia, sizeof reinicia);
        }
        ::close(conexao);
    }
    void termina() {
        if (mLinha.joinable()) {
            if (mModo == Modo::NaoLe) {
                // Wakes the printer that reads nothing so that it closes.
                EXPECT_EQ(::write(mFim[1], "x", 1), 1);
            }
            mLinha.join();
        }
    }

    Modo mModo;
    qsizetype mApos;
    int mEscuta = -1;
    int mFim[2]{-1, -1};
    quint16 mPorta = 0;
    QByteArray mRecebidos;
    std::thread mLinha;
};

TEST(ImpressaoDireta, PortaDeRedeRecebeOsBytesSemMudanca) {
    for (const char* forma : {"127.0.0.1:%1", "socket://127.0.0.1:%1"}) {
        PortaTeste impressora(PortaTeste::Modo::LeTudo);
        ASSERT_NE(impressora.porta(), 0);
        const QString nome = QString::fromLatin1(forma).arg(impressora.porta());
        EXPECT_TRUE(ExisteImpressora(nome));
        const QByteArray bytes = todosOsBytes();
        bool talvezImpresso = true;
        EXPECT_EQ(ImprimeBruto(nome, bytes, "conta", nullptr, &talvezImpresso), QString()) << forma;
        EXPECT_FALSE(talvezImpresso);
        EXPECT_EQ(impressora.recebidos(), bytes) << forma;
    }
}

// A send is done only when the printer read every byte and closed cleanly. A connection reset
// mid-ticket, or a printer that takes nothing, fails the send, which may have printed a part.
TEST(ImpressaoDireta, PortaQueCortaOuNaoLeFalhaTalvezImpressa) {
    const QByteArray ticket = todosOsBytes().left(300);
    const struct {
        const char* nome;
        PortaTeste::Modo modo;
        qsizetype apos;
        QByteArray bytes;
        QString inicio;
    } casos[]{
        {"reset after 60 bytes", PortaTeste::Modo::ReiniciaApos, 60, ticket,
         "A impressora 127.0.0.1:%1 interrompeu o envio: "},
        {"reset after the first block of many", PortaTeste::Modo::ReiniciaApos, 4096,
         todosOsBytes().repeated(64), "A impressora 127.0.0.1:%1 interrompeu o envio: "},
        {"accepts and never reads a ticket", PortaTeste::Modo::NaoLe, 0, ticket,
         "A impressora 127.0.0.1:%1 não confirmou o recebimento do pedido em 1 s"},
        {"accepts and never reads more than the buffers hold", PortaTeste::Modo::NaoLe, 0,
         todosOsBytes().repeated(512),
         "A impressora 127.0.0.1:%1 parou de receber o pedido por 1 s"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PortaTeste impressora(c.modo, c.apos);
        ASSERT_NE(impressora.porta(), 0);
        const EnvioDireto envio =
            EnviaPelaRede(QStringLiteral("127.0.0.1"), impressora.porta(), c.bytes, 300);
        EXPECT_TRUE(envio.motivo.startsWith(c.inicio.arg(impressora.porta())))
            << envio.motivo.toStdString();
        EXPECT_TRUE(envio.talvezImpresso);
        if (c.modo == PortaTeste::Modo::ReiniciaApos) {
            EXPECT_EQ(impressora.recebidos(), c.bytes.left(c.apos));
        }
    }

    // Through the printer's name, as the agent sends, the same answer.
    PortaTeste impressora(PortaTeste::Modo::ReiniciaApos, 60);
    bool talvezImpresso = false;
    const QString motivo = ImprimeBruto(QStringLiteral("127.0.0.1:%1").arg(impressora.porta()),
                                        ticket, "Pedido 1", nullptr, &talvezImpresso);
    EXPECT_FALSE(motivo.isEmpty());
    EXPECT_TRUE(talvezImpresso);
}

TEST(ImpressaoDireta, DispositivoRecebeOsBytesEmSequencia) {
    DispositivoTeste impressora;
    ASSERT_FALSE(impressora.caminho().isEmpty());
    EXPECT_TRUE(ExisteImpressora(impressora.caminho()));
    const QByteArray bytes = todosOsBytes();
    bool talvezImpresso = true;
    EXPECT_EQ(ImprimeBruto(impressora.caminho(), bytes, "conta", nullptr, &talvezImpresso),
              QString());
    EXPECT_FALSE(talvezImpresso);
    EXPECT_EQ(ImprimeBruto(impressora.caminho(),
                           "\x1b"
                           "E",
                           "conta"),
              QString());
    EXPECT_EQ(impressora.le(bytes.size() + 2), bytes + "\x1b"
                                                       "E");
}

// A device that stops taking bytes (a USB printer out of paper) fails the send instead of holding
// the sender for ever; part of the ticket may have come out.
TEST(ImpressaoDireta, DispositivoQueParaDeReceberFalhaTalvezImpresso) {
    DispositivoTeste impressora(DispositivoTeste::Modo::NaoLe);
    ASSERT_FALSE(impressora.caminho().isEmpty());
    const EnvioDireto envio =
        EscreveDispositivo(impressora.caminho(), todosOsBytes().repeated(256), 300);
    EXPECT_EQ(envio.motivo, QStringLiteral("A impressora %1 parou de receber o pedido por 1 s")
                                .arg(impressora.caminho()));
    EXPECT_TRUE(envio.talvezImpresso);
}

// A device printer is an existing character device under /dev/: a sector set to a plain file, a
// path outside /dev/ or one that does not exist writes nothing and creates nothing.
TEST(ImpressaoDireta, DispositivoSoEmDevESoDeCaracteres) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("config.ini");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[BANCO]\n");
    }
    const QString naoDispositivo = QStringLiteral("A impressora %1 não é um dispositivo: uma "
                                                  "impressora ligada à máquina fica em /dev/, "
                                                  "como /dev/usb/lp0.");
    QTemporaryFile emDev(QStringLiteral("/dev/shm/impressora-XXXXXX"));
    const bool temShm = emDev.open();
    struct Caso {
        const char* nome;
        QString caminho;
        QString motivo; // how the reason begins
    };
    QList<Caso> casos{
        {"a plain file", arquivo, naoDispositivo.arg(arquivo)},
        {"a file to be created", pasta.filePath("lp0"), naoDispositivo.arg(pasta.filePath("lp0"))},
        {"climbing out of /dev/", "/dev/../" + arquivo.mid(1),
         naoDispositivo.arg("/dev/../" + arquivo.mid(1))},
        {"/dev/ itself", "/dev/", naoDispositivo.arg("/dev/")},
        {"a folder under /dev/", "/dev/pts", naoDispositivo.arg("/dev/pts")},
        {"a device that does not exist", "/dev/nao-existe-lp9",
         "Impressora não encontrada: /dev/nao-existe-lp9 ("},
    };
    if (temShm) {
        casos.append(
            {"a plain file under /dev/", emDev.fileName(), naoDispositivo.arg(emDev.fileName())});
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(ExisteImpressora(c.caminho));
        bool talvezImpresso = true;
        const QString motivo =
            ImprimeBruto(c.caminho, "PEDIDO", "Pedido 1", nullptr, &talvezImpresso);
        EXPECT_TRUE(motivo.startsWith(c.motivo)) << motivo.toStdString();
        EXPECT_FALSE(talvezImpresso);
    }
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), "[BANCO]\n");
    EXPECT_FALSE(QFile::exists(pasta.filePath("lp0")));
    EXPECT_FALSE(QFile::exists("/dev/nao-existe-lp9"));
    if (temShm) {
        EXPECT_EQ(emDev.size(), 0);
    }
}

TEST(ImpressaoDireta, FalhasDizemOMotivo) {
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const quint16 porta = fechado.serverPort();
    fechado.close();
    QTemporaryDir pasta;
    const QStringList nomes{QStringLiteral("127.0.0.1:%1").arg(porta),
                            pasta.filePath("sem/pasta/lp0"), pasta.path()};
    for (const QString& nome : nomes) {
        EXPECT_FALSE(ImprimeBruto(nome, "x", "conta").isEmpty()) << nome.toStdString();
    }
}

TEST(ImpressaoDireta, NomeEmBrancoNaoEImpressora) {
    for (const QString& nome : {QString(), QStringLiteral(" "), QStringLiteral("  ")}) {
        EXPECT_FALSE(ExisteImpressora(nome)) << nome.toStdString();
    }
}

} // namespace
