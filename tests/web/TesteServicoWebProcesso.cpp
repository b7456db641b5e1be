// The order pad's service as a separate process, beside a program that holds the embedded
// database: it cannot attach, and it says so and ends at once.
#include "tests/apoio/uBancoTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ServicoWebProcesso, BancoLocalAbertoPeloProgramaFalhaLogoDizendoPorque) {
    // This process holds the file, as the program does on a single machine.
    BancoTeste banco;
    QTemporaryDir pasta;
    QFile config(pasta.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[DADOS]\r\nPATH=" + banco.caminho().toUtf8() +
                 "\r\nUSUARIO=SYSDBA\r\nSENHA=masterkey\r\n[WEB]\r\nATIVO=S\r\nPORTA=1\r\n");
    config.close();

    QProcess servico;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CONTROLE_MESAS_PASTA"), pasta.path());
    servico.setProcessEnvironment(ambiente);
    QElapsedTimer relogio;
    relogio.start();
    servico.start(QStringLiteral(CM_SERVICO_WEB), QStringList{});
    const bool terminou = servico.waitForFinished(20000);
    if (!terminou) {
        servico.kill();
        servico.waitForFinished(5000);
    }
    ASSERT_TRUE(terminou) << "still running after " << relogio.elapsed() << " ms";
    const QString erro = QString::fromUtf8(servico.readAllStandardError());
    EXPECT_EQ(servico.exitCode(), 1) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("está aberto pelo Controle de Mesas nesta máquina")))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(banco.caminho())) << erro.toStdString();
}

} // namespace
