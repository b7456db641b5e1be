// criabanco against a Firebird server, where the password counts: it comes from a file or from
// ISC_PASSWORD, never only from the command line, and a folder the server lacks is answered in
// Portuguese.
#include "tests/apoio/uServidorFirebird.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nome;
    const char* arquivoSenha; // the password file's text; nullptr: no file given
    const char* iscPassword;  // nullptr: unset
    bool pastaExiste;
    int saida;
    const char* mensagem; // a part of what criabanco says; nullptr: nothing to check
};

const Caso kCasos[] = {
    {"SenhaDoArquivoComQuebraDeLinha", "masterkey\n", nullptr, true, 0, nullptr},
    {"SenhaDoArquivoSemQuebraDeLinha", "masterkey", nullptr, true, 0, nullptr},
    {"ArquivoVenceAVariavel", "masterkey\n", "errada", true, 0, nullptr},
    {"SenhaDaVariavel", nullptr, "masterkey", true, 0, nullptr},
    {"SenhaErradaNoArquivo", "errada\n", nullptr, true, 1, "password"},
    {"PastaQueOServidorNaoTem", "masterkey\n", nullptr, false, 1,
     "não existe no servidor. Crie-a lá"},
};

class CriaBancoServidor : public ::testing::TestWithParam<Caso> {
protected:
    // One server is started for the whole suite and shared by every case. Its port goes into each
    // connection string, and TearDownTestSuite deletes it.
    static void SetUpTestSuite() { servidor = new ServidorFirebird(); }
    static void TearDownTestSuite() {
        delete servidor;
        servidor = nullptr;
    }
    static ServidorFirebird* servidor;
    // A new temporary folder for each test instance. It holds both the database folder and the
    // password file, so cases never see each other's files.
    QTemporaryDir pasta;
};

ServidorFirebird* CriaBancoServidor::servidor = nullptr;

TEST_P(CriaBancoServidor, SenhaEPasta) {
    const Caso& c = GetParam();
    // When pastaExiste is false the path names a "falta" subfolder that nothing creates, so the
    // server has no such folder.
    const QString pastaBanco =
        c.pastaExiste ? pasta.path() : pasta.filePath(QStringLiteral("falta"));
    const QString banco =
        QStringLiteral("127.0.0.1/%1:%2/NOVO.fdb").arg(servidor->porta()).arg(pastaBanco);
    QStringList argumentos{banco};
    if (c.arquivoSenha != nullptr) {
        QFile f(pasta.filePath(QStringLiteral("senha")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text is written exactly as the case gives it, so the cases with and without a
        // trailing newline both reach criabanco unchanged.
        f.write(c.arquivoSenha);
        argumentos << QStringLiteral("--arquivo-senha") << f.fileName();
    }
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    // Both variables are dropped from the inherited environment, so only what the case sets can
    // reach criabanco.
    amb.remove(QStringLiteral("ISC_USER"));
    amb.remove(QStringLiteral("ISC_PASSWORD"));
    if (c.iscPassword != nullptr) {
        amb.insert(QStringLiteral("ISC_PASSWORD"), QString::fromUtf8(c.iscPassword));
    }
    QProcess p;
    p.setProcessEnvironment(amb);
    // Merging stdout and stderr lets readAll see the message whichever channel it is printed on.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(CM_CRIABANCO), argumentos);
    // The wait is at most 120 seconds. A hang fails the case here and stops it before the checks.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString mensagens = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), c.saida) << mensagens.toStdString();
    if (c.mensagem != nullptr) {
        EXPECT_TRUE(mensagens.contains(QString::fromUtf8(c.mensagem))) << mensagens.toStdString();
    }
    EXPECT_EQ(QFile::exists(pastaBanco + QStringLiteral("/NOVO.fdb")), c.saida == 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, CriaBancoServidor, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
