#pragma once

// The connection module: reads config.ini (creating it with defaults when missing) and opens the
// program's one database connection, gConexao.
#include "platform/fb/FbConexao.h"

#include <QString>
#include <memory>

class TDmConexao {
public:
    // Runs the connection sequence. A failure is shown as "Erro: " and the error's text, and the
    // module stays unconnected: the program then ends.
    TDmConexao();
    ~TDmConexao();
    TDmConexao(const TDmConexao&) = delete;
    TDmConexao& operator=(const TDmConexao&) = delete;

    bool conectado() const { return ConexaoDBX && ConexaoDBX->aberta(); }

    QString sPath;    // database location (a file, or host:/path)
    QString sPathV15; // the previous version's database; read, never opened here
    QString sUser;
    QString sPass;
    std::unique_ptr<fb::Conexao> ConexaoDBX;

private:
    void conecta();
};

extern TDmConexao* DmConexao;
