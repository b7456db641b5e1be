/*
 * Builds a frame with two fixed-size tool buttons, Confirmar and Cancelar, each with a standard
 * icon above its caption.
 */
#include "ui/uFrameConfirmaCancela.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {

// Adds the button to the frame's layout, so the frame must already have its layout before the
// first call.
QToolButton* criaBotao(QWidget* frame, const char* nome, const QString& texto,
                       QStyle::StandardPixmap figura) {
    auto* b = new QToolButton(frame);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setIcon(frame->style()->standardIcon(figura));
    // Each button is 99 by 60 pixels, with a 32-pixel icon.
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFixedSize(99, 60);
    frame->layout()->addWidget(b);
    return b;
}

} // namespace

TFrameConfirmaCancela::TFrameConfirmaCancela(QWidget* parent)
    : QFrame(parent) {
    // Created before the buttons, because criaBotao adds each button to this layout.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    BtnConfirmar =
        criaBotao(this, "BtnConfirmar", QStringLiteral("Confirmar"), QStyle::SP_DialogOkButton);
    BtnCancelar =
        criaBotao(this, "BtnCancelar", QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton);
    // Sized now, so that a window placing the frame by hand sees both buttons' width.
    adjustSize();
}
