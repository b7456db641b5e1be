/*
 * Draws the selection cell of the multi-select lookup as a non-interactive check box over the
 * row's own background.
 */
#include "products/uConsultaProdutosSelecao.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void DelegadoSelecaoProduto::paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
                                   const QModelIndex& indice) const {
    // Reading the row's BackgroundRole keeps this cell in the row's colours; without one, the
    // palette's base colour is used.
    const QVariant fundo = indice.data(Qt::BackgroundRole);
    pintor->fillRect(opcao.rect,
                     fundo.isValid() ? fundo.value<QColor>() : opcao.palette.color(QPalette::Base));
    QStyleOptionButton caixa;
    caixa.rect = opcao.rect.adjusted(2, 2, -2, -2);
    caixa.state = QStyle::State_Enabled |
                  (indice.data(Qt::EditRole).toInt() == 1 ? QStyle::State_On : QStyle::State_Off);
    const QWidget* grade = opcao.widget;
    QStyle* estilo = grade != nullptr ? grade->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_CheckBox, &caixa, pintor, grade);
}
