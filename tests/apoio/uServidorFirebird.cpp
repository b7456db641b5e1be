/*
 * Runs a private Firebird server for a test, with all its files in a temporary folder. The
 * constructor checks that the installed programs exist and copies the character-set module into
 * intl/. It writes firebird.conf, creates the users database with isql-fb on the embedded engine,
 * then writes the configuration again with a free port and starts the server. It waits until the
 * port accepts a TCP connection. caminhoBanco copies the model database once per name, and conexao
 * opens it through the server. para kills the process, and the destructor calls it.
 */
#include "tests/apoio/uServidorFirebird.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace {

// kEsperaEscuta bounds only the wait for the port; kEsperaPrograma also bounds the server's own
// start.
constexpr int kEsperaEscuta = 5000;    // ms for the server to accept connections
constexpr int kEsperaPrograma = 30000; // ms for one isql run
constexpr int kEsperaFim = 5000;       // ms for a killed process to be gone

[[noreturn]] void falha(const QString& texto) {
    throw std::runtime_error(texto.toStdString());
}

// The package name in the message tells which installed package supplies the missing file.
void exigeArquivo(const QString& caminho, const char* pacote) {
    if (!QFileInfo::exists(caminho)) {
        falha(QStringLiteral("ServidorFirebird: %1 não existe (pacote %2)")
                  .arg(caminho, QLatin1String(pacote)));
    }
}

// The port is released when escuta goes out of scope, so it is only likely, not certain, to be
// free when the server binds it.
quint16 portaLivre() {
    QTcpServer escuta;
    if (!escuta.listen(QHostAddress::LocalHost, 0)) {
        falha(QStringLiteral("ServidorFirebird: sem porta livre em 127.0.0.1: ") +
              escuta.errorString());
    }
    return escuta.serverPort();
}

} // namespace

ServidorFirebird::ServidorFirebird(ProgramasFirebird programas)
    : mProgramas(std::move(programas))
    , mPasta(QDir::temp().filePath(QStringLiteral("cm_servidor-XXXXXX"))) {
    exigeArquivo(mProgramas.servidor, "firebird3.0-server");
    exigeArquivo(mProgramas.scriptSeguranca, "firebird3.0-server");
    exigeArquivo(mProgramas.isql, "firebird3.0-utils");
    exigeArquivo(mProgramas.moduloIntl, "firebird3.0-server-core");
    if (!mPasta.isValid()) {
        falha(QStringLiteral("ServidorFirebird: pasta temporária: ") + mPasta.errorString());
    }
    // The server loads its character sets from intl/ under its root folder, and refuses a module
    // reached through a link.
    if (!QDir(mPasta.path()).mkdir(QStringLiteral("intl")) ||
        !QFile::copy(mProgramas.moduloIntl, arquivo(QStringLiteral("intl/libfbintl.so")))) {
        falha(QStringLiteral("ServidorFirebird: não foi possível copiar ") + mProgramas.moduloIntl);
    }
    // The first configuration carries port 0, enough for isql-fb to find the security database. It
    // is rewritten below once the real port is known.
    escreveConfiguracao();
    criaUsuarios();
    // The port is taken just before the start: another process has little time to take it.
    mPorta = portaLivre();
    escreveConfiguracao();
    inicia();
}

ServidorFirebird::~ServidorFirebird() {
    para();
}

bool ServidorFirebird::rodando() const {
    return mProcesso != nullptr && mProcesso->state() != QProcess::NotRunning;
}

QProcessEnvironment ServidorFirebird::ambiente() const {
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD"), mPasta.path());
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), arquivo(QStringLiteral("lock")));
    // Credentials inherited from the environment are removed so they cannot take the place of the
    // user given on the command line.
    amb.remove(QStringLiteral("ISC_USER"));
    amb.remove(QStringLiteral("ISC_PASSWORD"));
    return amb;
}

void ServidorFirebird::escreveConfiguracao() const {
    QFile conf(arquivo(QStringLiteral("firebird.conf")));
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        falha(QStringLiteral("ServidorFirebird: ") + conf.errorString());
    }
    // The IPC name joins the process id and the folder's random suffix, so two servers in one run,
    // or two test processes, never share one. For example, pid 1234 and folder cm_servidor-Ab12Cd
    // give CM_1234_Ab12Cd.
    const QString ipc = QStringLiteral("CM_%1_%2")
                            .arg(QCoreApplication::applicationPid())
                            .arg(QFileInfo(mPasta.path()).fileName().section(QLatin1Char('-'), -1));
    const QString texto = QStringLiteral("RemoteServicePort = %1\n"
                                         "RemoteBindAddress = 127.0.0.1\n"
                                         "IpcName = %2\n"
                                         "SecurityDatabase = %3\n"
                                         "TempDirectories = %4\n")
                              .arg(mPorta)
                              .arg(ipc, arquivo(QStringLiteral("sec.fdb")), mPasta.path());
    conf.write(texto.toUtf8());
}

void ServidorFirebird::criaUsuarios() const {
    // The script creates sec.fdb, loads the installed security script into it and sets SYSDBA's
    // password before the commit.
    const QString script = QStringLiteral("create database '%1';\n"
                                          "input '%2';\n"
                                          "create or alter user SYSDBA password 'masterkey';\n"
                                          "commit;\n")
                               .arg(arquivo(QStringLiteral("sec.fdb")), mProgramas.scriptSeguranca);
    QProcess isql;
    isql.setProcessEnvironment(ambiente());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // -b stops at the first error with a non-zero exit code.
    isql.start(mProgramas.isql, {QStringLiteral("-q"), QStringLiteral("-b"),
                                 QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!isql.waitForStarted(kEsperaPrograma)) {
        falha(QStringLiteral("ServidorFirebird: ") + isql.errorString());
    }
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    // A run that hangs is killed and briefly waited for before throwing, so no isql-fb is left
    // behind.
    if (!isql.waitForFinished(kEsperaPrograma)) {
        isql.kill();
        isql.waitForFinished(kEsperaFim);
        falha(QStringLiteral("ServidorFirebird: isql-fb não terminou"));
    }
    // Because of MergedChannels, readAll holds both the error and the normal output.
    if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0) {
        falha(QStringLiteral("ServidorFirebird: isql-fb falhou ao criar os usuários: ") +
              QString::fromLocal8Bit(isql.readAll()));
    }
}

void ServidorFirebird::inicia() {
    const QString registro = arquivo(QStringLiteral("servidor.log"));
    mProcesso = std::make_unique<QProcess>();
    mProcesso->setProcessEnvironment(ambiente());
    mProcesso->setStandardInputFile(QProcess::nullDevice());
    // Both streams are appended to servidor.log, which is read back into the message when the
    // server dies while starting.
    mProcesso->setStandardOutputFile(registro, QIODevice::Append);
    mProcesso->setStandardErrorFile(registro, QIODevice::Append);
    // Killed with the test process too, should it die without running destructors.
    mProcesso->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    mProcesso->start(mProgramas.servidor, {});
    if (!mProcesso->waitForStarted(kEsperaPrograma)) {
        falha(QStringLiteral("ServidorFirebird: %1: %2")
                  .arg(mProgramas.servidor, mProcesso->errorString()));
    }
    const QDeadlineTimer prazo(kEsperaEscuta);
    // Each pass first checks that the server is still alive, then tries a connection for up to 100
    // ms, and pauses 20 ms before the next try.
    while (!prazo.hasExpired()) {
        // waitForFinished(0) lets QProcess notice an exit that already happened before state() is
        // read.
        if (mProcesso->waitForFinished(0) || !rodando()) {
            mProcesso.reset();
            QFile saida(registro);
            saida.open(QIODevice::ReadOnly);
            falha(QStringLiteral("ServidorFirebird: o servidor terminou ao iniciar: ") +
                  QString::fromLocal8Bit(saida.readAll()));
        }
        QTcpSocket sonda;
        sonda.connectToHost(QHostAddress::LocalHost, mPorta);
        if (sonda.waitForConnected(100)) {
            sonda.disconnectFromHost();
            return;
        }
        QThread::msleep(20);
    }
    // The running process is killed before throwing so a server that never listened is not left
    // running.
    para();
    falha(QStringLiteral("ServidorFirebird: o servidor não aceitou conexões na porta %1 em %2 ms")
              .arg(mPorta)
              .arg(kEsperaEscuta));
}

void ServidorFirebird::para() {
    if (mProcesso == nullptr) {
        return;
    }
    // The process is killed without a graceful stop, and waited for up to kEsperaFim.
    if (mProcesso->state() != QProcess::NotRunning) {
        mProcesso->kill();
        mProcesso->waitForFinished(kEsperaFim);
    }
    mProcesso.reset();
}

void ServidorFirebird::reinicia() {
    // The folder, configuration and port stay the same, so existing database paths stay valid
    // after the restart.
    para();
    inicia();
}

QString ServidorFirebird::caminhoBanco(const QString& nome) {
    const QString arquivoBanco = arquivo(nome + QStringLiteral(".fdb"));
    {
        // The lock makes two threads asking for the same new name copy the model only once; a file
        // already there is reused with its data.
        const std::lock_guard trava(mCopia);
        if (!QFileInfo::exists(arquivoBanco)) {
            if (!QFile::copy(QStringLiteral(CM_MODELO_BANCO), arquivoBanco)) {
                falha(QStringLiteral("ServidorFirebird: não foi possível copiar " CM_MODELO_BANCO));
            }
            QFile::setPermissions(arquivoBanco, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    return QStringLiteral("127.0.0.1/%1:%2").arg(mPorta).arg(arquivoBanco);
}

std::unique_ptr<fb::Conexao> ServidorFirebird::conexao(const QString& nome) {
    // caminhoBanco copies the model first when needed, so a new name is always backed by a
    // database file.
    auto c = std::make_unique<fb::Conexao>(fb::ParametrosConexao{
        caminhoBanco(nome), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 5});
    c->abre();
    return c;
}
