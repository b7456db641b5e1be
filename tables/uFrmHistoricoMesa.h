#pragma once

// "Histórico da Mesa": what happened on one account, in time order, read when the window opens.
#include "ui/uFrmPadrao.h"

class QTableWidget;

class TFrmHistoricoMesa : public TFrmPadrao {
    Q_OBJECT
public:
    // The history of account idConta, whose table number is the title's.
    TFrmHistoricoMesa(int idConta, const QString& numeroMesa, QWidget* parent = nullptr);

    QTableWidget* GridHistorico;

protected:
    void FormShow() override;

private:
    int mIDConta;
};
