#pragma once

// A product list (colours, sizes) in one grid: one row picked from it, or rows typed into it.
#include "ui/uFrmPadrao.h"

class DbGrid;
class FonteDados;
namespace dataset {
class ClientDataSet;
}

class TFrmListaEscolha : public TFrmPadrao {
    Q_OBJECT
public:
    // Pick mode; set before the window is shown.
    bool sApenasConsulta = false;

    DbGrid* Grid;
    FonteDados* const DataLista;

protected:
    explicit TFrmListaEscolha(QWidget* parent);

    // The list's view, and reopening it.
    virtual dataset::ClientDataSet& Lista() const = 0;
    virtual void Dados() = 0;
    // Takes the current row into the result fields.
    virtual void Escolhe() = 0;

    // Reloads the list, read-only in pick mode and editable otherwise, and focuses the grid.
    void FormShow() override;

private:
    void duploClique();
    void enter();
};
