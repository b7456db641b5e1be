#pragma once

// Buttons that move a data source's cursor: first, prior, next and last record.
#include "ui/dados/uFonteDados.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

class DbNavegador : public QWidget {
    Q_OBJECT
public:
    explicit DbNavegador(QWidget* parent = nullptr);

    void defineFonte(FonteDados* fonte);

    QToolButton* BtnPrimeiro;
    QToolButton* BtnAnterior;
    QToolButton* BtnProximo;
    QToolButton* BtnUltimo;

private:
    void atualiza();

    QPointer<FonteDados> mFonte;
    QMetaObject::Connection mConexao;
};
