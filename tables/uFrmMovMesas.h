#pragma once

// The board of open tables.
#include "ui/uFrmPadrao.h"

class TFrmMovMesas : public TFrmPadrao {
    Q_OBJECT
public:
    explicit TFrmMovMesas(QWidget* parent = nullptr);
};
