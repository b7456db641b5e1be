#pragma once

// "Abertura e Registro de Itens composto": several products chosen at once in the multi-select
// lookup, each with quantity 1 or a weight in grams, registered together on a free table, which
// it opens, or on the board's current open table.
#include "platform/dataset/ClientDataSet.h"
#include "ui/uFrmPadrao.h"

class DbLookupCombo;
class FonteDados;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TFrameConfirmaCancela;

class TFrmAbreRegistra_multiplos : public TFrmPadrao {
    Q_OBJECT
public:
    explicit TFrmAbreRegistra_multiplos(QWidget* parent = nullptr);

    // Set before showing: 0 opens a free table; otherwise the registered table's ID of the
    // board's current open account.
    int sIDMesa = 0;
    int sIDProd = 0;          // product being added
    bool valorValido = false; // a valid weight was entered
    double pQuant = 0;        // quantity of the product being added
    double aTotal = 0;        // sum of TOTAL of every product added since the window opened
    QString PesoGramas;       // the weight typed, in grams

    // The entry: only ID_MESA is used; one row, never saved.
    dataset::ClientDataSet CdsAuxiliar;
    // One row per product added: ID_MESA, ID_PRODUTO, QUANT, PRECO, TOTAL, DESCRICAO (20).
    dataset::ClientDataSet CdsAuxiliar2;
    FonteDados* const DataAuxiliar;
    FonteDados* const DataMesas;

    DbLookupCombo* ComboMesa;
    QPushButton* BtnIncluir; // "INCLUIR PRODUTOS"
    QPlainTextEdit* ProdutosSelecionados;
    QLabel* LblPeso;
    QLabel* LblGramas;
    TFrameConfirmaCancela* Frame;

protected:
    void FormShow() override;

private:
    void BtnIncluirClick();
    // Asks the weight of a product sold by weight until it is a whole number of grams; false
    // when the user gives up (Cancel, or No to typing another one).
    bool perguntaPeso();
    void BtnConfirmarClick();
    void BtnCancelarClick();
    // Sets each column of the list as wide as its heading and its widest value, with a gap
    // before the next, and puts each heading over its column.
    void ajustaColunas();

    QList<QLabel*> mTitulos;
};
