#include "lib/uPastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString& pastaDefinida() {
    static QString pasta;
    return pasta;
}

// An installed copy's INI files and database are the machine's, in the shared data folder, also
// for root, who could write beside the executable.
QString pastaPadrao() {
    return CopiaInstalada() ? PastaMaquina() : QCoreApplication::applicationDirPath();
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

bool CopiaInstalada() {
    return QFileInfo(PastaDadosInstalados()).isDir();
}

QString PastaDadosInstalados() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/controle-mesas"));
}

QString PastaMaquina() {
    return QStringLiteral(CM_PASTA_MAQUINA);
}

bool NaPastaMaquina(const QString& caminho) {
    const QString maquina = QDir::cleanPath(PastaMaquina());
    const QString alvo = QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
    return alvo == maquina || alvo.startsWith(maquina + QLatin1Char('/'));
}

void PreparaPastaCompartilhada(const QString& banco) {
    if (!NaPastaMaquina(PastaPrograma()) && (banco.isEmpty() || !NaPastaMaquina(banco))) {
        return;
    }
    // The folders are setgid: what is made in them takes the group; the group must also be able
    // to write it (config.ini, Unid.txt, the database's folder).
    umask(S_IRWXO);
    // The engine run by root hands its lock files to the Firebird server's user, which the group
    // cannot open: root keeps the engine's own lock folder. The database file itself is locked by
    // the engine whichever folder holds the lock files, so no two programs open it at once.
    if (geteuid() != 0 && !qEnvironmentVariableIsSet("FIREBIRD_LOCK")) {
        qputenv("FIREBIRD_LOCK",
                QDir(PastaMaquina()).filePath(QStringLiteral("trava")).toLocal8Bit());
    }
}
