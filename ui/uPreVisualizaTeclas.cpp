#include "ui/uPreVisualizaTeclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

PreVisualizaTeclas::PreVisualizaTeclas(QWidget* janela, Tratador tratador)
    : QObject(janela)
    , mJanela(janela)
    , mTratador(std::move(tratador)) {
    // Keys go to the focused control first; only the application sees them before it.
    qApp->installEventFilter(this);
}

bool PreVisualizaTeclas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType()) {
        return false;
    }
    const auto* widget = static_cast<QWidget*>(objeto);
    // The first delivery only: a key a control ignores comes by again on its way to the parents.
    QWidget* foco = mJanela->focusWidget();
    if (widget->window() != mJanela || widget != (foco != nullptr ? foco : mJanela)) {
        return false;
    }
    return mTratador(static_cast<QKeyEvent*>(evento));
}
