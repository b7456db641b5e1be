#pragma once

// A fresh embedded database for one test: a copy of the empty database made from the schema,
// opened as the session connection.
#include "platform/fb/FbConexao.h"

#include <QTemporaryDir>
#include <memory>

class BancoTeste {
public:
    BancoTeste();
    ~BancoTeste();

    fb::Conexao& conexao() { return *mConexao; }
    // Another attachment to the same file, as a second workstation would have.
    std::unique_ptr<fb::Conexao> outraConexao() const;
    QString caminho() const;
    QString pasta() const { return mPasta.path(); }

private:
    QTemporaryDir mPasta;
    std::unique_ptr<fb::Conexao> mConexao;
};
