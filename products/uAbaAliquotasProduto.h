#pragma once

// The product register's "Aliquotas para NFe e NFCe" tab: the product's state tax rows
// (DmProdutos.CdsProduto_Aliquota) in a read-only grid, with the panel that inserts and edits them.
#include <QWidget>

class DbEdit;
class DbGrid;
class DbLookupCombo;
class FonteDados;
class QAction;
class QFrame;
class QMenu;
class TFrameConfirmaCancela;

class TAbaAliquotasProduto : public QWidget {
    Q_OBJECT
public:
    explicit TAbaAliquotasProduto(QWidget* parent = nullptr);

    // Binds the panel's lists (states, CST, CFOP, CSOSN) and disables the panel. The register
    // calls it on show, after it has loaded the product, its state rows and the lists.
    void Prepara();

    FonteDados* const DataAliquota; // the state rows
    FonteDados* const DataUF;
    FonteDados* const DataCST;
    FonteDados* const DataCFOP;
    FonteDados* const DataCSOSN;

    // The editing panel, enabled only while a row is inserted or edited through it.
    QFrame* PnAliquota;
    DbLookupCombo* CbxUF;
    DbLookupCombo* CbxCST;
    DbLookupCombo* CbxCFOP;
    DbEdit* EdtAliquota;
    DbEdit* EdtReducao;
    DbLookupCombo* CbxCSOSN;
    TFrameConfirmaCancela* FrameConfirmaCancela;

    DbGrid* GridAliquotas;
    QMenu* PopupAliquotas;
    QAction* InserirAliquota; // Insert in the grid
    QAction* DeletarAliquota; // Del in the grid

protected:
    // Enter in the panel's controls moves the focus on.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void criaPainel();
    void criaGrade();
    void abrePainel();
    void fechaPainel();
    void InserirAliquotaClick();
    void DeletarAliquotaClick();
    void ConfirmarClick();
    void CancelarClick();
};
