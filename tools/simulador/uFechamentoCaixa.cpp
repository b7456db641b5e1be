/*
 * Closes an open table account in one transaction run through ExecutaComRetentativa. The steps
 * are: lock the account row, read its items, set its status, commit. A lock conflict that outlasts
 * the retries is rethrown as a fresh fb::Erro holding only the user-facing text, and any other
 * error passes through unchanged.
 */
#include "tools/simulador/uFechamentoCaixa.h"

#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

namespace {

std::optional<ContaFechada> fecha(fb::Transacao& t, int idConta) {
    fb::Comando conta(t, QStringLiteral("select a.status, a.valor from mesas_abertas a "
                                        "where a.id = :pConta with lock"));
    conta.define(QStringLiteral("pConta"), idConta);
    conta.executa();
    // A missing row, or any status other than 0, returns empty without writing anything.
    if (!conta.proxima() || conta.valor(0).toInt() != 0) {
        return std::nullopt;
    }
    ContaFechada fechada;
    fechada.id = idConta;
    fechada.valor = conta.valor(1).toDouble();
    fb::Comando itens(t,
                      QStringLiteral("select i.id, i.cancelado, i.preco_total from mesas_itens i "
                                     "where i.id_mesa = :pConta order by i.id"));
    itens.define(QStringLiteral("pConta"), idConta);
    itens.executa();
    while (itens.proxima()) {
        fechada.itens << itens.valor(0).toInt();
        // Every item ID goes into the list, but only items whose cancelado is "N" add to the sum.
        if (itens.valor(1).toString() == QLatin1String("N")) {
            fechada.soma += itens.valor(2).toDouble();
        }
    }
    // Example: live items of 8.5 and 29.9 give soma 38.4 and status 3; if every item is cancelled,
    // soma is 0 and status is 2.
    fechada.status = fechada.soma != 0 ? 3 : 2;
    fb::Comando status(t, QStringLiteral("update mesas_abertas set status = :pStatus "
                                         "where id = :pConta"));
    status.define(QStringLiteral("pStatus"), fechada.status);
    status.define(QStringLiteral("pConta"), idConta);
    status.executa();
    t.commit();
    return fechada;
}

} // namespace

std::optional<ContaFechada> FechaContaNoCaixa(int idConta) {
    try {
        return ExecutaComRetentativa([idConta](fb::Transacao& t) { return fecha(t, idConta); });
    } catch (const fb::Erro& e) {
        if (e.conflito()) {
            throw fb::Erro(TextoErroBanco(e));
        }
        throw;
    }
}
