/*
 * Tests TDmConexao's start-up against a temporary program folder. SetUp points the program folder
 * at a QTemporaryDir and installs a dialog responder that records each shown text in mostrados and
 * answers from respostas; TearDown removes both. Each test writes config.ini or leaves it absent,
 * constructs TDmConexao, and then checks whether it connected, the settings it read, the dialogs
 * shown and gConexao. Cases cover a first run that creates the config and either creates or
 * declines a database, a config written on Windows, a server-style path, and a database file held
 * by another process.
 */
#include "lib/uLibrary.h"
#include "lib/uPastas.h"
#include "session/uDmConexao.h"
#include "tests/apoio/uBancoTeste.h"
#include "ui/uDialogos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DmConexao : public ::testing::Test {
protected:
    void SetUp() override {
        DefinePastaPrograma(pasta.path());
        // Installed before any TDmConexao is built, because its constructor already shows the
        // boxes the tests count.
        Dialogos::DefineRespondedor([this](const Dialogos::Dialogo& d) {
            mostrados << d.texto;
            // Answers are consumed in order: with respostas {Sim, Nao}, the first box gets Sim,
            // the second Nao, and any later one Ok.
            return respostas.isEmpty() ? Dialogos::Resposta::Ok : respostas.takeFirst();
        });
    }
    // Undoes both global settings so a later test neither uses this fixture's deleted folder nor
    // calls a lambda that captures a destroyed this.
    void TearDown() override {
        Dialogos::DefineRespondedor(nullptr);
        DefinePastaPrograma({});
    }

    QString configIni() const { return pasta.filePath("config.ini"); }
    // ASSERT_TRUE here leaves only this helper, not the test; the QFile closes at the end of
    // scope, so the bytes are on disk before TDmConexao reads them.
    void escreveConfig(const QByteArray& bytes) {
        QFile f(configIni());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir pasta;
    QStringList mostrados;
    QList<Dialogos::Resposta::Botao> respostas; // the boxes' answers, in order; then OK
};

} // namespace

TEST_F(DmConexao, PrimeiraExecucaoCriaConfigEAvisaQueOBancoNaoExiste) {
    // The single answer declines the offer to create a database; every later box gets Ok.
    respostas = {Dialogos::Resposta::Nao};
    TDmConexao dm;
    EXPECT_FALSE(dm.conectado());
    QFile f(configIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The folder part uses native separators while the file names follow '/', matching the text
    // the config is expected to hold.
    const QString dados = QDir::toNativeSeparators(pasta.filePath("Dados"));
    EXPECT_EQ(QString::fromLatin1(f.readAll()),
              "[DADOS]\r\nPATH=" + dados + "/DADOS.GDB\r\nPATHV15=" + dados +
                  "/BASE.GDB\r\nUSUARIO=SYSDBA\r\nSENHA=masterkey\r\n");
    // Masks the group and other read bits; the result must be empty, leaving the file readable by
    // its owner only.
    EXPECT_EQ(f.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions{})
        << "the password file is readable by its owner only";
    // Offered a new database and declined: the engine's error, and nothing made.
    ASSERT_EQ(mostrados.size(), 2);
    EXPECT_EQ(mostrados[0],
              "O banco de dados " + dados +
                  "/DADOS.GDB não existe.\n\nDeseja criar um banco de dados novo agora?");
    const QString inicio = "Erro: Não foi possível abrir o banco de dados " + dados +
                           "/DADOS.GDB. Verifique no config.ini o caminho (PATH)";
    EXPECT_TRUE(mostrados[1].startsWith(inicio)) << mostrados[1].toStdString();
    EXPECT_TRUE(mostrados[1].contains("\n\nI/O error"))
        << "the engine's words after ours: " << mostrados[1].toStdString();
    EXPECT_FALSE(QFile::exists(pasta.filePath("Dados/DADOS.GDB")));
    // A failed start leaves the global connection unset.
    EXPECT_EQ(gConexao, nullptr);
}

// Pairs the answer to the demonstration-data question with the MESAS row count it should produce:
// Sim gives 20 tables, Nao gives none.
struct CasoBancoNovo {
    Dialogos::Resposta::Botao demonstracao;
    int mesas;
};

class DmConexaoBancoNovo : public DmConexao, public ::testing::WithParamInterface<CasoBancoNovo> {};

TEST_P(DmConexaoBancoNovo, PrimeiraExecucaoCriaOBancoAceito) {
    // Sim accepts creating the database; the parameter answers the second box, the demonstration
    // question.
    respostas = {Dialogos::Resposta::Sim, GetParam().demonstracao};
    TDmConexao dm;
    ASSERT_TRUE(dm.conectado()) << mostrados.join('\n').toStdString();
    ASSERT_EQ(mostrados.size(), 2) << "no error after the two questions";
    EXPECT_TRUE(mostrados[1].startsWith("Incluir os dados de demonstração"));
    EXPECT_EQ(gConexao, dm.ConexaoDBX.get());
    EXPECT_EQ(ConsultaValor("select count(*) from MESAS").toInt(), GetParam().mesas);
    EXPECT_EQ(ConsultaValor("select count(*) from MESAS_ABERTAS").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Respostas, DmConexaoBancoNovo,
                         ::testing::Values(CasoBancoNovo{Dialogos::Resposta::Sim, 20},
                                           CasoBancoNovo{Dialogos::Resposta::Nao, 0}),
                         [](const auto& caso) {
                             // Gives each instance a readable name from its table count; gtest
                             // names must be valid identifiers.
                             return caso.param.mesas > 0 ? "ComDemonstracao" : "Vazio";
                         });

TEST_F(DmConexao, ConfigEscritoNoWindowsConectaComPadroes) {
    BancoTeste banco;
    // Cleared so the later equality can hold only if TDmConexao itself sets gConexao.
    gConexao = nullptr;
    // Section and keys in another case, CRLF, no user or password: SYSDBA with the factory
    // password.
    escreveConfig("[dados]\r\npath=" + banco.caminho().toLocal8Bit() + "\r\nPathV15=C:\\Sistema\\" +
                  "Dados\\BASE\xC7\xC3O.GDB\r\n");
    TDmConexao dm;
    EXPECT_TRUE(mostrados.isEmpty()) << mostrados.join('\n').toStdString();
    ASSERT_TRUE(dm.conectado());
    EXPECT_EQ(gConexao, dm.ConexaoDBX.get());
    // The raw PathV15 bytes must arrive as this accented text, and the lower-case section and keys
    // must still be found.
    EXPECT_EQ(dm.sPathV15, QStringLiteral("C:\\Sistema\\Dados\\BASEÇÃO.GDB"));
    EXPECT_EQ(dm.sUser, "SYSDBA");
    EXPECT_EQ(dm.sPass, "masterkey");
    EXPECT_EQ(ConsultaValor("select count(*) from rdb$database").toInt(), 1);
}

TEST_F(DmConexao, CaminhoDeServidorVaiComoEstaESenhaNaoEhDecifrada) {
    // The path carries a host and port prefix, and the password holds a non-ASCII byte.
    escreveConfig("[DADOS]\r\nPATH=127.0.0.1/1:/dados/DADOS.GDB\r\nUSUARIO=CAIXA\r\n"
                  "SENHA=s3\xE7reta\r\n");
    TDmConexao dm;
    // Both values are kept exactly as written: the path is not rewritten and the password is not
    // decrypted; the connection then fails with a single "Erro: " box.
    EXPECT_EQ(dm.sPath, "127.0.0.1/1:/dados/DADOS.GDB");
    EXPECT_EQ(dm.sPass, QStringLiteral("s3çreta"));
    EXPECT_FALSE(dm.conectado());
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_TRUE(mostrados[0].startsWith("Erro: ")) << mostrados[0].toStdString();
}

TEST_F(DmConexao, BancoAbertoPorOutroProgramaDizPorque) {
    BancoTeste banco;
    const QString arquivo = banco.caminho();
    gConexao = nullptr;
    // Closes the fixture's own connection so that the isql-fb process started next is the only
    // holder of the file.
    banco.conexao().fecha();
    // Another program on this machine holds the file with its own engine.
    QProcess outro;
    outro.start("isql-fb", {"-q", "-user", "SYSDBA", arquivo});
    ASSERT_TRUE(outro.waitForStarted());
    outro.write("select 1 from rdb$database;\n");
    // Waits up to 5 seconds for the query's output, proof that the other process has the file open
    // before TDmConexao tries.
    ASSERT_TRUE(outro.waitForReadyRead(5000));
    escreveConfig("[DADOS]\r\nPATH=" + arquivo.toLocal8Bit() + "\r\n");

    TDmConexao dm;
    // Closing stdin ends isql-fb, so the file is released before the test and BancoTeste clean up.
    outro.closeWriteChannel();
    outro.waitForFinished(5000);
    EXPECT_FALSE(dm.conectado());
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_TRUE(mostrados[0].startsWith("Erro: O banco de dados ")) << mostrados[0].toStdString();
    EXPECT_TRUE(mostrados[0].contains("já está aberto por outro programa"));
}
