#pragma once

// The base register window over one dataset (the data source DataWork): insert, delete,
// confirm, cancel, search, report and close on F2 to F10, and no closing in the middle of an
// edit.
#include "ui/uFrmPadrao.h"

#include <QList>

class FonteDados;
class QAction;
namespace dataset {
class ClientDataSet;
}

class TFrmCadPadrao : public TFrmPadrao {
    Q_OBJECT
public:
    explicit TFrmCadPadrao(QWidget* parent = nullptr);

    FonteDados* const DataWork;

    QAction* const ActIncluir;
    QAction* const ActExcluir;
    QAction* const ActConfirmar;
    QAction* const ActCancelar;
    QAction* const ActPesquisar;
    QAction* const ActRelatorio;
    QAction* const ActEncerrar;

    // The seven actions in the order of the button frames.
    QList<QAction*> acoes() const;

protected:
    virtual void ActIncluirExecute();
    virtual void ActExcluirExecute();
    virtual void ActConfirmarExecute();
    virtual void ActCancelarExecute();
    virtual void ActPesquisarExecute() {}
    virtual void ActRelatorioExecute() {}
    virtual void ActEncerrarExecute();
    // Runs whenever DataWork's dataset changes and when the window is shown: the place to
    // enable the buttons (HabilitaBotoes).
    virtual void ActionList1Update() {}

    bool FormCloseQuery() override;
    void showEvent(QShowEvent* evento) override;

    dataset::ClientDataSet* dataSet() const;
    // Inserting or editing a row.
    bool editando() const;

private:
    QAction* criaAcao(const QString& texto, Qt::Key tecla, const QString& dica,
                      void (TFrmCadPadrao::*execucao)());
};
