#pragma once

// The statement of a view and the connection it runs on.
#include <QString>
#include <QStringList>

namespace fb {
class Conexao;
}

namespace dataset {

class Query {
public:
    explicit Query(QStringList sql = {}, fb::Conexao* conexao = nullptr)
        : mSql(std::move(sql))
        , mConexao(conexao) {}

    const QStringList& sql() const { return mSql; }
    QString texto() const { return mSql.join(QLatin1Char('\n')); }
    void defineSql(QStringList linhas) { mSql = std::move(linhas); }

    fb::Conexao& conexao() const;
    void defineConexao(fb::Conexao* conexao) { mConexao = conexao; }

    // Whether the connection keeps the statement prepared for the next opening (fb::Preparo).
    bool guardaPreparo() const { return mGuardaPreparo; }
    void defineGuardaPreparo(bool guarda) { mGuardaPreparo = guarda; }

private:
    QStringList mSql;
    fb::Conexao* mConexao;
    bool mGuardaPreparo = false;
};

} // namespace dataset
