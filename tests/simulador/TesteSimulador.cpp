// Several workstations work the same tables at once through a private server, each a process of
// the simulator, and every invariant must hold at the end. CM_SIMULADOR_ESTACOES and
// CM_SIMULADOR_SEGUNDOS make a longer run by hand (docs/reliability.md).
#include "tests/apoio/uServidorFirebird.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iostream>

namespace {

int doAmbiente(const char* nome, int padrao) {
    bool ok = false;
    const int valor = qEnvironmentVariableIntValue(nome, &ok);
    return ok && valor > 0 ? valor : padrao;
}

// "abrir 12, cancelar 3" of the summary's count of operations that wrote.
QMap<QString, int> gravadasPorTipo(const QString& resumo) {
    QMap<QString, int> porTipo;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("gravadas \\d+ \\(([^)]*)\\)")).match(resumo);
    for (const QString& parte : m.captured(1).split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        porTipo.insert(parte.section(' ', 0, 0), parte.section(' ', 1, 1).toInt());
    }
    return porTipo;
}

TEST(Simulador, EstacoesAoMesmoTempoMantemAsInvariantes) {
    const int estacoes = doAmbiente("CM_SIMULADOR_ESTACOES", 4);
    const int segundos = doAmbiente("CM_SIMULADOR_SEGUNDOS", 60);
    ServidorFirebird servidor;
    QProcess simulador;
    simulador.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulador.start(QStringLiteral(CM_SIMULADOR),
                    {"--banco", servidor.caminhoBanco(), "--estacoes", QString::number(estacoes),
                     "--segundos", QString::number(segundos)});
    ASSERT_TRUE(simulador.waitForFinished((segundos + 240) * 1000));
    const QString saida = QString::fromUtf8(simulador.readAllStandardOutput());
    std::cout << saida.toStdString();

    EXPECT_EQ(simulador.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulador.exitCode(), 0);
    const QString resumo = saida.section(QStringLiteral("RESUMO: "), 1);
    EXPECT_TRUE(resumo.contains(QStringLiteral("invariantes mantidos 8 de 8")))
        << resumo.toStdString();
    // A run that wrote nothing would hold every invariant.
    const QMap<QString, int> gravadas = gravadasPorTipo(resumo);
    for (const char* tipo : {"abrir", "vender", "transferir", "cancelar", "fechar"}) {
        EXPECT_GT(gravadas.value(QString::fromLatin1(tipo)), 0) << tipo;
    }
}

} // namespace
