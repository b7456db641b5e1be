/*
 * Describes columns in one text form, "NAME type[(size)][ not null]", from two sources: the
 * database's system tables and a view's field definitions, so that a test can compare the two
 * lists. The two key functions give primary-key columns from each side in key order. consulta runs
 * each system-table query in a read-only transaction and hands each row to a lambda that builds
 * the list.
 */
#include "tests/apoio/uColunasBanco.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"

#include <QHash>

namespace {

QString descreve(const QString& nome, const QString& tipo, int tamanho, bool obrigatorio) {
    // For example, ("NOME", "varchar", 40, true) gives "NOME varchar(40) not null", and ("ID",
    // "integer", 0, false) gives "ID integer".
    return nome + ' ' + tipo + (tamanho > 0 ? QStringLiteral("(%1)").arg(tamanho) : QString()) +
           (obrigatorio ? QStringLiteral(" not null") : QString());
}

// Runs a query over the system tables and hands each row to the reader.
template <class Leitor>
void consulta(fb::Conexao& conexao, const QString& sql, const QString& tabela, Leitor&& le) {
    // The transaction is committed only after every row was handed over; an exception from the
    // reader leaves it to the transaction's destructor.
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    fb::Comando q(t, sql);
    q.define(QStringLiteral("pTabela"), tabela);
    q.executa();
    while (q.proxima()) {
        le(q);
    }
    t.commit();
}

} // namespace

QStringList ColunasNoBanco(fb::Conexao& conexao, const QString& tabela) {
    // A type code not in this map is shown as its number, so an unexpected type shows up in a
    // mismatch and is not lost.
    static const QHash<int, QString> tipos{{8, "integer"},  {27, "double"},    {14, "char"},
                                           {37, "varchar"}, {35, "timestamp"}, {12, "date"},
                                           {13, "time"},    {261, "blob"}};
    QStringList colunas;
    // Names are trimmed because the system tables pad them with blanks.
    consulta(conexao,
             QStringLiteral("select trim(rf.rdb$field_name), f.rdb$field_type, "
                            "coalesce(f.rdb$character_length, 0), "
                            "coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0) "
                            "from rdb$relation_fields rf "
                            "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                            "where rf.rdb$relation_name = :pTabela "
                            "order by rf.rdb$field_position"),
             tabela, [&](fb::Comando& q) {
                 const int tipo = q.valor(1).toInt();
                 colunas << descreve(
                     q.valor(0).toString(), tipos.value(tipo, QString::number(tipo)),
                     tipo == 14 || tipo == 37 ? q.valor(2).toInt() : 0, q.valor(3).toInt() != 0);
             });
    return colunas;
}

// Empty when the table has no primary key, or when the table name, which is matched exactly, is
// not found.
QStringList ChaveNoBanco(fb::Conexao& conexao, const QString& tabela) {
    QStringList chave;
    consulta(conexao,
             QStringLiteral("select trim(s.rdb$field_name) from rdb$relation_constraints rc "
                            "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
                            "where rc.rdb$relation_name = :pTabela "
                            "and rc.rdb$constraint_type = 'PRIMARY KEY' "
                            "order by s.rdb$field_position"),
             tabela, [&](fb::Comando& q) { chave << q.valor(0).toString(); });
    return chave;
}

QStringList ColunasDeclaradas(const dataset::ClientDataSet& view) {
    using dataset::TipoCampo;
    // Text has no entry here because it becomes char or varchar by d.fixo. A type outside the map
    // gives an empty type name.
    static const QHash<TipoCampo, QString> tipos{
        {TipoCampo::Inteiro, "integer"},    {TipoCampo::Real, "double"},
        {TipoCampo::DataHora, "timestamp"}, {TipoCampo::Data, "date"},
        {TipoCampo::Hora, "time"},          {TipoCampo::Memo, "blob"}};
    QStringList colunas;
    for (const dataset::DefCampo& d : view.campos()) {
        // Calculated fields have no column in the table, so they would always mismatch.
        if (d.calculado) {
            continue;
        }
        const bool texto = d.tipo == TipoCampo::Texto;
        colunas << descreve(d.nome, texto ? (d.fixo ? "char" : "varchar") : tipos.value(d.tipo),
                            texto ? d.tamanho : 0, d.obrigatorio);
    }
    return colunas;
}

QStringList ChaveDeclarada(const dataset::ClientDataSet& view) {
    QStringList chave;
    for (const dataset::DefCampo& d : view.campos()) {
        if (d.chave) {
            chave << d.nome;
        }
    }
    return chave;
}
