#include "ui/uEnterComoTab.h"

#include "ui/dados/uDbGrid.h"
#include "ui/uPreVisualizaTeclas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace {

bool dentroDeGrid(const QWidget* widget, const QWidget* janela) {
    for (; widget != nullptr && widget != janela; widget = widget->parentWidget()) {
        if (qobject_cast<const DbGrid*>(widget) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

bool EnterComoTab(QWidget* janela, QKeyEvent* evento) {
    if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter) {
        return false;
    }
    QWidget* foco = janela->focusWidget();
    if (dentroDeGrid(foco, janela)) {
        return false;
    }
    // A push button is pressed; a check box or an option is left as it is and Enter moves on.
    if (auto* botao = qobject_cast<QAbstractButton*>(foco);
        botao != nullptr && !botao->isCheckable()) {
        botao->click();
        return true;
    }
    // The window moves the focus by its own tab rules, as a Tab pressed in it would.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(janela, &tab);
    return true;
}

void InstalaEnterComoTab(QWidget* janela) {
    new PreVisualizaTeclas(janela, [janela](QKeyEvent* e) { return EnterComoTab(janela, e); });
}
