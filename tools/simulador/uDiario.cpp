/*
 * Appends each JSON object as one compact line to the file opened at construction, and syncs it to
 * disk before returning. Failing to open the file, write the whole line or sync it throws
 * std::runtime_error with the file name and Qt's error text.
 */
#include "tools/simulador/uDiario.h"

#include <QDateTime>
#include <QJsonDocument>
#include <stdexcept>
#include <unistd.h>

Diario::Diario(const QString& arquivo)
    : mArquivo(arquivo) {
    // Unbuffered sends each write straight to the descriptor, so the fsync on the handle covers
    // the whole line.
    if (!mArquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        throw std::runtime_error(
            QStringLiteral("registro %1: %2").arg(arquivo, mArquivo.errorString()).toStdString());
    }
}

void Diario::registra(const QJsonObject& linha) {
    // One write of the whole line: a line is either all on the file or not there.
    const QByteArray bytes = QJsonDocument(linha).toJson(QJsonDocument::Compact) + '\n';
    if (mArquivo.write(bytes) != bytes.size() || ::fsync(mArquivo.handle()) != 0) {
        throw std::runtime_error(QStringLiteral("registro %1: %2")
                                     .arg(mArquivo.fileName(), mArquivo.errorString())
                                     .toStdString());
    }
}

qint64 Diario::agora() {
    return QDateTime::currentMSecsSinceEpoch();
}
