#pragma once

// Binds one widget to one field of a data source: shows the field's value whenever the cursor
// or the record changes, and writes back what the user changed (the dataset goes into edit
// first). The widget says how to show the value and how to read what the user gave.
#include "ui/dados/uFonteDados.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class QWidget;

class LigacaoCampo : public QObject {
    Q_OBJECT
public:
    using Mostra = std::function<void()>;
    // The value the user gave; throws, with a message for the user, when it is not one.
    using ValorDigitado = std::function<QVariant()>;

    LigacaoCampo(QWidget* widget, Mostra mostra, ValorDigitado valorDigitado);
    ~LigacaoCampo() override;

    void define(FonteDados* fonte, const QString& campo);
    dataset::ClientDataSet* dataSet() const;
    // The field's declaration; null while unbound, closed or without such a field.
    const dataset::DefCampo* defCampo() const;
    // The field in the current record (the edit buffer while editing); null when there is none.
    QVariant valor() const;
    // Whether the user may change the field now: the dataset is open and the field is stored.
    bool editavel() const;

    // The user started changing the widget: the dataset goes into edit (or insert, when it is
    // empty) and the change waits in the widget until grava. False when that was refused.
    bool iniciaEdicao();
    bool pendente() const { return mPendente; }
    // Writes the pending change; false, with the focus back in the widget, when it was refused.
    bool grava();
    // Shows the field's value again, dropping a pending change.
    void mostra();
    // While the value is being shown: the widget's change signals are not the user's.
    bool mostrando() const { return mMostrando; }

private:
    void religa();
    void atualiza();

    QWidget* mWidget;
    Mostra mMostra;
    ValorDigitado mValorDigitado;
    QPointer<FonteDados> mFonte;
    QString mCampo;
    QList<QMetaObject::Connection> mConexoes;
    QMetaObject::Connection mConexaoFonte;
    QVariant mMostrado;
    bool mPendente = false;
    bool mMostrando = false;
    bool mIniciando = false;
};
