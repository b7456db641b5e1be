#pragma once

// "Abertura e Registro de Itens": one product and its quantity (grams for a product sold by
// weight) registered on a free table, which it opens, or on the board's current open table.
#include "platform/dataset/ClientDataSet.h"
#include "ui/uFrmPadrao.h"

class DbLookupCombo;
class FonteDados;
class QLabel;
class QLineEdit;
class QToolButton;
class TFrameConfirmaCancela;

class TFrmAbreRegistra : public TFrmPadrao {
    Q_OBJECT
public:
    explicit TFrmAbreRegistra(QWidget* parent = nullptr);

    // Set before showing: 0 opens a free table; otherwise the registered table's ID of the
    // board's current open account.
    int sIDMesa = 0;

    // The entry: ID_MESA, ID_PRODUTO, QUANT, PRECO; one row, never saved.
    dataset::ClientDataSet CdsAuxiliar;
    FonteDados* const DataAuxiliar;
    FonteDados* const DataMesas;

    DbLookupCombo* ComboMesa;
    QLineEdit* EdtProduto; // always disabled: the product comes from the lookup
    QToolButton* SpeedButton1;
    QLineEdit* DbQuant;
    QLabel* LblPeso;   // "Insira a  o peso por GRAMAS"
    QLabel* LblGramas; // "GRAMAS"
    TFrameConfirmaCancela* Frame;

protected:
    void FormShow() override;

private:
    // "...": the product lookup in its food mode, and the product it hands back.
    void SpeedButton1Click();
    void mostraPeso(bool visivel);
    void BtnConfirmarClick();
    void BtnCancelarClick();
};
