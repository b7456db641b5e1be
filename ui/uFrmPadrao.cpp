/*
 * Gives every window its frame, fixed size, centring and key preview, and calls the virtual hooks
 * around showing and closing. FormShow runs on each non-spontaneous show, FormCloseQuery before a
 * close, and FormClose after. An exception from FormShow in a modal window is held in
 * mErroAoMostrar and rethrown from exec once the modal loop ends.
 */
#include "ui/uFrmPadrao.h"

#include "ui/uDialogos.h"
#include "ui/uEnterComoTab.h"
#include "ui/uJanela.h"
#include "ui/uPreVisualizaTeclas.h"

#include <QShowEvent>
#include <utility>

TFrmPadrao::TFrmPadrao(QWidget* parent)
    : QDialog(parent) {
    SomenteBotaoFechar(this);
    setFixedSize(661, 446);
    new PreVisualizaTeclas(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
}

bool TFrmPadrao::FormKeyDown(QKeyEvent* evento) {
    return EnterComoTab(this, evento);
}

void TFrmPadrao::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Shows sent by the window system, such as restoring a minimised window, skip centring and
    // FormShow.
    if (evento->spontaneous()) {
        return;
    }
    // Centring happens only the first time, so later shows keep the place the user moved the
    // window to.
    if (!mCentralizada) {
        CentralizaNaTela(this);
        mCentralizada = true;
    }
    // An error must not cross Qt's event handling: a modal window takes it back to exec(), one
    // shown without exec() shows it here.
    try {
        FormShow();
    } catch (...) {
        if (!mModal) {
            Dialogos::Executa([erro = std::current_exception()] { std::rethrow_exception(erro); });
            return;
        }
        mErroAoMostrar = std::current_exception();
        // Queued so that reject runs after showEvent returns, inside exec's event loop.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

void TFrmPadrao::done(int resultado) {
    // With a pending error, the window closes without asking FormCloseQuery.
    if (!mErroAoMostrar && !FormCloseQuery()) {
        return;
    }
    QDialog::done(resultado);
    FormClose();
}

int TFrmPadrao::exec() {
    mModal = true;
    const int resultado = QDialog::exec();
    mModal = false;
    if (mErroAoMostrar) {
        std::rethrow_exception(std::exchange(mErroAoMostrar, nullptr));
    }
    return resultado;
}
