#include "app/uFrmMenuRest.h"

TFrmMenuRest::TFrmMenuRest(QWidget* parent)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("VORTELIA 16 - COMANDA ELETRÔNICA"));
    resize(1024, 700);
}
