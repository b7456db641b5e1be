#pragma once

// The one error type of the database layer: the database's own text, its error code and SQLSTATE.
#include <QString>
#include <stdexcept>

namespace fb {

class Erro : public std::runtime_error {
public:
    Erro(const QString& mensagem, long codigo = 0, const QString& sqlState = {});

    const QString& mensagem() const { return mMensagem; }
    long codigo() const { return mCodigo; }
    const QString& sqlState() const { return mSqlState; }

    // Update conflict, deadlock or lock timeout: the transaction may be tried again.
    bool conflito() const;
    // A primary key or unique index refused a duplicate value.
    bool violacaoUnica() const;
    // The connection to the database is gone (network, server stopped or shut down).
    bool conexaoPerdida() const;
    // The database file is locked by another engine: another program opened it directly, or a
    // server serves it.
    bool arquivoEmUso() const;

private:
    QString mMensagem;
    long mCodigo;
    QString mSqlState;
};

} // namespace fb
