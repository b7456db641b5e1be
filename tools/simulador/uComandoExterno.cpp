/*
 * Runs one external program to its end within a time limit, and reports its merged standard output
 * and error together with its exit code; ExigeComandoExterno turns any result other than exit code
 * 0 into an exception that carries that output.
 */
#include "tools/simulador/uComandoExterno.h"

#include <QProcess>
#include <stdexcept>

ResultadoComando ExecutaComandoExterno(const QString& programa, const QStringList& argumentos,
                                       const QByteArray& entrada, int esperaMs) {
    ResultadoComando r;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForStarted(esperaMs)) {
        r.saida = p.errorString();
        return r;
    }
    if (!entrada.isEmpty()) {
        p.write(entrada);
    }
    // Closing the write channel signals end of input, so a program that reads standard input does
    // not wait for more.
    p.closeWriteChannel();
    if (!p.waitForFinished(esperaMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.saida = QStringLiteral("não terminou em %1 ms").arg(esperaMs);
        return r;
    }
    r.saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    // A crash leaves codigo at -1, so ok() is false even when the exit code reads 0.
    if (p.exitStatus() == QProcess::NormalExit) {
        r.codigo = p.exitCode();
    }
    return r;
}

void ExigeComandoExterno(const QString& programa, const QStringList& argumentos,
                         const QByteArray& entrada) {
    const ResultadoComando r = ExecutaComandoExterno(programa, argumentos, entrada);
    if (!r.ok()) {
        throw std::runtime_error(QStringLiteral("%1 %2: %3")
                                     .arg(programa, argumentos.join(QLatin1Char(' ')), r.saida)
                                     .toStdString());
    }
}
