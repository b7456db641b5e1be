#pragma once

// A window's data source: the one client dataset its data-aware widgets show, which the window
// may switch at any time.
#include "platform/dataset/ClientDataSet.h"

#include <QList>
#include <QObject>
#include <QPointer>

class LigacaoCampo;

class FonteDados : public QObject {
    Q_OBJECT
public:
    explicit FonteDados(QObject* parent = nullptr);

    dataset::ClientDataSet* dataSet() const { return mDataSet; }
    void defineDataSet(dataset::ClientDataSet* dataSet);

    // Inserting or editing a row.
    bool editando() const;

    // Writes into the dataset what the user typed and has not yet been written (the focus is
    // still in the widget); false when a widget refused its text, after saying why.
    bool gravaEdicoes();

    // The widgets bound to single fields, so that gravaEdicoes reaches them.
    void registra(LigacaoCampo* ligacao);
    void remove(LigacaoCampo* ligacao);

signals:
    void dataSetTrocado();
    // Anything about the dataset changed: opened, closed, rows, values, cursor or state.
    void dadosAlterados();

private:
    QPointer<dataset::ClientDataSet> mDataSet;
    QList<QMetaObject::Connection> mConexoes;
    QList<QPointer<LigacaoCampo>> mLigacoes;
};
