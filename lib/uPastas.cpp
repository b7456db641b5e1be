#include "lib/uPastas.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString& pastaDefinida() {
    static QString pasta;
    return pasta;
}

} // namespace

QString PastaPrograma() {
    if (!pastaDefinida().isEmpty()) {
        return pastaDefinida();
    }
    const QString ambiente = qEnvironmentVariable("CONTROLE_MESAS_PASTA");
    return ambiente.isEmpty() ? QCoreApplication::applicationDirPath() : ambiente;
}

void DefinePastaPrograma(const QString& pasta) {
    pastaDefinida() = pasta;
}

QString CaminhoPrograma(const QString& relativo) {
    return QDir(PastaPrograma()).filePath(relativo);
}
