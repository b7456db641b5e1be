#pragma once

// The selection column of the multi-select product lookup: a check box drawn in the cell.
#include <QStyledItemDelegate>

class DelegadoSelecaoProduto : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Clears the cell and draws a check box inset by 2 pixels, ticked when the value is 1.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override;
};
