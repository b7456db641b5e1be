#include "lib/uPastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& pastaDefinida() {
    static QString pasta;
    return pasta;
}

// An installed copy lives in a folder its users cannot write (/usr/bin): its INI files and
// database then go to the user's data folder (~/.local/share/controle-mesas), made when missing.
QString pastaPadrao() {
    const QString executavel = QCoreApplication::applicationDirPath();
    if (QFileInfo(executavel).isWritable()) {
        return executavel;
    }
    const QString dados = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dados);
    return dados;
}

} // namespace

QString PastaPrograma() {
    if (!pastaDefinida().isEmpty()) {
        return pastaDefinida();
    }
    const QString ambiente = qEnvironmentVariable("CONTROLE_MESAS_PASTA");
    return ambiente.isEmpty() ? pastaPadrao() : ambiente;
}

void DefinePastaPrograma(const QString& pasta) {
    pastaDefinida() = pasta;
}

QString CaminhoPrograma(const QString& relativo) {
    return QDir(PastaPrograma()).filePath(relativo);
}
