/*
 * Shows one account's history in a read-only grid. The constructor builds the grid with the column
 * titles from TitulosHistorico. FormShow reads HistoricoConta for the account and fills one row
 * per event with the texts TextosHistorico gives it.
 */
#include "tables/uFrmHistoricoMesa.h"

#include "data/uHistoricoMesas.h"
#include "tables/uTextoHistorico.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmHistoricoMesa::TFrmHistoricoMesa(int idConta, const QString& numeroMesa, QWidget* parent)
    : TFrmPadrao(parent)
    , mIDConta(idConta) {
    setWindowTitle(QStringLiteral("Histórico da Mesa ") + numeroMesa);
    setFixedSize(1010, 520);
    GridHistorico = new QTableWidget(this);
    GridHistorico->setObjectName(QStringLiteral("GridHistorico"));
    GridHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridHistorico->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridHistorico->verticalHeader()->hide();
    GridHistorico->setColumnCount(int(TitulosHistorico().size()));
    GridHistorico->setHorizontalHeaderLabels(TitulosHistorico());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GridHistorico);
}

void TFrmHistoricoMesa::FormShow() {
    const QList<EventoMesa> eventos = HistoricoConta(mIDConta);
    // The row count is set from the events before filling, so every setItem below lands in an
    // existing row.
    GridHistorico->setRowCount(int(eventos.size()));
    for (int linha = 0; linha < eventos.size(); ++linha) {
        const QStringList textos = TextosHistorico(eventos[linha]);
        for (int coluna = 0; coluna < textos.size(); ++coluna) {
            auto* celula = new QTableWidgetItem(textos[coluna]);
            // Item, quantity and amount line up on the right.
            if (coluna == 2 || coluna == 4 || coluna == 5) {
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // A cancellation event shows every cell of its row in red, not only the amount.
            if (eventos[linha].tipo == EventoMesa::Tipo::Cancelamento) {
                celula->setForeground(QColor(255, 0, 0));
            }
            GridHistorico->setItem(linha, coluna, celula);
        }
    }
    // Widths follow the texts just put in, so they are sized after the fill and not in the
    // constructor.
    GridHistorico->resizeColumnsToContents();
}
