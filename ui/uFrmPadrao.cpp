#include "ui/uFrmPadrao.h"

#include "ui/uEnterComoTab.h"
#include "ui/uJanela.h"
#include "ui/uPreVisualizaTeclas.h"

#include <QShowEvent>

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
    if (evento->spontaneous()) {
        return;
    }
    if (!mCentralizada) {
        CentralizaNaTela(this);
        mCentralizada = true;
    }
    FormShow();
}

void TFrmPadrao::done(int resultado) {
    if (!FormCloseQuery()) {
        return;
    }
    QDialog::done(resultado);
    FormClose();
}
