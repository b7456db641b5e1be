// The raw printing layer without a spooler: how a printer's name is read, and the bytes sent
// unchanged to a printer's network port and to a device file.
#include "platform/print/uEnderecoImpressora.h"
#include "platform/print/uImpressaoBruta.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST(ImpressaoDireta, PortaDeRedeRecebeOsBytesSemMudanca) {
    for (const char* forma : {"127.0.0.1:%1", "socket://127.0.0.1:%1"}) {
        QTcpServer servidor;
        ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
        const QString nome = QString::fromLatin1(forma).arg(servidor.serverPort());
        EXPECT_TRUE(ExisteImpressora(nome));
        const QByteArray bytes = todosOsBytes();
        EXPECT_EQ(ImprimeBruto(nome, bytes, "conta"), QString()) << forma;

        ASSERT_TRUE(servidor.waitForNewConnection(5000));
        QTcpSocket* conexao = servidor.nextPendingConnection();
        QByteArray recebidos;
        while (conexao->state() == QAbstractSocket::ConnectedState || conexao->bytesAvailable()) {
            if (!conexao->bytesAvailable() && !conexao->waitForReadyRead(5000)) {
                break;
            }
            recebidos += conexao->readAll();
        }
        EXPECT_EQ(recebidos, bytes) << forma;
    }
}

TEST(ImpressaoDireta, ArquivoDeDispositivoRecebeOsBytesEmSequencia) {
    QTemporaryDir pasta;
    const QString dispositivo = pasta.filePath("lp0");
    EXPECT_FALSE(ExisteImpressora(dispositivo));
    ASSERT_TRUE(QFile(dispositivo).open(QIODevice::WriteOnly));
    EXPECT_TRUE(ExisteImpressora(dispositivo));
    const QByteArray bytes = todosOsBytes();
    EXPECT_EQ(ImprimeBruto(dispositivo, bytes, "conta"), QString());
    EXPECT_EQ(ImprimeBruto(dispositivo,
                           "\x1b"
                           "E",
                           "conta"),
              QString());
    QFile lido(dispositivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), bytes + "\x1b"
                                      "E");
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
