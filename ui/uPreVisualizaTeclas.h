#pragma once

// Lets a window see every key pressed in any of its controls before the control does.
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

class PreVisualizaTeclas : public QObject {
    Q_OBJECT
public:
    // Answers true when it took the key, which then never reaches the control.
    using Tratador = std::function<bool(QKeyEvent*)>;

    // Lives as long as the window.
    PreVisualizaTeclas(QWidget* janela, Tratador tratador);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* mJanela;
    Tratador mTratador;
};
