/*
 * Turns one history event into the row of texts shown under TitulosHistorico, column for column in
 * the same order. nomeEvento words the event, adding the other board's number for an opening or a
 * transfer. The cancellation record supplies the last four columns.
 */
#include "tables/uTextoHistorico.h"

#include "lib/uFormatacao.h"

namespace {

QString nomeEvento(const EventoMesa& e) {
    switch (e.tipo) {
    case EventoMesa::Tipo::Abertura:
        return QStringLiteral("ABERTURA DA MESA ") + e.numeroMesa;
    case EventoMesa::Tipo::Lancamento:
        return QStringLiteral("LANÇADO");
    case EventoMesa::Tipo::TransferidoDe:
        return QStringLiteral("TRANSFERIDO DA MESA ") + e.outraMesa;
    case EventoMesa::Tipo::TransferidoPara:
        return QStringLiteral("TRANSFERIDO PARA A MESA ") + e.outraMesa;
    case EventoMesa::Tipo::Cancelamento:
        return QStringLiteral("CANCELADO");
    }
    // Reached only by a type value outside the listed enumerators, which gives an empty event
    // text.
    return {};
}

} // namespace

const QStringList& TitulosHistorico() {
    // Built once on the first call and shared; TextosHistorico must answer its texts in this same
    // order.
    static const QStringList t{QStringLiteral("Data/Hora"), QStringLiteral("Evento"),
                               QStringLiteral("Item"),      QStringLiteral("Descrição"),
                               QStringLiteral("Quant."),    QStringLiteral("Valor"),
                               QStringLiteral("Usuário"),   QStringLiteral("Autorizado por"),
                               QStringLiteral("Estação"),   QStringLiteral("Motivo")};
    return t;
}

QStringList TextosHistorico(const EventoMesa& e) {
    // An opening concerns the board and not an item, so its item, quantity and value columns stay
    // empty.
    const bool item = e.tipo != EventoMesa::Tipo::Abertura;
    const RegistroCancelamento& c = e.cancelamento;
    QString motivo = c.motivo;
    // The typed text is added only when there is one, giving "reason: text"; with none the reason
    // stands alone.
    if (!c.motivoTexto.isEmpty()) {
        motivo += QStringLiteral(": ") + c.motivoTexto;
    }
    // Quantities are shown with three decimals and amounts with two.
    return {e.quando.isValid()
                ? FormataDataBR(e.quando.date()) + QLatin1Char(' ') + FormataHoraBR(e.quando.time())
                : QString(),
            nomeEvento(e),
            item ? QString::number(e.idItem) : QString(),
            e.descricao,
            item ? FormatFloatBR(QStringLiteral("0.000"), e.quant) : QString(),
            item ? FormatFloatBR(QStringLiteral("0.00"), e.precoTotal) : QString(),
            c.usuario,
            c.autorizadoPor,
            c.estacao,
            motivo};
}
