/*
 * Reads a query's rows into field-typed rows and writes a dataset's change log back to its table.
 * abreLeitura opens a read transaction and statement, binds the parameters, matches each field to
 * a result column, deriving the fields from the columns when none are declared, and hands both to
 * a Leitura. The Leitura's proximas fetches rows in batches, converts them and commits the read
 * transaction when the result ends. aplica turns each insert, update or delete of the log into a
 * parameterised statement on the table named by nomeTabela, run inside the caller's transaction.
 */
#include "platform/dataset/Provider.h"

#include "platform/dataset/Query.h"
#include "platform/dataset/Valores.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbErroUso.h"
#include "platform/fb/FbTransacao.h"

#include <QHash>
#include <QRegularExpression>
#include <ibase.h>
#include <memory>

namespace dataset {

namespace {

// Maps a Firebird column description to a field: the name upper-cased and the kind from the SQL
// type; the other flags keep their defaults.
DefCampo campoDaColuna(const fb::Coluna& c) {
    DefCampo d;
    d.nome = c.nome.toUpper();
    switch (c.tipoSql) {
    // CHAR columns are marked fixed because the server pads them with blanks.
    case SQL_TEXT:
        d.tipo = TipoCampo::Texto;
        d.fixo = true;
        d.tamanho = static_cast<int>(c.caracteres);
        break;
    case SQL_VARYING:
        d.tipo = TipoCampo::Texto;
        d.tamanho = static_cast<int>(c.caracteres);
        break;
    case SQL_SHORT:
    case SQL_LONG:
        // A negative scale means a NUMERIC or DECIMAL column stored as a scaled integer, so it
        // becomes a BCD field.
        d.tipo = c.escala < 0 ? TipoCampo::BCD : TipoCampo::Inteiro;
        break;
    case SQL_INT64:
        d.tipo = c.escala < 0 ? TipoCampo::BCD : TipoCampo::Inteiro64;
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        d.tipo = TipoCampo::Real;
        break;
    case SQL_TIMESTAMP:
        d.tipo = TipoCampo::DataHora;
        break;
    case SQL_TYPE_DATE:
        d.tipo = TipoCampo::Data;
        break;
    case SQL_TYPE_TIME:
        d.tipo = TipoCampo::Hora;
        break;
    case SQL_BLOB:
        // Blob subtype 1 holds text and becomes a Memo; any other subtype is kept as raw bytes.
        d.tipo = c.subtipo == 1 ? TipoCampo::Memo : TipoCampo::Blob;
        break;
    case SQL_BOOLEAN:
        d.tipo = TipoCampo::Booleano;
        break;
    // An SQL type not listed above is read as text.
    default:
        d.tipo = TipoCampo::Texto;
        break;
    }
    return d;
}

// Names come from the program's own declarations; anything but a plain identifier is quoted.
QString identificador(const QString& nome) {
    // Only an upper-case plain identifier stays unquoted: ITEM-1 becomes "ITEM-1", A"B becomes
    // "A""B", and a lower-case name is quoted too.
    static const QRegularExpression simples(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (simples.match(nome).hasMatch()) {
        return nome;
    }
    QString q = nome;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Binds each parameter the statement declares, looked up by name regardless of case. The first
// matching pair wins, pairs the statement does not use are ignored, and a missing value throws
// before the statement runs.
void defineParametros(fb::Comando& c, const Parametros& parametros) {
    for (const QString& nome : c.parametros()) {
        const auto it = std::find_if(parametros.begin(), parametros.end(), [&](const auto& p) {
            return p.first.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (it == parametros.end()) {
            throw fb::ErroUso(QStringLiteral("Parâmetro '%1' sem valor.").arg(nome));
        }
        c.define(nome, it->second);
    }
}

} // namespace

// A handler, when set, takes the place of parsing the statement.
QString Provider::nomeTabela() const {
    if (onGetTableName) {
        return onGetTableName().toUpper();
    }
    // Takes the word after the first "from" in the text: "select * from pedidos p" gives PEDIDOS.
    // A quoted table name does not match and leads to the error below.
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z0-9_$]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(mQuery.texto());
    if (!m.hasMatch()) {
        throw fb::ErroUso(QStringLiteral("Não foi possível determinar a tabela da consulta."));
    }
    return m.captured(1).toUpper();
}

// Owns the transaction and statement; origem maps each field to its result column, -1 for
// calculated fields.
Leitura::Leitura(std::unique_ptr<fb::Transacao> transacao, std::unique_ptr<fb::Comando> comando,
                 QList<qsizetype> origem, QList<TipoCampo> tipos)
    : mTransacao(std::move(transacao))
    , mComando(std::move(comando))
    , mOrigem(std::move(origem))
    , mFormato(tipos) {}

Leitura::~Leitura() = default;

// A quantidade of zero or less reads to the end of the result.
QList<Linha> Leitura::proximas(qsizetype quantidade) {
    QList<Linha> linhas;
    // Once the result has ended the statement is gone, so further calls return an empty list.
    if (!mComando) {
        return linhas;
    }
    if (quantidade > 0) {
        linhas.reserve(quantidade);
    }
    while (quantidade <= 0 || linhas.size() < quantidade) {
        if (!mComando->proxima()) {
            // At the end of the result the statement is released before its read transaction is
            // committed; from then on the Leitura holds neither.
            mComando.reset();
            mTransacao->commit();
            mTransacao.reset();
            break;
        }
        // The value buffer is reused for every row; each Linha copies the values into its own
        // block.
        mValores.resize(mOrigem.size());
        for (qsizetype f = 0; f < mOrigem.size(); ++f) {
            // Calculated fields start null. Conversion gives every other value its field's type,
            // as the Linha constructor requires.
            mValores[f] = mOrigem[f] < 0
                              ? QVariant()
                              : ConverteValor(mComando->valor(mOrigem[f]), mFormato.tipo(f));
        }
        linhas.append(Linha(mFormato, mValores));
    }
    return linhas;
}

// Reads every row in one go: the Leitura is drained, its transaction committed, and it is
// destroyed on return.
QList<Linha> Provider::le(QList<DefCampo>& campos, const Parametros& parametros) const {
    return abreLeitura(campos, parametros)->proximas(0);
}

std::unique_ptr<Leitura> Provider::abreLeitura(QList<DefCampo>& campos,
                                               const Parametros& parametros) const {
    // If anything below throws, the unique pointers free the statement and then the transaction,
    // in reverse order of creation.
    auto t = std::make_unique<fb::Transacao>(mQuery.conexao(), fb::Transacao::Modo::Leitura);
    auto c = std::make_unique<fb::Comando>(
        *t, mQuery.texto(), mQuery.guardaPreparo() ? fb::Preparo::Guardado : fb::Preparo::Unico);
    defineParametros(*c, parametros);
    // With no declared fields, the caller's list is filled from the result columns, so later opens
    // find it filled and reuse it.
    if (campos.isEmpty()) {
        for (qsizetype i = 0; i < c->numeroColunas(); ++i) {
            campos << campoDaColuna(c->coluna(i));
        }
    }
    QList<qsizetype> origem;
    QList<TipoCampo> tipos;
    origem.reserve(campos.size());
    tipos.reserve(campos.size());
    for (const DefCampo& d : campos) {
        tipos << d.tipo;
        if (d.calculado) {
            origem << -1;
            continue;
        }
        // Fields are matched to columns by name, so the field order need not follow the select
        // list.
        const qsizetype i = c->indiceColuna(d.nome);
        if (i < 0) {
            throw fb::ErroUso(QStringLiteral("Campo '%1' não encontrado.").arg(d.nome));
        }
        origem << i;
    }
    // Runs only after every parameter is bound and every stored field has found its column.
    c->executa();
    return std::make_unique<Leitura>(std::move(t), std::move(c), std::move(origem),
                                     std::move(tipos));
}

// Builds and runs one statement per logged change, in the log's order; nothing is committed here.
void Provider::aplica(fb::Transacao& transacao, const QList<DefCampo>& campos,
                      const QList<Alteracao>& alteracoes) const {
    const QString tabela = identificador(nomeTabela());
    QList<qsizetype> chaves;
    QStringList colunas;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        colunas << identificador(campos[i].nome);
        if (campos[i].chave) {
            chaves << i;
        }
    }
    // Prepared statements are reused within one apply: a log of many rows repeats a few shapes.
    QHash<QString, std::shared_ptr<fb::Comando>> preparados;
    // For a new text, preparados[sql] inserts an empty pointer, so each distinct statement is
    // prepared only on its first use.
    const auto comando = [&](const QString& sql) {
        auto& c = preparados[sql];
        if (!c) {
            c = std::make_shared<fb::Comando>(transacao, sql);
        }
        return c;
    };
    // Appends the key condition, numbering its placeholders after those already collected. It uses
    // the original key values, so a row whose key was edited is still found. It throws when no
    // field is a key.
    const auto condicaoChave = [&](QString& sql, QList<QVariant>& valores,
                                   const QList<QVariant>& originais) {
        if (chaves.isEmpty()) {
            throw fb::ErroUso(
                QStringLiteral("A tabela %1 não tem campo chave definido.").arg(tabela));
        }
        QStringList partes;
        for (const qsizetype k : chaves) {
            partes << colunas[k] + QStringLiteral(" = :k%1").arg(valores.size());
            valores << originais[k];
        }
        sql += QStringLiteral(" where ") + partes.join(QStringLiteral(" and "));
    };

    for (const Alteracao& a : alteracoes) {
        QString sql;
        QList<QVariant> valores;
        switch (a.tipo) {
        case Alteracao::Tipo::Insercao: {
            QStringList escritas, marcas;
            for (qsizetype i = 0; i < campos.size(); ++i) {
                // Only non-calculated, non-null fields are written, so each distinct set of null
                // fields gives its own statement text in the cache.
                if (!campos[i].calculado && !(*a.valores)[i].isNull()) {
                    escritas << colunas[i];
                    marcas << QStringLiteral(":k%1").arg(valores.size());
                    valores << (*a.valores)[i];
                }
            }
            sql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(tabela, escritas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
            break;
        }
        case Alteracao::Tipo::Atualizacao: {
            QStringList atribuicoes;
            for (qsizetype i = 0; i < campos.size(); ++i) {
                // Example: with key ID and only NOME changed, this gives "update T set NOME = :k0
                // where ID = :k1", bound to the new name and the original ID.
                if (!campos[i].calculado && !ValoresIguais((*a.valores)[i], (*a.originais)[i])) {
                    atribuicoes << colunas[i] + QStringLiteral(" = :k%1").arg(valores.size());
                    valores << (*a.valores)[i];
                }
            }
            // An update with no changed column runs no statement and skips the affected-rows
            // check.
            if (atribuicoes.isEmpty()) {
                continue;
            }
            sql =
                QStringLiteral("update %1 set %2").arg(tabela, atribuicoes.join(QLatin1Char(',')));
            condicaoChave(sql, valores, *a.originais);
            break;
        }
        case Alteracao::Tipo::Exclusao:
            sql = QStringLiteral("delete from %1").arg(tabela);
            condicaoChave(sql, valores, *a.originais);
            break;
        }
        const auto c = comando(sql);
        // Parameters are bound by their generated names k0, k1 and so on, in the order they were
        // collected.
        for (qsizetype i = 0; i < valores.size(); ++i) {
            c->define(QStringLiteral("k%1").arg(i), valores[i]);
        }
        c->executa();
        // An update or delete that reaches no row throws. Statements already run in this call stay
        // in the caller's transaction.
        if (a.tipo != Alteracao::Tipo::Insercao && c->linhasAfetadas() == 0) {
            throw fb::Erro(
                QStringLiteral("Registro não encontrado ou alterado por outro usuário (%1).")
                    .arg(tabela));
        }
    }
}

} // namespace dataset
