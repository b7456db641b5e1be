#pragma once

// The trail of the table service: who cancelled which item, when, where and why (table
// MESAS_CANCELAMENTOS), and the history of an account and the cancellations of a period as the
// history window and the cancellation report read them.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace fb {
class Transacao;
}

// Who cancels an item, from where and why.
struct RegistroCancelamento {
    QString usuario{};
    QString autorizadoPor{}; // empty when no authorisation was asked
    QString estacao{};
    QString motivo{};
    QString motivoTexto{}; // what was typed for "Outro"
};

// Inside the cancel's own transaction, before the item's flag is set: writes the trail row of
// item pIDItem when it is a live item of account pIDConta, with copies of the item and of the
// account's table number and the clock's moment. A cancelled item or one of another account
// writes nothing. Texts longer than their columns are cut.
void GravaCancelamento(fb::Transacao& t, int pIDItem, int pIDConta,
                       const RegistroCancelamento& pRegistro);

// One line of a history or of the cancellation report.
struct EventoMesa {
    enum class Tipo { Abertura, Lancamento, TransferidoDe, TransferidoPara, Cancelamento };
    Tipo tipo = Tipo::Abertura;
    QDateTime quando{}; // invalid when the database holds no moment for it
    int idItem = 0;
    QString numeroMesa{};
    QString descricao{};
    double quant = 0;
    double precoTotal = 0;
    QString outraMesa{}; // the other table of a transfer
    RegistroCancelamento cancelamento{};
};

// What happened on account pIDConta, in time order: its opening; each item launched on it or
// moved away from it, in the order of launch (the items hold no moment of their own: these come
// right after the opening); the transfers in and out as the items record them (their last move);
// and each cancellation with its trail, or without one when the item was cancelled elsewhere.
QList<EventoMesa> HistoricoConta(int pIDConta);

// The cancellations of the trail from day pDe to day pAte, both included, in time order.
QList<EventoMesa> CancelamentosPeriodo(const QDate& pDe, const QDate& pAte);

// Whether the profile holds the right, a row of MESAS_DIREITOS_PERFIL.
bool PerfilTemDireito(int pIDPerfil, const QString& pDireito);
