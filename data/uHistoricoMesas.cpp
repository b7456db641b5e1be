/*
 * Writes and reads the trail of cancelled account items in mesas_cancelamentos and builds an
 * account's history from it and from mesas_itens. GravaCancelamento copies a live item into the
 * trail inside the caller's transaction. HistoricoConta and CancelamentosPeriodo each read in a
 * transaction of their own, commit it and turn the rows into EventoMesa values. kColunasTrilha and
 * cancelamento must keep the same column order. PerfilTemDireito checks one right of a profile in
 * mesas_direitos_perfil.
 */
#include "data/uHistoricoMesas.h"

#include "lib/uLibrary.h"
#include "lib/uRelogio.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"

#include <QHash>
#include <algorithm>

namespace {

// A text for a column of that size; empty text is stored as null.
QVariant texto(const QString& t, qsizetype tamanho) {
    // ("", 20) gives null; a 25-character text keeps its first 20 characters.
    return t.isEmpty() ? QVariant() : QVariant(t.left(tamanho));
}

QDateTime momento(const QVariant& data, const QVariant& hora) {
    // No date gives an invalid QDateTime. A null hora means midnight; otherwise only the date part
    // of data and the time part of hora are combined.
    if (data.isNull()) {
        return {};
    }
    return QDateTime(data.toDateTime().date(),
                     hora.isNull() ? QTime(0, 0) : hora.toDateTime().time());
}

// cancelamento reads these by position, 0 to 10, so adding or moving a column here must move its
// indices there.
const QString kColunasTrilha =
    QStringLiteral("c.id_item, c.numero_mesa, c.descricao, c.quant, c.preco_total, c.usuario, "
                   "c.autorizado_por, c.estacao, c.data_hora, c.motivo, c.motivo_texto");

// A row read with kColunasTrilha.
EventoMesa cancelamento(const fb::Comando& c) {
    // Index 8, data_hora, becomes the event's time; the cancellation record takes user,
    // authoriser, station, reason and reason text from indices 5, 6, 7, 9 and 10.
    EventoMesa e{EventoMesa::Tipo::Cancelamento, c.valor(8).toDateTime()};
    e.idItem = c.valor(0).toInt();
    e.numeroMesa = c.valor(1).toString();
    e.descricao = c.valor(2).toString();
    e.quant = c.valor(3).toDouble();
    e.precoTotal = c.valor(4).toDouble();
    e.cancelamento = {c.valor(5).toString(), c.valor(6).toString(), c.valor(7).toString(),
                      c.valor(9).toString(), c.valor(10).toString()};
    return e;
}

} // namespace

void GravaCancelamento(fb::Transacao& t, int pIDItem, int pIDConta,
                       const RegistroCancelamento& pRegistro) {
    // The select copies the item's own values. An item not on pIDConta, or already cancelled,
    // matches no row, and nothing is inserted. The row is written in the caller's transaction,
    // which the caller commits.
    fb::Comando c(
        t,
        QStringLiteral(
            "insert into mesas_cancelamentos (id, id_item, id_conta, numero_mesa, id_produto, "
            "descricao, quant, preco_total, usuario, autorizado_por, estacao, data_hora, "
            "motivo, motivo_texto) "
            "select gen_id(mesas_cancelamentos_id, 1), i.id, i.id_mesa, a.numero_mesa, "
            "i.id_produto, i.descricao, i.quant, i.preco_total, "
            "cast(:pUsuario as varchar(20)), cast(:pAutorizado as varchar(20)), "
            "cast(:pEstacao as varchar(60)), cast(:pMomento as timestamp), "
            "cast(:pMotivo as varchar(30)), cast(:pTexto as varchar(100)) "
            "from mesas_itens i join mesas_abertas a on a.id = i.id_mesa "
            "where i.id = :pItem and i.id_mesa = :pConta and i.cancelado = 'N'"),
        fb::Preparo::Guardado);
    // User, station and reason are cut to their column widths and stored even when empty; the
    // authoriser and the free text become null when empty.
    c.define(QStringLiteral("pUsuario"), pRegistro.usuario.left(20));
    c.define(QStringLiteral("pAutorizado"), texto(pRegistro.autorizadoPor, 20));
    c.define(QStringLiteral("pEstacao"), pRegistro.estacao.left(60));
    // The moment comes from the program's clock through DataAtual and HoraAtual, not from the
    // database's clock.
    c.define(QStringLiteral("pMomento"), QDateTime(DataAtual(), HoraAtual()));
    c.define(QStringLiteral("pMotivo"), pRegistro.motivo.left(30));
    c.define(QStringLiteral("pTexto"), texto(pRegistro.motivoTexto, 100));
    c.define(QStringLiteral("pItem"), pIDItem);
    c.define(QStringLiteral("pConta"), pIDConta);
    c.executa();
}

QList<EventoMesa> HistoricoConta(int pIDConta) {
    fb::Transacao t = IniciaTransacao();
    QList<EventoMesa> eventos;
    fb::Comando conta(t, QStringLiteral("select a.numero_mesa, a.data, a.hora "
                                        "from mesas_abertas a where a.id = :pConta"));
    conta.define(QStringLiteral("pConta"), pIDConta);
    conta.executa();
    // An unknown account gives an empty list, not even an opening event.
    if (!conta.proxima()) {
        t.commit();
        return eventos;
    }
    const QString numero = conta.valor(0).toString();
    const QDateTime abertura = momento(conta.valor(1), conta.valor(2));
    eventos.append({EventoMesa::Tipo::Abertura, abertura, 0, numero});

    QHash<int, EventoMesa> trilha;
    fb::Comando canc(t, QStringLiteral("select ") + kColunasTrilha +
                            QStringLiteral(" from mesas_cancelamentos c "
                                           "where c.id_conta = :pConta order by c.id"));
    canc.define(QStringLiteral("pConta"), pIDConta);
    canc.executa();
    while (canc.proxima()) {
        const EventoMesa e = cancelamento(canc);
        // Keyed by item: when one item has two trail rows, the one with the later id is read last
        // and replaces the earlier.
        trilha.insert(e.idItem, e);
    }

    fb::Comando itens(
        t, QStringLiteral("select i.id, i.descricao, i.quant, i.preco_total, i.cancelado, "
                          "i.id_mesa, i.id_mesa_origem, i.numero_mesa_orig, a.numero_mesa "
                          "from mesas_itens i left join mesas_abertas a on a.id = i.id_mesa "
                          "where i.id_mesa = :pConta or i.id_mesa_origem = :pConta "
                          "order by i.id"));
    itens.define(QStringLiteral("pConta"), pIDConta);
    itens.executa();
    QList<EventoMesa> cancelados;
    while (itens.proxima()) {
        EventoMesa e{EventoMesa::Tipo::Lancamento, {},
                     itens.valor(0).toInt(),       numero,
                     itens.valor(1).toString(),    itens.valor(2).toDouble(),
                     itens.valor(3).toDouble()};
        // The query matches either the current account or the origin; an item found only through
        // id_mesa_origem has since left this account.
        const bool aqui = itens.valor(5).toInt() == pIDConta;
        const int origem = itens.valor(6).toInt();
        if (!aqui) {
            // Launched here and moved to the account it is on now.
            eventos.append(e);
            e.tipo = EventoMesa::Tipo::TransferidoPara;
            // Taken from the left join, this is the number of the account the item is on now; it
            // is empty when that account row is gone.
            e.outraMesa = itens.valor(8).toString();
            eventos.append(e);
            continue;
        }
        // An item here whose origin is another account arrived by transfer; an origin of 0 or of
        // this account counts as a plain launch.
        if (origem > 0 && origem != pIDConta) {
            e.tipo = EventoMesa::Tipo::TransferidoDe;
            e.outraMesa = itens.valor(7).toString();
        }
        eventos.append(e);
        // A cancelled item with no trail row still gets a Cancelamento event, with no time, listed
        // before the timed ones.
        if (itens.valor(4).toString() == QLatin1String("S") && !trilha.contains(e.idItem)) {
            e.tipo = EventoMesa::Tipo::Cancelamento;
            e.outraMesa.clear();
            cancelados.append(e);
        }
    }
    t.commit();
    // The cancellations with their trail in time order, after those without one.
    QList<EventoMesa> comTrilha = trilha.values();
    // Cancellations at the same time are ordered by item id.
    std::sort(comTrilha.begin(), comTrilha.end(), [](const EventoMesa& a, const EventoMesa& b) {
        return std::pair(a.quando, a.idItem) < std::pair(b.quando, b.idItem);
    });
    return eventos + cancelados + comTrilha;
}

QList<EventoMesa> CancelamentosPeriodo(const QDate& pDe, const QDate& pAte) {
    fb::Transacao t = IniciaTransacao();
    fb::Comando c(t, QStringLiteral("select ") + kColunasTrilha +
                         QStringLiteral(" from mesas_cancelamentos c "
                                        "where c.data_hora >= :pDe and c.data_hora < :pAte "
                                        "order by c.data_hora, c.id"));
    c.define(QStringLiteral("pDe"), QDateTime(pDe, QTime(0, 0)));
    // The end is midnight of the day after pAte and is excluded, so both days count whole: pDe
    // equal to pAte covers that one day from 00:00 up to the next midnight.
    c.define(QStringLiteral("pAte"), QDateTime(pAte.addDays(1), QTime(0, 0)));
    c.executa();
    QList<EventoMesa> eventos;
    while (c.proxima()) {
        eventos.append(cancelamento(c));
    }
    t.commit();
    return eventos;
}

bool PerfilTemDireito(int pIDPerfil, const QString& pDireito) {
    // A matching row yields 1; with no row the result is null, so the profile lacks the right.
    return !ConsultaValor(
                QStringLiteral("select 1 from mesas_direitos_perfil d "
                               "where d.id_perfil = :pPerfil and d.direito = :pDireito"),
                {{QStringLiteral("pPerfil"), pIDPerfil}, {QStringLiteral("pDireito"), pDireito}})
                .isNull();
}
