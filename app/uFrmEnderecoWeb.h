#pragma once

// The small window with the order pad's address and its QR code, for a waiter to point the
// phone's camera at.
#include "ui/uFrmPadrao.h"

class QLabel;

class TFrmEnderecoWeb : public TFrmPadrao {
public:
    explicit TFrmEnderecoWeb(const QString& endereco, QWidget* parent = nullptr);

    QLabel* LblEndereco;
    QLabel* ImgCodigo;
};
