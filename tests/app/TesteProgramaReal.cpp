// The real program, run as a user runs it: its window titles as a real X server reports them
// (Xvfb, read with xdotool and xprop), and its end on the signals a logout or a shutdown sends.
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uServidorX.h"
#include "tests/ui/uImpressaoQt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

// This is the upper bound for each wait on the external program: the login line, the expected
// titles and its exit.
constexpr int kPrazoMs = 20000;
// These are the titles the X server must report for the main window and the login window.
const QString kPrincipal = QStringLiteral("VORTELIA 16 - COMANDA ELETRÔNICA");
const QString kLogin = QStringLiteral("VORTELIA 16 MERIDALINE");

// The program's folder: config.ini naming its database, made from the empty model or from
// criabanco's demo data, and spoilt by a statement when one is given.
class PastaPrograma {
public:
    // The database is a copy of modelo. Each folder therefore gets its own file, and spoiling it
    // never touches the model.
    PastaPrograma(const QString& modelo, const QString& estraga = {}) {
        const QString banco = mPasta.filePath(QStringLiteral("Dados/DADOS.GDB"));
        QDir(mPasta.path()).mkpath(QStringLiteral("Dados"));
        if (!QFile::copy(modelo, banco)) {
            ADD_FAILURE() << "could not copy " << modelo.toStdString();
        }
        // QFile::copy carries over the source file's permissions, so owner read and write are
        // granted before anything opens the copy.
        QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
        if (!estraga.isEmpty()) {
            // The spoiling statement runs on its own connection and is committed. The connection
            // closes when it goes out of scope, before the program starts.
            fb::Conexao c(fb::ParametrosConexao{banco, QStringLiteral("SYSDBA"),
                                                QStringLiteral("masterkey"), 5});
            c.abre();
            fb::Transacao t(c);
            fb::ExecutaTexto(t, estraga);
            t.commit();
        }
        QFile config(mPasta.filePath(QStringLiteral("config.ini")));
        if (!config.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "config.ini not written";
        }
        // Writes the DADOS section with CRLF line endings, naming the copied database and the
        // credentials to open it.
        config.write("[DADOS]\r\nPATH=" + banco.toUtf8() +
                     "\r\nUSUARIO=SYSDBA\r\nSENHA=masterkey\r\n");
    }
    QString caminho() const { return mPasta.path(); }

private:
    QTemporaryDir mPasta;
};

class ProgramaReal : public ::testing::Test {
protected:
    // The demo database is built once per suite by the criabanco tool. Its exit status is not
    // checked here; SetUp asserts instead that the file exists.
    static void SetUpTestSuite() {
        sPasta = std::make_unique<QTemporaryDir>();
        QProcess::execute(QStringLiteral(CM_CRIABANCO),
                          {demo(), QStringLiteral("--demo"), QStringLiteral("--senha"),
                           QStringLiteral("masterkey")});
    }
    // Releasing the temporary directory deletes it, along with the demo database.
    static void TearDownTestSuite() { sPasta.reset(); }
    static QString demo() { return sPasta->filePath(QStringLiteral("DEMO.GDB")); }

    void SetUp() override { ASSERT_TRUE(QFile::exists(demo())) << "criabanco --demo failed"; }

    // Starts the program on a folder, on the given platform and display.
    static std::unique_ptr<QProcess> inicia(const PastaPrograma& pasta, const QString& plataforma,
                                            const QString& tela = {}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The platform is xcb for the real X server or offscreen for runs that need no display.
        // The folder variable points the program at the test folder.
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), plataforma);
        ambiente.insert(QStringLiteral("CONTROLE_MESAS_PASTA"), pasta.caminho());
        ambiente.insert(QStringLiteral("CONTROLE_MESAS_MARCAS"), QStringLiteral("1"));
        if (!tela.isEmpty()) {
            ambiente.insert(QStringLiteral("DISPLAY"), tela);
        }
        p->setProcessEnvironment(ambiente);
        // Reads stderr, so canReadLine and readLine in esperaLogin see the program's stderr lines.
        p->setReadChannel(QProcess::StandardError);
        p->start(QStringLiteral(CM_PROGRAMA), QStringList{});
        // This uses EXPECT because gtest's ASSERT macros can only be used in functions returning
        // void.
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }

    // Waits for the program's stderr line of the login window shown.
    static bool esperaLogin(QProcess& programa) {
        QElapsedTimer relogio;
        relogio.start();
        // Each round drains all complete lines, then waits up to 200 ms for more. It gives up once
        // kPrazoMs has passed.
        while (relogio.elapsed() < kPrazoMs) {
            while (programa.canReadLine()) {
                if (programa.readLine().startsWith("login ")) {
                    return true;
                }
            }
            // The function fails early only when no data came and the program has already exited.
            if (!programa.waitForReadyRead(200) && programa.state() == QProcess::NotRunning) {
                return false;
            }
        }
        return false;
    }

    static inline std::unique_ptr<QTemporaryDir> sPasta;
};

// What the window system holds of a program: its visible windows' titles, read from the server.
QStringList titulosNoServidor(const QString& tela, qint64 pid) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DISPLAY"), tela);
    // LC_ALL is fixed so the tools' output does not depend on the caller's locale. The output is
    // decoded as UTF-8 below.
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    QProcess busca;
    busca.setProcessEnvironment(ambiente);
    // xdotool prints one window id per line for the visible windows owned by the process id.
    busca.start(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(pid)});
    busca.waitForFinished(5000);
    QStringList titulos;
    // The pattern matches a line such as _NET_WM_NAME(UTF8_STRING) = "Erro" and captures the
    // quoted title. A window without the property gives no match and is skipped.
    static const QRegularExpression valor(
        QStringLiteral("^_NET_WM_NAME\\([A-Z0-9_]+\\) = \"(.*)\""));
    for (const QByteArray& janela : busca.readAllStandardOutput().split('\n')) {
        if (janela.trimmed().isEmpty()) {
            continue;
        }
        QProcess xprop;
        xprop.setProcessEnvironment(ambiente);
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::fromLatin1(janela),
                                              QStringLiteral("_NET_WM_NAME")});
        xprop.waitForFinished(5000);
        const QRegularExpressionMatch m =
            valor.match(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed());
        if (m.hasMatch()) {
            titulos << m.captured(1);
        }
    }
    // Sorting makes the comparison independent of the order in which windows are listed.
    titulos.sort();
    return titulos;
}

TEST_F(ProgramaReal, TitulosComoOServidorXMostraDesdeAPrimeiraCaixa) {
    ServidorX x;
    ASSERT_FALSE(x.tela().isEmpty()) << "no Xvfb: run scripts/dependencias.sh";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty());
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty());
    const struct {
        const char* nome;
        QString modelo;
        QString estraga;
        QStringList titulos;
    } casos[]{
        {"the login over the main window", demo(), {}, {kLogin, kPrincipal}},
        {"no company: the first box of the run",
         QStringLiteral(CM_MODELO_BANCO),
         {},
         {QStringLiteral("Informação"), kPrincipal}},
        {"no default user: an error box",
         demo(),
         QStringLiteral("drop sequence usuarios_id"),
         {QStringLiteral("Erro"), kPrincipal}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The expected titles are sorted the same way as titulosNoServidor's result, so a list
        // compare checks them as a set of names.
        QStringList esperados = c.titulos;
        esperados.sort();
        const PastaPrograma pasta(c.modelo, c.estraga);
        const auto programa = inicia(pasta, QStringLiteral("xcb"), x.tela());
        QStringList vistos;
        QElapsedTimer relogio;
        relogio.start();
        // Polls every 200 ms until the titles match, the program exits, or kPrazoMs passes. vistos
        // keeps the last reading for the failure message.
        while (relogio.elapsed() < kPrazoMs && programa->state() == QProcess::Running) {
            vistos = titulosNoServidor(x.tela(), programa->processId());
            if (vistos == esperados) {
                break;
            }
            QThread::msleep(200);
        }
        EXPECT_EQ(vistos, esperados) << programa->readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(programa->processId()), SIGTERM);
        // After SIGTERM, the program must exit before the next case starts a new folder.
        EXPECT_TRUE(programa->waitForFinished(kPrazoMs));
    }
}

// A logout, a shutdown, Ctrl+C or a closed terminal ends the program as "Sair" does: it returns
// normally, its database connection closed, and the database can be opened at once.
TEST_F(ProgramaReal, SinaisDeEncerramentoTerminamComoSair) {
    const struct {
        const char* nome;
        int sinal;
    } casos[]{{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const PastaPrograma pasta(demo());
        const auto programa = inicia(pasta, QStringLiteral("offscreen"));
        // The signal is sent only once the login is up, so it reaches a running event loop rather
        // than start-up.
        ASSERT_TRUE(esperaLogin(*programa)) << programa->readAllStandardError().toStdString();
        QElapsedTimer relogio;
        relogio.start();
        ASSERT_EQ(::kill(static_cast<pid_t>(programa->processId()), c.sinal), 0);
        // The program gets five seconds to exit. If it does not, it is killed, so no process is
        // left holding the database for the next case.
        const bool terminou = programa->waitForFinished(5000);
        EXPECT_TRUE(terminou) << "still running " << relogio.elapsed() << " ms after the signal";
        if (!terminou) {
            programa->kill();
            programa->waitForFinished(kPrazoMs);
            continue;
        }
        // NormalExit with code 0 means main returned normally, rather than the process dying from
        // the signal.
        EXPECT_EQ(programa->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa->exitCode(), 0) << programa->readAllStandardError().toStdString();

        fb::Conexao depois(fb::ParametrosConexao{pasta.caminho() + "/Dados/DADOS.GDB",
                                                 QStringLiteral("SYSDBA"),
                                                 QStringLiteral("masterkey"), 5});
        // A fresh connection to the same file right after exit checks that the program released
        // the database.
        EXPECT_NO_THROW(depois.abre()) << "the program left the database in use";
    }
}

} // namespace
