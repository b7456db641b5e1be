#pragma once

// The fault run's Firebird server: a process of its own inside the isolated network, listening
// only on the namespace's address, with its configuration, users database and database files in
// one folder. It can be killed and started again on the same port and files.
#include <QProcess>
#include <QString>
#include <memory>

class RedeIsolada;

class ServidorIsolado {
public:
    static constexpr quint16 kPorta = 3050;

    // Writes the configuration and the users database (SYSDBA/masterkey) into `pasta` and starts
    // the server; throws std::runtime_error when a program is missing or it does not listen.
    ServidorIsolado(const RedeIsolada& rede, const QString& pasta);
    ~ServidorIsolado();
    ServidorIsolado(const ServidorIsolado&) = delete;
    ServidorIsolado& operator=(const ServidorIsolado&) = delete;

    // "ADDRESS/PORT:/folder/NAME.fdb" as the workstations reach it.
    QString banco(const QString& nome = QStringLiteral("DADOS")) const;

    // SIGKILL; nothing when it is not running.
    void mata();
    // Starts it and waits until it accepts connections inside the namespace (the link may be cut
    // meanwhile).
    void inicia();
    bool rodando() const;

private:
    QString arquivo(const QString& nome) const;
    QProcessEnvironment ambiente() const;
    bool escutando() const;

    const RedeIsolada& mRede;
    QString mPasta;
    std::unique_ptr<QProcess> mProcesso;
};
