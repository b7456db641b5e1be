#pragma once

// One attachment to a Firebird database: a local path opens the embedded engine, host:/path a
// server.
#include "platform/fb/FbObjeto.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace fb {

struct ParametrosConexao {
    QString banco; // a local file path, or host:/path, or host/port:/path
    QString usuario;
    QString senha;
    int esperaBloqueio = 5; // seconds a write waits on another workstation's lock
};

// A statement prepared once on an attachment and kept for its text, run by one fb::Comando at a
// time.
struct ComandoGuardado {
    api::Ref<Firebird::IStatement> comando; // empty until the first Comando prepares it
    bool emUso = false;
};

class Conexao {
public:
    explicit Conexao(ParametrosConexao parametros);
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    void abre();
    // Closes the attachment; every statement and transaction of it must be gone.
    void fecha();
    bool aberta() const { return static_cast<bool>(mAnexo); }

    // Sets a broken attachment aside without talking to the server and opens a new one. While
    // the server cannot be reached it throws and the connection stays lost.
    void reconecta();
    // The attachment was lost and could not be opened again yet.
    bool perdida() const { return mPerdida; }

    Firebird::IAttachment* anexo() const;
    // A reference of its own to the attachment, for a transaction that must outlive a reconnection.
    api::Ref<Firebird::IAttachment> compartilhaAnexo() const;
    const ParametrosConexao& parametros() const { return mParametros; }

    // The statement kept for this text on the current attachment, for a Comando to take while it
    // lives; null when the kept one is in use or the transaction runs on an attachment lost
    // meanwhile (the Comando then prepares one of its own). Closing and reconnecting drop them.
    std::shared_ptr<ComandoGuardado> guardado(const QString& sql,
                                              const Firebird::IAttachment* anexo);

    // A name without a host part (no "host:" before the path) is a file for the embedded engine.
    static bool ehLocal(const QString& banco);
    // Creates an empty database (dialect 3, default character set WIN1252).
    static void criaBanco(const ParametrosConexao& parametros);

private:
    ParametrosConexao mParametros;
    api::Ref<Firebird::IAttachment> mAnexo;
    bool mPerdida = false;
    // Attachments lost with the server, let go when the connection closes: handles still open on
    // them (a read left unfinished) must go first, or they would point at freed objects.
    std::vector<api::Ref<Firebird::IAttachment>> mPerdidos;
    // Declared after the attachments: the statements go before them.
    QHash<QString, std::shared_ptr<ComandoGuardado>> mGuardados;
};

} // namespace fb
