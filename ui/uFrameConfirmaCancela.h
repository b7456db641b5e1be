#pragma once

// Two buttons side by side, "Confirmar" and "Cancelar", 99 × 60, picture above the caption; the
// host window decides what they do.
#include <QFrame>

class QToolButton;

class TFrameConfirmaCancela : public QFrame {
    Q_OBJECT
public:
    explicit TFrameConfirmaCancela(QWidget* parent = nullptr);

    QToolButton* BtnConfirmar;
    QToolButton* BtnCancelar;
};
