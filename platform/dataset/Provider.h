#pragma once

// Reads a view's query into rows and turns a change log into INSERT, UPDATE and DELETE by key.
#include "platform/dataset/DefCampo.h"
#include "platform/dataset/Linha.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

namespace fb {
class Comando;
class Transacao;
} // namespace fb

namespace dataset {

class Query;

using Parametros = QList<std::pair<QString, QVariant>>;

// One change waiting to be written: what kind, the row's values now and as last read.
struct Alteracao {
    enum class Tipo { Insercao, Atualizacao, Exclusao };
    Tipo tipo;
    const QList<QVariant>* valores;   // current values (insert, update)
    const QList<QVariant>* originais; // values as read or last saved (update, delete)
};

// A view's query left open on its own read transaction, handing its rows out a few at a time.
// Read-only read-committed transactions hold back no garbage collection, so a read may stay open
// while the user looks at the first rows.
class Leitura {
public:
    Leitura(std::unique_ptr<fb::Transacao> transacao, std::unique_ptr<fb::Comando> comando,
            QList<qsizetype> origem, QList<TipoCampo> tipos);
    ~Leitura();
    Leitura(const Leitura&) = delete;
    Leitura& operator=(const Leitura&) = delete;

    // Up to `quantidade` more rows (every remaining one when 0 or less), values in the order of
    // the fields, packed in the fields' format; the result's end commits and closes the read.
    QList<Linha> proximas(qsizetype quantidade);
    bool terminou() const { return !mComando; }

private:
    std::unique_ptr<fb::Transacao> mTransacao;
    std::unique_ptr<fb::Comando> mComando; // declared after its transaction: freed before it
    QList<qsizetype> mOrigem;              // column of each field; -1 for calculated fields
    FormatoLinha mFormato;
    QList<QVariant> mValores; // one row's values while it is packed
};

class Provider {
public:
    explicit Provider(Query& query)
        : mQuery(query) {}

    Query& query() const { return mQuery; }

    // The table changes are written to: the table-name handler's answer when there is one,
    // otherwise the table the statement reads from.
    std::function<QString()> onGetTableName;
    QString nomeTabela() const;

    // Runs the query with the parameters and answers every row, values in the order of the
    // fields; when `campos` is empty it is filled from the result's columns.
    QList<Linha> le(QList<DefCampo>& campos, const Parametros& parametros) const;
    // The same, leaving the rows to be read as they are needed.
    std::unique_ptr<Leitura> abreLeitura(QList<DefCampo>& campos,
                                         const Parametros& parametros) const;

    // Writes the changes in order inside the caller's transaction. Updates and deletes find
    // their row by the original values of the key fields; a change the database refuses, or a
    // row that is no longer there, throws and leaves the rest unwritten.
    void aplica(fb::Transacao& transacao, const QList<DefCampo>& campos,
                const QList<Alteracao>& alteracoes) const;

private:
    Query& mQuery;
};

} // namespace dataset
