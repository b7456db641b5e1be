/*
 * Builds the production window, a read-only grid of recent production tickets with buttons to
 * refresh, reprint and close. FormShow and Atualizar both run Atualiza through Dialogos::Executa.
 * Atualiza reads the tickets created in the last kHoras hours and refills the grid, selecting
 * again the ticket that was selected. Reimprimir reads the selected id back from the Pedido column
 * and asks for confirmation. It then calls ReimprimeTicketProducao and refreshes, so the Impresso
 * column shows the reprint.
 */
#include "tables/uFrmProducao.h"

#include "data/uConsultaProducao.h"
#include "lib/uFormatacao.h"
#include "lib/uRelogio.h"
#include "ui/uDialogos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The grid's column order, with kColunas as the count used for the table width and the cell loop.
// A new column goes before kColunas and needs a header label and a text in Atualiza at the same
// position.
enum Coluna { kPedido, kSetor, kMesa, kTipo, kHora, kEstado, kImpresso, kMotivo, kItens, kColunas };

QTableWidgetItem* celula(const QString& texto) {
    auto* item = new QTableWidgetItem(texto);
    // Cells are selectable but not editable, so the ticket id that idSelecionado parses back
    // cannot be typed over.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// When the ticket was first printed and, after a reprint, when that was.
QString impressao(const ResumoTicketProducao& t) {
    // An invalid impressoEm means the ticket was never printed, so the cell stays empty; a valid
    // reimpressoEm appends ", reimpresso" and the reprint time after the first time.
    if (!t.impressoEm.isValid()) {
        return {};
    }
    const QString primeira = FormataHoraBR(t.impressoEm.time());
    return t.reimpressoEm.isValid() ? QStringLiteral("%1, reimpresso %2")
                                          .arg(primeira, FormataHoraBR(t.reimpressoEm.time()))
                                    : primeira;
}

} // namespace

TFrmProducao::TFrmProducao(QWidget* parent)
    : TFrmPadrao(parent) {
    setWindowTitle(QStringLiteral("Produção"));
    setFixedSize(980, 480);
    GridTickets = new QTableWidget(0, kColunas, this);
    GridTickets->setObjectName(QStringLiteral("GridTickets"));
    GridTickets->setHorizontalHeaderLabels(
        {QStringLiteral("Pedido"), QStringLiteral("Setor"), QStringLiteral("Mesa"),
         QStringLiteral("Tipo"), QStringLiteral("Hora"), QStringLiteral("Situação"),
         QStringLiteral("Impresso"), QStringLiteral("Motivo"), QStringLiteral("Itens")});
    // Single whole-row selection makes the current row the one ticket that Reimprimir acts on.
    GridTickets->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridTickets->setSelectionMode(QAbstractItemView::SingleSelection);
    GridTickets->verticalHeader()->hide();
    GridTickets->horizontalHeader()->setStretchLastSection(true);

    BtnAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    BtnReimprimir = new QPushButton(QStringLiteral("&Reimprimir"), this);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton* b : {BtnAtualizar, BtnReimprimir, BtnFechar}) {
        b->setAutoDefault(false);
    }
    connect(BtnAtualizar, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { Atualiza(); }); });
    connect(BtnReimprimir, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { reimprime(); }); });
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnAtualizar);
    botoes->addWidget(BtnReimprimir);
    botoes->addStretch(1);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GridTickets, 1);
    layout->addLayout(botoes);
}

void TFrmProducao::FormShow() {
    Dialogos::Executa([this] { Atualiza(); });
}

int TFrmProducao::idSelecionado() const {
    const int linha = GridTickets->currentRow();
    // No current row answers 0, and reimprime treats 0 as nothing selected.
    return linha < 0 ? 0 : GridTickets->item(linha, kPedido)->text().toInt();
}

void TFrmProducao::Atualiza() {
    // The id is read before the rows are dropped, because setRowCount(0) deletes the items it is
    // read from.
    const int selecionado = idSelecionado();
    const QDateTime agora(DataAtual(), HoraAtual());
    const QList<ResumoTicketProducao> tickets =
        TicketsProducaoRecentes(agora.addSecs(-static_cast<qint64>(kHoras) * 3600));
    GridTickets->setRowCount(0);
    GridTickets->setRowCount(static_cast<int>(tickets.size()));
    for (int l = 0; l < tickets.size(); ++l) {
        const ResumoTicketProducao& t = tickets[l];
        // The texts follow the Coluna order, and textos[c] relies on there being exactly kColunas
        // of them.
        const QStringList textos{QString::number(t.id),
                                 t.setor,
                                 t.mesa,
                                 t.tipo,
                                 FormataHoraBR(t.criadoEm.time()),
                                 t.estado,
                                 impressao(t),
                                 t.motivo,
                                 t.itens};
        for (int c = 0; c < kColunas; ++c) {
            QTableWidgetItem* item = celula(textos[c]);
            // A ticket in state "falhou" is painted red in every column, so it stands out next to
            // its Motivo.
            if (t.estado == QLatin1String("falhou")) {
                item->setForeground(Qt::red);
            }
            GridTickets->setItem(l, c, item);
        }
        // The previous selection is restored only when that ticket is still inside the time
        // window.
        if (t.id == selecionado) {
            GridTickets->selectRow(l);
        }
    }
    GridTickets->resizeColumnsToContents();
}

void TFrmProducao::reimprime() {
    const int id = idSelecionado();
    if (id == 0) {
        Dialogos::MostraAviso(QStringLiteral("Selecione o pedido a reimprimir."));
        return;
    }
    if (!ConfirmaMensagem(QStringLiteral("Reimprimir o pedido %1? Ele sairá com o título "
                                         "REIMPRESSÃO.")
                              .arg(id))) {
        return;
    }
    // A false answer is reported as the ticket no longer existing. The grid is refreshed either
    // way.
    if (!ReimprimeTicketProducao(id)) {
        Dialogos::MostraAviso(QStringLiteral("O pedido %1 não existe mais.").arg(id));
    }
    Atualiza();
}
