#pragma once

// The table register: the establishment's tables, their numbers and descriptions.
#include "ui/uFrmCadPadrao.h"

class TFrameBotaoVertical;

class TFrmCadMesas : public TFrmCadPadrao {
    Q_OBJECT
public:
    explicit TFrmCadMesas(QWidget* parent = nullptr);

protected:
    void FormShow() override;
    void ActionList1Update() override;

private:
    TFrameBotaoVertical* mFrame;
};
