#include "platform/print/uImpressaoDireta.h"

#include <QFile>
#include <QTcpSocket>

namespace {

constexpr int kEsperaMs = 5000;

} // namespace

QString EnviaPelaRede(const QString& host, quint16 porta, const QByteArray& bytes) {
    QTcpSocket conexao;
    conexao.connectToHost(host, porta);
    if (!conexao.waitForConnected(kEsperaMs)) {
        return conexao.errorString();
    }
    qint64 escritos = 0;
    while (escritos < bytes.size()) {
        const qint64 n = conexao.write(bytes.constData() + escritos, bytes.size() - escritos);
        if (n < 0) {
            return conexao.errorString();
        }
        escritos += n;
    }
    while (conexao.bytesToWrite() > 0) {
        if (!conexao.waitForBytesWritten(kEsperaMs)) {
            return conexao.errorString();
        }
    }
    conexao.disconnectFromHost();
    if (conexao.state() != QAbstractSocket::UnconnectedState) {
        conexao.waitForDisconnected(kEsperaMs);
    }
    return {};
}

QString EscreveDispositivo(const QString& caminho, const QByteArray& bytes) {
    QFile dispositivo(caminho);
    if (!dispositivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        return dispositivo.errorString();
    }
    if (dispositivo.write(bytes) != bytes.size()) {
        return dispositivo.errorString();
    }
    return {};
}
