#pragma once

// One attachment to a Firebird database: a local path opens the embedded engine, host:/path a
// server.
#include <QString>

namespace Firebird {
class IAttachment;
}

namespace fb {

struct ParametrosConexao {
    QString banco; // a local file path, or host:/path, or host/port:/path
    QString usuario;
    QString senha;
    int esperaBloqueio = 5; // seconds a write waits on another workstation's lock
};

class Conexao {
public:
    explicit Conexao(ParametrosConexao parametros);
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    void abre();
    void fecha();
    bool aberta() const { return mAnexo != nullptr; }

    // Drops a broken attachment without talking to the server and opens a new one.
    void reconecta();

    Firebird::IAttachment* anexo() const;
    const ParametrosConexao& parametros() const { return mParametros; }

    // A name without a host part (no "host:" before the path) is a file for the embedded engine.
    static bool ehLocal(const QString& banco);
    // Creates an empty database (dialect 3, default character set WIN1252).
    static void criaBanco(const ParametrosConexao& parametros);

private:
    ParametrosConexao mParametros;
    Firebird::IAttachment* mAnexo = nullptr;
};

} // namespace fb
