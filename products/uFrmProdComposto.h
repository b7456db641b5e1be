#pragma once

// The composition of a composite product: its component products, their quantities and costs.
#include "ui/uFrmCadPadrao.h"

class DbEdit;
class DbGrid;
class DbLookupCombo;
class QTabWidget;
class TFrameBotaoVertical;

class TFrmProdComposto : public TFrmCadPadrao {
    Q_OBJECT
public:
    explicit TFrmProdComposto(QWidget* parent = nullptr);

    int sIdProduto = 0; // the composite product

    QTabWidget* PageControl;
    DbGrid* GridComposicao; // tab "Composição", read-only
    DbEdit* EdtID;          // tab "Cadastro"
    DbEdit* EdtIDProduto;
    DbLookupCombo* CbxProduto; // every product, from DmTrevalo's general-purpose view
    DbEdit* EdtQuantidade;
    DbEdit* EdtUnidade;
    DbEdit* EdtValor;
    TFrameBotaoVertical* FrameBotoes;
    FonteDados* const DataProdutos;

protected:
    void ActIncluirExecute() override;
    // Takes the unit and the cost of the component into the row, then confirms as the base.
    void ActConfirmarExecute() override;
    void FormShow() override;
    void FormClose() override;
    void ActionList1Update() override;

private:
    QWidget* criaAbaCadastro();
};
