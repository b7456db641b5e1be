#pragma once

// The suppliers of a product, with the last purchase price and date from each.
#include "ui/uFrmCadPadrao.h"

class DbEdit;
class DbGrid;
class DbLookupCombo;
class QTabWidget;
class TFrameBotaoVertical;

class TFrmCadProdFornecedor : public TFrmCadPadrao {
    Q_OBJECT
public:
    explicit TFrmCadProdFornecedor(QWidget* parent = nullptr);

    int sIDProduto = 0;

    QTabWidget* PageControl;
    DbGrid* GridFornecedores;     // tab "Consultar", read-only
    DbEdit* EdtIDFornecedor;      // tab "Cadastrar"
    DbLookupCombo* CbxFornecedor; // the suppliers, from DmTrevalo's general-purpose view
    TFrameBotaoVertical* FrameBotoes;
    FonteDados* const DataFornecedores;

protected:
    void ActIncluirExecute() override;
    // Refuses a supplier code that is not in the supplier list, then confirms as the base.
    void ActConfirmarExecute() override;
    void FormShow() override;
    void FormClose() override;
    void ActionList1Update() override;

private:
    QWidget* criaAbaCadastrar();
};
