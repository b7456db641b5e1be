#include "tables/uFrmMovMesas.h"

TFrmMovMesas::TFrmMovMesas(QWidget* parent)
    : TFrmPadrao(parent) {
    setWindowTitle(QStringLiteral("Movimentação de Mesas"));
}
