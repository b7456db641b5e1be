#pragma once

// A grid over the dataset of a data source: one row per record, the current row following the
// dataset's cursor both ways, clickable column titles, and Enter left to the window.
#include "ui/dados/uModeloDataSet.h"

#include <QTableView>

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    ModeloDataSet& modelo() const { return *mModelo; }
    void defineFonte(FonteDados* fonte);
    void defineColunas(QList<ColunaGrid> colunas);
    // Read-only grids select whole rows; editable ones let the user type into the cells.
    void defineSomenteLeitura(bool somenteLeitura);

signals:
    void tituloClicado(int coluna);
    // Enter pressed on the grid while no cell is being typed into.
    void enterPressionado();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void seguirCursor(qsizetype registro);
    void linhaEscolhida(int linha);
    void aplicaLarguras();

    ModeloDataSet* mModelo;
    int mMudancas = 0; // rows coming or going: the view's own moves are not the user's
};
