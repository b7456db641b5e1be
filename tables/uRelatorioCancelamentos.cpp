/*
 * Asks for a date range, reads the cancellations in it and draws them as a paged table report.
 * PerguntaRelatorioCancelamentos checks both days before MostraRelatorioCancelamentos fetches the
 * events and hands a drawing callback to MostraRelatorio. DesenhaRelatorioCancelamentos writes the
 * title and period, then the column header at kTitulo. It adds one row per event, mapped through
 * kTextos, and ends with a line giving the count and total. PaginasRelatorio places the columns
 * and starts new pages through novaPagina.
 */
#include "tables/uRelatorioCancelamentos.h"

#include "lib/uFormatacao.h"
#include "lib/uRelogio.h"
#include "tables/uTextoHistorico.h"
#include "ui/uDialogos.h"
#include "ui/uPaginasRelatorio.h"

namespace {

// Moment, table, description, quantity, amount, user, authorised by, workstation, reason.
const QList<ColunaRelatorio> kColunas{
    {QStringLiteral("Data/Hora"), 0, 30, Qt::AlignLeft},
    {QStringLiteral("Mesa"), 31, 8, Qt::AlignRight},
    {QStringLiteral("Descrição"), 41, 40, Qt::AlignLeft},
    {QStringLiteral("Quant."), 82, 12, Qt::AlignRight},
    {QStringLiteral("Valor"), 95, 14, Qt::AlignRight},
    {QStringLiteral("Usuário"), 111, 18, Qt::AlignLeft},
    {QStringLiteral("Autorizou"), 130, 18, Qt::AlignLeft},
    {QStringLiteral("Estação"), 149, 16, Qt::AlignLeft},
    {QStringLiteral("Motivo"), 166, 30, Qt::AlignLeft},
};
// The index in TextosHistorico of each column's text; the table's number is the event's own.
const QList<int> kTextos{0, -1, 3, 4, 5, 6, 7, 8, 9};

// The title takes heights 0 to 9 and the period 9 to 15, so the column header starts one unit
// below them.
constexpr double kTitulo = 16; // the title's band, on the first page

// Today is offered as the default. Cancelling the dialog answers nullopt silently, while an
// unparsable text warns first. Either one stops PerguntaRelatorioCancelamentos.
std::optional<QDate> leData(const QString& rotulo) {
    const std::optional<QString> texto = Dialogos::InputBox(
        QStringLiteral("Relatório de Cancelamentos"), rotulo, FormataDataBR(DataAtual()));
    if (!texto) {
        return std::nullopt;
    }
    // The text is trimmed before parsing, so surrounding spaces do not make the date invalid.
    const QDate data = QDate::fromString(texto->trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        Dialogos::MostraAviso(QStringLiteral("Data inválida: \"%1\". Informe a data como "
                                             "dd/mm/aaaa.")
                                  .arg(texto->trimmed()));
        return std::nullopt;
    }
    return data;
}

} // namespace

int DesenhaRelatorioCancelamentos(QPainter& pintor, const QList<EventoMesa>& cancelamentos,
                                  const QDate& de, const QDate& ate,
                                  const std::function<void()>& novaPagina) {
    PaginasRelatorio p(pintor, kColunas, 7, novaPagina);
    p.fonte(14, true);
    p.texto(0, 0, p.largura(), 9, Qt::AlignHCenter, QStringLiteral("Relatório de Cancelamentos"));
    p.fonte(9, false);
    p.texto(0, 9, p.largura(), 6, Qt::AlignHCenter,
            QStringLiteral("Período: %1 a %2").arg(FormataDataBR(de), FormataDataBR(ate)));
    p.cabecalho(kTitulo);
    double total = 0;
    for (const EventoMesa& e : cancelamentos) {
        const QStringList historico = TextosHistorico(e);
        QStringList textos;
        for (const int i : kTextos) {
            // An index of -1 takes the event's own table number; every other column takes the
            // matching entry of TextosHistorico. kColunas and kTextos must therefore keep the same
            // length and order.
            textos << (i < 0 ? e.numeroMesa : historico[i]);
        }
        p.linhaTabela(textos);
        // The total sums precoTotal of every event listed, whatever text the Valor column shows.
        total += e.precoTotal;
    }
    // The footer is placed from the top that espaco answers for two lines' height: the rule at
    // topo + 1 and the text at topo + 2.
    const double topo = p.espaco(2 * PaginasRelatorio::kLinha);
    p.linha(topo + 1);
    p.fonte(8, true);
    p.texto(0, topo + 2, p.largura(), PaginasRelatorio::kLinha, Qt::AlignLeft,
            QStringLiteral("%1 itens cancelados, R$ %2")
                .arg(cancelamentos.size())
                .arg(FormatFloatBR(QStringLiteral("###,###,##0.00"), total)));
    return p.termina();
}

void MostraRelatorioCancelamentos(const QDate& de, const QDate& ate, QWidget* parent) {
    // The events are read once, before the preview. The drawing lambda captures them, de and ate
    // by reference, so it relies on MostraRelatorio using it before this call returns.
    const QList<EventoMesa> cancelamentos = CancelamentosPeriodo(de, ate);
    MostraRelatorio(
        QStringLiteral("RelCancelamentos.pdf"),
        [&](QPainter& pintor, const std::function<void()>& novaPagina) {
            DesenhaRelatorioCancelamentos(pintor, cancelamentos, de, ate, novaPagina);
        },
        parent);
}

void PerguntaRelatorioCancelamentos(QWidget* parent) {
    const std::optional<QDate> de = leData(QStringLiteral("Data inicial (dd/mm/aaaa):"));
    if (!de) {
        return;
    }
    const std::optional<QDate> ate = leData(QStringLiteral("Data final (dd/mm/aaaa):"));
    if (!ate) {
        return;
    }
    // Equal days are accepted and give a one-day report.
    if (*ate < *de) {
        Dialogos::MostraAviso(QStringLiteral("A data final é anterior à data inicial."));
        return;
    }
    MostraRelatorioCancelamentos(*de, *ate, parent);
}
