#pragma once

// Everything a fault run works in: the isolated network with the private Firebird server inside
// it, the database made from the schema with its products, a waiter for the phones and two
// production sectors, a private CUPS scheduler with one capture queue per sector, and the
// production agent and the order pad's service as child processes whose config.ini points at
// that server. All of it is stopped and removed when the object goes, in reverse order.
#include "platform/fb/FbConexao.h"
#include "tools/simulador/uRedeIsolada.h"
#include "tools/simulador/uServidorIsolado.h"

#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>
#include <memory>

struct OpcoesAmbiente {
    QString pasta;          // the run's folder: the records, the server's files, the captures
    QString agenteProducao; // the programs started as children
    QString servicoWeb;
};

class AmbienteFalhas {
public:
    static constexpr const char* kUsuarioWeb = "GARCOM";
    static constexpr const char* kSenhaWeb = "simulador";

    // Throws std::runtime_error (or fb::Erro) when a piece cannot be set up; what was made by
    // then is undone.
    explicit AmbienteFalhas(OpcoesAmbiente opcoes);
    ~AmbienteFalhas();
    AmbienteFalhas(const AmbienteFalhas&) = delete;
    AmbienteFalhas& operator=(const AmbienteFalhas&) = delete;

    fb::ParametrosConexao banco() const;
    QString web() const; // "http://127.0.0.1:PORT"
    RedeIsolada& rede() { return mRede; }
    ServidorIsolado& servidor() { return *mServidor; }

    // The sectors' queues, and the file each one's jobs are appended to.
    QStringList filas() const { return mCapturas.keys(); }
    QString captura(const QString& fila) const { return mCapturas.value(fila); }
    // Stops a queue (its jobs wait), in the middle of a job when one comes within 2 s, and
    // starts it again.
    void paraFila(const QString& fila) const;
    void retomaFila(const QString& fila) const;
    // No job waits in the scheduler.
    bool filasVazias() const;

    // The children that died on their own, with their exit codes; empty while both run.
    QStringList filhosParados() const;

    // The content of ambiente.json.
    QJsonObject descricao(quint64 semente) const;

private:
    QString arquivo(const QString& nome) const;
    void iniciaCups();
    void preparaBanco() const;
    void escreveConfig() const;
    std::unique_ptr<QProcess> iniciaFilho(const QString& programa, const QStringList& argumentos,
                                          const QString& nome) const;
    void paraFilho(std::unique_ptr<QProcess>& filho) const;

    OpcoesAmbiente mOpcoes;
    RedeIsolada mRede; // first made, last removed
    std::unique_ptr<ServidorIsolado> mServidor;
    QString mCups; // the scheduler's "127.0.0.1:PORT", empty until it runs
    quint16 mPortaWeb = 0;
    QMap<QString, QString> mCapturas;
    std::unique_ptr<QProcess> mAgente;
    std::unique_ptr<QProcess> mWeb;
};
