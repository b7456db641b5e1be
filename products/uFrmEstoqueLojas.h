#pragma once

// The stock of one product in every company that has a stock row for it.
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/dataset/Query.h"
#include "ui/uFrmPadrao.h"

class DbGrid;
class FonteDados;

class TFrmEstoqueLoja : public TFrmPadrao {
    Q_OBJECT
public:
    explicit TFrmEstoqueLoja(QWidget* parent = nullptr);

    int sIDProduto = 0;

    dataset::Query QryEstoque;
    dataset::Provider DspEstoque{QryEstoque};
    dataset::ClientDataSet CdsEstoque;
    FonteDados* const DataEstoque;

    DbGrid* GridEstoque;

protected:
    void FormShow() override;
};
