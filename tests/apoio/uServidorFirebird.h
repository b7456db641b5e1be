#pragma once

// A private Firebird server on 127.0.0.1 for one test, kept in its own temporary folder and killed
// when the object goes away.
#include "platform/fb/FbConexao.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <mutex>

// Where the installed server, its tools and its files are.
struct ProgramasFirebird {
    QString servidor = QStringLiteral("/usr/sbin/firebird");
    QString isql = QStringLiteral("/usr/bin/isql-fb");
    QString scriptSeguranca = QStringLiteral("/usr/share/firebird/3.0/security.sql");
    QString moduloIntl = QStringLiteral(CM_FIREBIRD_INTL);
};

class ServidorFirebird {
public:
    // Creates the folder, its configuration and users database, and starts the server; throws
    // std::runtime_error when a program is missing or the server does not listen in time.
    explicit ServidorFirebird(ProgramasFirebird programas = {});
    ~ServidorFirebird();
    ServidorFirebird(const ServidorFirebird&) = delete;
    ServidorFirebird& operator=(const ServidorFirebird&) = delete;

    quint16 porta() const { return mPorta; }
    bool rodando() const;

    // "127.0.0.1/PORT:/path/NAME.fdb"; the first call for a name copies the empty test database.
    QString caminhoBanco(const QString& nome = QStringLiteral("TESTE"));
    // A new attachment to that database through the server, already open, as SYSDBA.
    std::unique_ptr<fb::Conexao> conexao(const QString& nome = QStringLiteral("TESTE"));

    // Kills the server process; nothing when it is not running.
    void para();
    // Kills the server and starts it again on the same port and files; call it from the thread
    // that made the object (the server dies with the thread that started it).
    void reinicia();

private:
    void escreveConfiguracao() const;
    // The users database with SYSDBA/masterkey, made by isql-fb on the embedded engine.
    void criaUsuarios() const;
    // Starts the process and waits until its port accepts connections.
    void inicia();
    QProcessEnvironment ambiente() const;
    QString arquivo(const QString& nome) const { return mPasta.filePath(nome); }

    ProgramasFirebird mProgramas;
    QTemporaryDir mPasta;
    quint16 mPorta = 0;
    std::unique_ptr<QProcess> mProcesso;
    std::mutex mCopia;
};
