#pragma once

// A fresh embedded database for one test: a copy of the empty database made from the schema, or
// one made from the suite's tables alone (as the suite's other programs make it, without this
// program's own tables), opened as the session connection.
#include "platform/fb/FbConexao.h"

#include <QTemporaryDir>
#include <memory>

class BancoTeste {
public:
    enum class Origem {
        Modelo,   // the whole schema
        SoDaSuite // tabelas.sql, geradores.sql, procedimentos.sql and referencias.sql alone
    };
    explicit BancoTeste(Origem origem = Origem::Modelo);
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
