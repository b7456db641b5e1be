#pragma once

// The NCM search: the codes whose description holds the typed text, one of them picked.
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Provider.h"
#include "platform/dataset/Query.h"
#include "ui/uFrmPadrao.h"

class DbGrid;
class FonteDados;
class QLineEdit;

class TFrmTabNCM : public TFrmPadrao {
    Q_OBJECT
public:
    explicit TFrmTabNCM(QWidget* parent = nullptr);

    // The code and exception picked; empty and 0 when none.
    QString sCodigo;
    int sExcecao = 0;

    dataset::Query QryNCM;
    dataset::Provider DspNCM{QryNCM};
    dataset::ClientDataSet CdsNCM;
    FonteDados* const DataNCM;

    QLineEdit* EdtDescricao;
    DbGrid* GridNCM;

protected:
    // Esc in the grid closes with no code.
    bool FormKeyDown(QKeyEvent* evento) override;
    void FormShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void pesquisa();
    void escolhe();
};
