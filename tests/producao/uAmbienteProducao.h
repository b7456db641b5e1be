/*
 * Test helpers that write production sectors, and their links to product groups and to single
 * products, straight into the database through ExecutaComando, then read the stored tickets back
 * for comparison. setor draws its ID from the PRODUCAO_SETOR generator before inserting, so the
 * caller can link groups and products to it. produtoDoGrupo builds on produtoAVenda and then sets
 * the group. consultaLinhas runs any select in a read-only transaction on gConexao and answers the
 * raw rows. ticketsGravados calls it once for the tickets joined to their sector and once more per
 * ticket for its items, producing TicketGravado values that compare whole.
 */
#pragma once

// Production sectors and their products written as the sector register would, and the tickets
// read back as the agent would find them.
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"
#include "tests/tables/uProgramaMesas.h"

#include <QList>
#include <QString>

namespace producao {

// A sector printing to `impressora`; answers its ID.
inline int setor(const QString& nome, const QString& impressora = {}) {
    // The ID is taken first so that the insert and the returned value agree.
    const int id = GeraID(QStringLiteral("PRODUCAO_SETOR"));
    // With no printer given, the default empty QString is bound as the printer.
    ExecutaComando(QStringLiteral("insert into producao_setor (id, nome, impressora) values "
                                  "(:pID, :pNome, :pImpressora)"),
                   {{"pID", id}, {"pNome", nome}, {"pImpressora", impressora}});
    return id;
}
inline void setorDoGrupo(int idGrupo, int idSetor) {
    ExecutaComando(QStringLiteral("insert into producao_setor_grupo (id_grupo, id_setor) values "
                                  "(:pGrupo, :pSetor)"),
                   {{"pGrupo", idGrupo}, {"pSetor", idSetor}});
}
inline void setorDoProduto(int idProduto, int idSetor) {
    ExecutaComando(QStringLiteral("insert into producao_setor_produto (id_produto, id_setor) "
                                  "values (:pProduto, :pSetor)"),
                   {{"pProduto", idProduto}, {"pSetor", idSetor}});
}
// A product on sale in group `idGrupo` (0 for none); answers its ID.
inline int produtoDoGrupo(const QString& descricao, int idGrupo, double preco = 10) {
    const int id = produtoAVenda(descricao, preco);
    // A group of 0 skips the update and leaves the product as produtoAVenda wrote it.
    if (idGrupo != 0) {
        ExecutaComando(QStringLiteral("update produtos set grupo = :pGrupo where id = :pID"),
                       {{"pGrupo", idGrupo}, {"pID", id}});
    }
    return id;
}

// A ticket as written: its sector's name, kind, table, note and lines ("2 X-BURGUER",
// "+ 1 BACON" for an addition).
struct TicketGravado {
    // Holds the database id only long enough to fetch the ticket's items; ticketsGravados sets it
    // back to 0 before answering.
    int id = 0;
    QString setor;
    QString tipo;
    QString mesa;
    QString nota;
    QString estado;
    // One entry per item in its stored order, as quantity then description, with "+ " in front for
    // an addition.
    QStringList linhas;
    // The defaulted comparison covers every field, so a test can compare the whole list against
    // expected tickets.
    bool operator==(const TicketGravado&) const = default;
};

// Every row of a select on the session connection.
inline QList<QVariantList> consultaLinhas(const QString& sql,
                                          const dataset::Parametros& parametros = {}) {
    // The read-only transaction lives only for this call and ends with the scope.
    fb::Transacao t(*gConexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, sql);
    // Every named parameter is bound before the command runs.
    for (const auto& [nome, valor] : parametros) {
        c.define(nome, valor);
    }
    c.executa();
    QList<QVariantList> linhas;
    while (c.proxima()) {
        QVariantList l;
        // Every column goes in select order, so callers read a value by its position in the
        // select.
        for (qsizetype i = 0; i < c.numeroColunas(); ++i) {
            l << c.valor(i);
        }
        linhas << l;
    }
    return linhas;
}

inline QList<TicketGravado> ticketsGravados() {
    QList<TicketGravado> tickets;
    // Ordering by ticket id keeps the returned list in a stable order.
    const QList<QVariantList> linhas = consultaLinhas(
        QStringLiteral("select t.id, s.nome, t.tipo, t.numero_mesa, t.nota, t.estado from "
                       "producao_ticket t join producao_setor s on s.id = t.id_setor "
                       "order by t.id"));
    for (const QVariantList& l : linhas) {
        // The braces follow the select's column order; the item lines are filled in below.
        TicketGravado t{l[0].toInt(),
                        l[1].toString(),
                        l[2].toString(),
                        l[3].toString(),
                        l[4].toString(),
                        l[5].toString(),
                        {}};
        // Items are read in their ordem order, so the line order in the result is fixed.
        for (const QVariantList& i :
             consultaLinhas(QStringLiteral("select quant, descricao, adicional from "
                                           "producao_ticket_item where id_ticket = :pID "
                                           "order by ordem"),
                            {{"pID", t.id}})) {
            // An adicional of "S" adds the prefix. The quantity goes through QString::arg(double),
            // so 2 prints as "2", giving "2 X-BURGUER" or "+ 1 BACON".
            t.linhas << QStringLiteral("%1%2 %3")
                            .arg(i[2].toString() == QLatin1String("S") ? "+ " : "")
                            .arg(i[0].toDouble())
                            .arg(i[1].toString());
        }
        // Zeroed so that comparisons do not depend on generated ticket IDs.
        t.id = 0;
        tickets << t;
    }
    return tickets;
}

} // namespace producao
