// The order pad and the processes around a local database: the separate service beside a program
// that holds the file cannot attach, and says so and ends at once; the program itself, on a real
// X server, serves the phones after the login and stops serving when a signal ends it.
#include "platform/fb/FbConexao.h"
#include "tests/apoio/uBancoTeste.h"
#include "tests/apoio/uServidorX.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

constexpr int kPrazoMs = 20000;

// Runs a command to its end; its standard output.
QByteArray executa(const QString& programa, const QStringList& argumentos,
                   const QString& tela = {}) {
    QProcess p;
    if (!tela.isEmpty()) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("DISPLAY"), tela);
        p.setProcessEnvironment(ambiente);
    }
    p.start(programa, argumentos);
    p.waitForFinished(kPrazoMs);
    return p.readAllStandardOutput();
}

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

// A new demo database in the folder's "Dados" and a config.ini that opens it and turns the order
// pad on at a free port of 127.0.0.1, written to `porta`.
void preparaPastaDemo(const QTemporaryDir& pasta, quint16& porta) {
    const QString banco = pasta.filePath(QStringLiteral("Dados/DADOS.GDB"));
    QDir(pasta.path()).mkpath(QStringLiteral("Dados"));
    executa(QStringLiteral(CM_CRIABANCO), {banco, QStringLiteral("--demo"),
                                           QStringLiteral("--senha"), QStringLiteral("masterkey")});
    ASSERT_TRUE(QFile::exists(banco)) << "criabanco --demo failed";
    {
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        porta = livre.serverPort();
    }
    QFile config(pasta.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[DADOS]\r\nPATH=" + banco.toUtf8() +
                 "\r\nUSUARIO=SYSDBA\r\nSENHA=masterkey\r\n[WEB]\r\nATIVO=S\r\n"
                 "ENDERECO=127.0.0.1\r\nPORTA=" +
                 QByteArray::number(porta) + "\r\n");
    config.close();
}

// The service over a new demo database in a folder of its own, listening on a free port of
// 127.0.0.1; what it said up to its announcement, or up to its end.
struct ServicoDemo {
    QTemporaryDir pasta;
    quint16 porta = 0;
    QProcess processo;
    QByteArray saida;

    void inicia() {
        ASSERT_NO_FATAL_FAILURE(preparaPastaDemo(pasta, porta));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CONTROLE_MESAS_PASTA"), pasta.path());
        processo.setProcessEnvironment(ambiente);
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(QStringLiteral(CM_SERVICO_WEB), QStringList{});
        ASSERT_TRUE(processo.waitForStarted());
        QElapsedTimer relogio;
        relogio.start();
        while (!saida.contains("atendendo em") && relogio.elapsed() < kPrazoMs &&
               processo.state() == QProcess::Running) {
            processo.waitForReadyRead(500);
            saida += processo.readAll();
        }
    }
    void para() {
        ::kill(static_cast<pid_t>(processo.processId()), SIGTERM);
        if (!processo.waitForFinished(kPrazoMs)) {
            processo.kill();
            processo.waitForFinished(5000);
        }
    }
};

TEST(ServicoWebProcesso, BancoDemoNovoAtendeOAdminSemOProgramaTerRodado) {
    ServicoDemo servico;
    ASSERT_NO_FATAL_FAILURE(servico.inicia());
    const quint16 porta = servico.porta;
    const QByteArray& saida = servico.saida;
    // It announces the address it listens on, with the scheme.
    EXPECT_TRUE(saida.contains("atendendo em http://127.0.0.1:" + QByteArray::number(porta) + "/"))
        << saida.toStdString();

    httplib::Client c("127.0.0.1", porta);
    c.set_read_timeout(10);
    const auto login =
        c.Post("/api/login", R"({"usuario":"ADMIN","senha":"123"})", "application/json");
    servico.para();
    ASSERT_TRUE(login) << saida.toStdString();
    EXPECT_EQ(login->status, 200) << login->body;
}

// The headless service serves the phones with no window library in its memory: what the running
// process has mapped, after a login, the tables and a product search, names neither Qt Widgets
// nor Qt Gui (nothing the order pad does draws: its pages are files and its answers JSON).
TEST(ServicoWebProcesso, AtendeSemCarregarBibliotecaDeJanelas) {
    ServicoDemo servico;
    ASSERT_NO_FATAL_FAILURE(servico.inicia());
    httplib::Client c("127.0.0.1", servico.porta);
    c.set_read_timeout(10);
    const auto login =
        c.Post("/api/login", R"({"usuario":"ADMIN","senha":"123"})", "application/json");
    ASSERT_TRUE(login) << servico.saida.toStdString();
    ASSERT_EQ(login->status, 200) << login->body;
    const std::string cookie = login->get_header_value("Set-Cookie")
                                   .substr(0, login->get_header_value("Set-Cookie").find(';'));
    const httplib::Headers cabecalhos{{"Cookie", cookie}};
    for (const char* caminho : {"/", "/api/mesas", "/api/produtos?texto=a&tipo=descricao"}) {
        const auto r = c.Get(caminho, cabecalhos);
        ASSERT_TRUE(r) << caminho;
        EXPECT_EQ(r->status, 200) << caminho << ": " << r->body;
    }
    QFile mapas(QStringLiteral("/proc/%1/maps").arg(servico.processo.processId()));
    ASSERT_TRUE(mapas.open(QIODevice::ReadOnly));
    const QByteArray mapeado = mapas.readAll();
    mapas.close();
    servico.para();
    EXPECT_TRUE(mapeado.contains("libQt6Core.so")) << "the maps were read whole";
    EXPECT_TRUE(mapeado.contains("libfbclient.so"));
    for (const char* biblioteca : {"libQt6Widgets.so", "libQt6Gui.so"}) {
        EXPECT_FALSE(mapeado.contains(biblioteca)) << biblioteca << " is loaded";
    }
}

TEST(ServicoWebProcesso, ProgramaComBancoLocalAtendeOsCelularesDepoisDoLoginEParaNoSinal) {
    for (const char* ferramenta : {"Xvfb", "xdotool"}) {
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(ferramenta)).isEmpty())
            << ferramenta << " missing: run scripts/dependencias.sh";
    }
    ServidorX x;
    ASSERT_FALSE(x.tela().isEmpty());
    QTemporaryDir pasta;
    quint16 porta = 0;
    ASSERT_NO_FATAL_FAILURE(preparaPastaDemo(pasta, porta));
    const QString banco = pasta.filePath(QStringLiteral("Dados/DADOS.GDB"));

    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ambiente.insert(QStringLiteral("DISPLAY"), x.tela());
    ambiente.insert(QStringLiteral("CONTROLE_MESAS_PASTA"), pasta.path());
    programa.setProcessEnvironment(ambiente);
    programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    programa.start(QStringLiteral(CM_PROGRAMA), QStringList{});
    ASSERT_TRUE(programa.waitForStarted());
    httplib::Client c("127.0.0.1", porta);
    c.set_connection_timeout(1);
    c.set_read_timeout(10);

    // The default user of a new database logs in at the login window.
    const QByteArray janela = executa(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--sync"),
                                       QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                       QStringLiteral("VORTELIA 16 MERIDALINE")},
                                      x.tela());
    ASSERT_FALSE(janela.trimmed().isEmpty());
    const QString id = QString::fromLatin1(janela.split('\n').first().trimmed());
    EXPECT_FALSE(c.Get("/")) << "served before the login";
    const auto xdotool = [&x](const QStringList& argumentos) {
        executa(QStringLiteral("xdotool"), argumentos, x.tela());
    };
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
             QStringLiteral("ADMIN")});
    xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
             QStringLiteral("123")});
    // Past the company to "Confirmar".
    xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab"),
             QStringLiteral("space")});

    QElapsedTimer relogio;
    relogio.start();
    httplib::Result pagina = c.Get("/");
    while (!pagina && relogio.elapsed() < kPrazoMs) {
        QThread::msleep(200);
        pagina = c.Get("/");
    }
    ASSERT_TRUE(pagina) << "not serving after the login";
    EXPECT_EQ(pagina->status, 200);
    const auto login =
        c.Post("/api/login", R"({"usuario":"ADMIN","senha":"123"})", "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200) << login->body;

    ASSERT_EQ(::kill(static_cast<pid_t>(programa.processId()), SIGTERM), 0);
    const bool terminou = programa.waitForFinished(kPrazoMs);
    if (!terminou) {
        programa.kill();
        programa.waitForFinished(5000);
    }
    ASSERT_TRUE(terminou) << "still running after SIGTERM";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0);
    EXPECT_FALSE(c.Get("/")) << "still serving after the program ended";
    fb::Conexao depois(
        fb::ParametrosConexao{banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 5});
    EXPECT_NO_THROW(depois.abre()) << "the program left the database in use";
}

} // namespace
