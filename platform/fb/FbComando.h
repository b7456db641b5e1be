#pragma once

// A prepared statement with named parameters, run in a transaction; a select is read row by row.
#include "platform/fb/FbObjeto.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace fb {

class Transacao;
struct ComandoGuardado;
namespace api {
class Status;
}

// How a statement is prepared: for this Comando alone, or kept by the connection for the next
// Comando of the same text on it (the few statements a workstation runs again and again, where a
// prepare through a server costs a network round trip each time).
enum class Preparo { Unico, Guardado };

// What the database says of one result column.
struct Coluna {
    QString nome;        // alias as the statement names it
    unsigned tipoSql;    // SQL_LONG, SQL_VARYING, ... without the nullable bit
    int escala = 0;      // negative for NUMERIC/DECIMAL
    int subtipo = 0;     // 1 for a text blob
    unsigned caracteres; // declared length in characters for text columns
};

class Comando {
public:
    Comando(Transacao& transacao, const QString& sql, Preparo preparo = Preparo::Unico);
    ~Comando();
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;

    // Distinct parameter names, in order of first appearance.
    const QStringList& parametros() const { return mNomesDistintos; }
    // Sets every occurrence of the parameter (names compare without regard to case); a null
    // QVariant is NULL.
    void define(const QString& nome, const QVariant& valor);

    // Runs the statement; a select opens its cursor, to be read with proxima().
    void executa();
    bool proxima();
    // Rows inserted, changed or deleted by the last executa().
    quint64 linhasAfetadas() const;

    qsizetype numeroColunas() const { return mColunas.size(); }
    const Coluna& coluna(qsizetype i) const { return mColunas[i]; }
    qsizetype indiceColuna(const QString& nome) const;
    // Value of a column of the current row: int, qlonglong, double, QString, QDate, QTime,
    // QDateTime, QByteArray or bool; a null QVariant for NULL.
    QVariant valor(qsizetype i) const;
    QVariant valor(const QString& nome) const;

private:
    struct Entrada;
    // Where a column's value lies in the output buffer.
    struct Posicao {
        unsigned deslocamento, deslocamentoNulo, bytes, charset;
    };
    // Prepares the statement, or takes the kept one, and reads what its metadata say.
    void prepara(const QByteArray& texto);
    void montaEntrada();
    QByteArray leBlob(ISC_QUAD id) const;

    Transacao& mTransacao;
    // The kept statement this Comando runs, marked in use while it lives.
    std::shared_ptr<ComandoGuardado> mGuardado;
    // The metadata come before the statement and its cursor, so that they go after them: the
    // statement holds references of its own to its metadata.
    std::unique_ptr<Entrada> mEntrada;
    api::Ref<Firebird::IMessageMetadata> mSaida;
    api::Ref<Firebird::IStatement> mComando;
    api::Ref<Firebird::IResultSet> mCursor;
    std::vector<unsigned char> mBufferSaida;
    QList<Coluna> mColunas;
    std::vector<Posicao> mPosicoes;
    std::unique_ptr<api::Status> mStatus;
    QStringList mNomesPosicionais;
    QStringList mNomesDistintos;
    QList<QVariant> mValores;
    bool mSelect = false;
};

// Runs a statement as written, with no parameters: structure statements and procedure bodies,
// whose ":NAME" are the procedure's own variables.
void ExecutaTexto(Transacao& transacao, const QString& sql);

} // namespace fb
