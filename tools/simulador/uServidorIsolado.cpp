/*
 * Runs a Firebird server for the simulator as a child process inside the isolated network, keeping
 * its configuration, users database, lock files, log and databases in one folder. The constructor
 * checks that the needed programs exist, copies the character-set module, writes firebird.conf,
 * builds sec.fdb through isql-fb on the embedded engine and then calls inicia. inicia launches the
 * server through RedeIsolada's ip program and polls the process's own /proc TCP table until the
 * port listens. mata kills the process and forgets it, so inicia can run again on the same folder
 * and port.
 */
#include "tools/simulador/uServidorIsolado.h"

#include "tools/simulador/uComandoExterno.h"
#include "tools/simulador/uRedeIsolada.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace {

const QString kServidor = QStringLiteral("/usr/sbin/firebird");
const QString kIsql = QStringLiteral("/usr/bin/isql-fb");
const QString kScriptSeguranca = QStringLiteral("/usr/share/firebird/3.0/security.sql");
// Bounds the wait for the process to start and, separately, the wait for it to listen, so one
// start can take up to twice this.
constexpr int kEsperaEscutaMs = 15000;

// Every setup error leaves as std::runtime_error, with the class name in front of the text.
[[noreturn]] void falha(const QString& texto) {
    throw std::runtime_error((QStringLiteral("ServidorIsolado: ") + texto).toStdString());
}

// When the path is absent, fails naming the package that ships it.
void exige(const QString& caminho, const char* pacote) {
    if (!QFileInfo::exists(caminho)) {
        falha(QStringLiteral("%1 não existe (pacote %2)").arg(caminho, QLatin1String(pacote)));
    }
}

} // namespace

ServidorIsolado::ServidorIsolado(const RedeIsolada& rede, const QString& pasta)
    : mRede(rede)
    , mPasta(pasta) {
    // All four checks run before anything is written to the folder.
    exige(kServidor, "firebird3.0-server");
    exige(kScriptSeguranca, "firebird3.0-server");
    exige(kIsql, "firebird3.0-utils");
    exige(QStringLiteral(CM_FIREBIRD_INTL), "firebird3.0-server-core");
    // The server loads its character sets from intl/ under its root folder, and refuses a module
    // reached through a link.
    if (!QDir().mkpath(arquivo(QStringLiteral("intl"))) ||
        !QFile::copy(QStringLiteral(CM_FIREBIRD_INTL),
                     arquivo(QStringLiteral("intl/libfbintl.so")))) {
        falha(QStringLiteral("não foi possível copiar " CM_FIREBIRD_INTL));
    }
    QFile conf(arquivo(QStringLiteral("firebird.conf")));
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        falha(conf.errorString());
    }
    // The bind address is the namespace's internal one, so the server listens only inside the
    // isolated network; IpcName carries the simulator's pid, which makes it differ between
    // simulator processes.
    conf.write(QStringLiteral("RemoteServicePort = %1\n"
                              "RemoteBindAddress = %2\n"
                              "IpcName = CMF_%3\n"
                              "SecurityDatabase = %4\n"
                              "TempDirectories = %5\n")
                   .arg(kPorta)
                   .arg(mRede.enderecoInterno())
                   .arg(QCoreApplication::applicationPid())
                   .arg(arquivo(QStringLiteral("sec.fdb")), mPasta)
                   .toUtf8());
    conf.close();
    // The users database, made by isql-fb on the embedded engine; -b stops at the first error.
    const ResultadoComando isql = [&] {
        const QByteArray amb = qgetenv("FIREBIRD");
        qputenv("FIREBIRD", mPasta.toUtf8());
        const ResultadoComando r = ExecutaComandoExterno(
            kIsql,
            {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"),
             QStringLiteral("SYSDBA")},
            QStringLiteral("create database '%1';\n"
                           "input '%2';\n"
                           "create or alter user SYSDBA password 'masterkey';\n"
                           "commit;\n")
                .arg(arquivo(QStringLiteral("sec.fdb")), kScriptSeguranca)
                .toUtf8());
        amb.isNull() ? qunsetenv("FIREBIRD") : qputenv("FIREBIRD", amb);
        return r;
    }();
    // A failed run puts isql-fb's output in the exception.
    if (!isql.ok()) {
        falha(QStringLiteral("isql-fb não criou os usuários: ") + isql.saida);
    }
    inicia();
}

// Kills the server, so no server outlives its object.
ServidorIsolado::~ServidorIsolado() {
    mata();
}

QString ServidorIsolado::arquivo(const QString& nome) const {
    return QDir(mPasta).filePath(nome);
}

// The inherited environment, with FIREBIRD at the folder, the lock files under folder/lock, and no
// ISC_USER or ISC_PASSWORD.
QProcessEnvironment ServidorIsolado::ambiente() const {
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD"), mPasta);
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), arquivo(QStringLiteral("lock")));
    amb.remove(QStringLiteral("ISC_USER"));
    amb.remove(QStringLiteral("ISC_PASSWORD"));
    return amb;
}

// For nome "DADOS": the namespace address, then "/3050:", then the path of DADOS.fdb in the
// folder.
QString ServidorIsolado::banco(const QString& nome) const {
    return QStringLiteral("%1/%2:%3")
        .arg(mRede.enderecoInterno())
        .arg(kPorta)
        .arg(arquivo(nome + QStringLiteral(".fdb")));
}

// False before the first start and after mata, which resets the pointer.
bool ServidorIsolado::rodando() const {
    return mProcesso != nullptr && mProcesso->state() != QProcess::NotRunning;
}

// Read from the process's own view of its network (the namespace's): the link may be cut while
// the server starts, and a probe through it would wait for nothing.
bool ServidorIsolado::escutando() const {
    // Needs mProcesso set; only the IPv4 table is read.
    QFile tcp(QStringLiteral("/proc/%1/net/tcp").arg(mProcesso->processId()));
    if (!tcp.open(QIODevice::ReadOnly)) {
        return false;
    }
    // "  0: 0100D50A:0BEA 00000000:0000 0A ...": local address:port, remote, state (0A listens).
    const QByteArray porta = QByteArray::number(kPorta, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& linha : tcp.readAll().split('\n')) {
        const QList<QByteArray> campos = linha.simplified().split(' ');
        if (campos.size() > 3 && campos[1].endsWith(':' + porta) && campos[3] == "0A") {
            return true;
        }
    }
    return false;
}

void ServidorIsolado::inicia() {
    const QString registro = arquivo(QStringLiteral("servidor.log"));
    mProcesso = std::make_unique<QProcess>();
    mProcesso->setProcessEnvironment(ambiente());
    mProcesso->setStandardInputFile(QProcess::nullDevice());
    // Output and errors are appended to one log, which a failed start quotes.
    mProcesso->setStandardOutputFile(registro, QIODevice::Append);
    mProcesso->setStandardErrorFile(registro, QIODevice::Append);
    // Dies with the simulator, should it die without running destructors; ip execs the server
    // in place, so the process is the server's.
    mProcesso->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    mProcesso->start(RedeIsolada::programaIp(), mRede.dentro(kServidor));
    if (!mProcesso->waitForStarted(kEsperaEscutaMs)) {
        falha(mProcesso->errorString());
    }
    const QDeadlineTimer prazo(kEsperaEscutaMs);
    while (!prazo.hasExpired()) {
        // waitForFinished(0) lets QProcess notice an exit without blocking; a server that exits
        // while starting makes the constructor or the caller throw with the log's contents.
        if (mProcesso->waitForFinished(0) || !rodando()) {
            QFile log(registro);
            log.open(QIODevice::ReadOnly);
            falha(QStringLiteral("o servidor terminou ao iniciar: ") +
                  QString::fromLocal8Bit(log.readAll()));
        }
        if (escutando()) {
            return;
        }
        // Polls every 50 ms until the deadline.
        QThread::msleep(50);
    }
    // A server that never listens is killed before the throw, so no stray process keeps the port.
    mata();
    falha(QStringLiteral("o servidor não aceitou conexões em %1 ms").arg(kEsperaEscutaMs));
}

// Waits up to 5 s for the kill to take effect, then drops the QProcess; a second call does
// nothing.
void ServidorIsolado::mata() {
    if (mProcesso == nullptr) {
        return;
    }
    if (mProcesso->state() != QProcess::NotRunning) {
        mProcesso->kill();
        mProcesso->waitForFinished(5000);
    }
    mProcesso.reset();
}
