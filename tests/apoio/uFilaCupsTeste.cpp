/*
 * Runs a private CUPS scheduler through the CM_CUPSD_TESTE script. The script starts it, adds
 * queues, restarts it and stops it, and each queue's bytes land in a file under the temporary
 * folder. The constructor points CUPS_SERVER at it and the destructor gives the old value back.
 * The capturado overloads poll the capture file until enough bytes arrived or the time ran out.
 */
#include "tests/apoio/uFilaCupsTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

namespace {

// Runs the scheduler's script; answers its error output when it fails.
QString executaScript(const QStringList& argumentos) {
    QProcess p;
    p.start(QStringLiteral(CM_CUPSD_TESTE), argumentos);
    // Each call waits up to 30 s. A timeout, crash or non-zero exit is reported with the script's
    // error and standard output, not thrown.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        return QStringLiteral("cupsd-captura.sh failed (%1): %2")
            .arg(p.exitCode())
            .arg(QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput()));
    }
    return {};
}

} // namespace

FilaCupsTeste::FilaCupsTeste(const QString& fila)
    : mServidorAntes(qgetenv("CUPS_SERVER")) {
    // Listening on port 0 makes the system pick a free port. It is closed at once so the scheduler
    // can bind it, and another process could take it in between.
    QTcpServer livre;
    livre.listen(QHostAddress::LocalHost);
    const QString porta = QString::number(livre.serverPort());
    // Kept so that adicionaFila can hand the same port to the script.
    mPorta = porta;
    livre.close();
    mServidor = QStringLiteral("127.0.0.1:") + porta;
    // A failure is only recorded in mErro; the object is still built and the test checks erro().
    mErro = executaScript({QStringLiteral("inicia"), mPasta.path(), porta, fila, captura()});
    qputenv("CUPS_SERVER", mServidor.toUtf8());
}

FilaCupsTeste::~FilaCupsTeste() {
    executaScript({QStringLiteral("para"), mPasta.path()});
    // A null value means CUPS_SERVER was unset before, as opposed to set empty, so it is removed
    // instead of set to "".
    if (mServidorAntes.isNull()) {
        qunsetenv("CUPS_SERVER");
    } else {
        qputenv("CUPS_SERVER", mServidorAntes);
    }
}

QString FilaCupsTeste::reinicia() {
    return executaScript({QStringLiteral("reinicia"), mPasta.path()});
}

QString FilaCupsTeste::captura() const {
    return mPasta.filePath(QStringLiteral("saida/conta.prn"));
}

QString FilaCupsTeste::adicionaFila(const QString& fila, const QString& pausa) {
    // The argument order matches the script's "fila" command: folder, port, queue name, capture
    // file, then the optional pause.
    QStringList argumentos{QStringLiteral("fila"), mPasta.path(), mPorta, fila, captura(fila)};
    if (!pausa.isEmpty()) {
        argumentos << pausa;
    }
    return executaScript(argumentos);
}

QString FilaCupsTeste::captura(const QString& fila) const {
    return mPasta.filePath(QStringLiteral("saida/%1.prn").arg(fila));
}

QByteArray FilaCupsTeste::capturado(qsizetype tamanho, int esperaMs) const {
    return capturado(QString(), tamanho, esperaMs);
}

QByteArray FilaCupsTeste::capturado(const QString& fila, qsizetype tamanho, int esperaMs) const {
    const QString arquivo = fila.isEmpty() ? captura() : captura(fila);
    QElapsedTimer relogio;
    relogio.start();
    QByteArray lido;
    // The loop body runs at least once, so even esperaMs 0 reads the file. Each pass rereads it
    // whole, and whatever was read is returned even when shorter than tamanho.
    do {
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly)) {
            lido = f.readAll();
        }
        if (lido.size() >= tamanho) {
            break;
        }
        // qWait keeps the event loop running between reads.
        QTest::qWait(50);
    } while (relogio.elapsed() < esperaMs);
    return lido;
}
