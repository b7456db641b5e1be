/*
 * Maps radio buttons to values by position: button id i stands for mValores[i], and a LigacaoCampo
 * shows and writes the field through that list. A click starts an edit and writes at once, or
 * shows the field again when the edit is refused.
 */
#include "ui/dados/uDbRadioGroup.h"

#include "ui/dados/uLigacaoCampo.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

DbRadioGroup::DbRadioGroup(const QString& titulo, QWidget* parent)
    : QGroupBox(titulo, parent)
    , mLigacao(new LigacaoCampo(
          this, [this] { mostra(); },
          [this] { return QVariant(mValores.value(mGrupo->checkedId())); }))
    , mGrupo(new QButtonGroup(this)) {
    new QVBoxLayout(this);
    connect(mGrupo, &QButtonGroup::idClicked, this, [this] {
        if (mLigacao->iniciaEdicao()) {
            mLigacao->grava();
        } else {
            mostra();
        }
    });
}

void DbRadioGroup::defineCampo(FonteDados* fonte, const QString& campo) {
    mLigacao->define(fonte, campo);
}

void DbRadioGroup::defineItens(const QStringList& itens, const QStringList& valores) {
    for (QAbstractButton* b : mGrupo->buttons()) {
        delete b;
    }
    // With values given, item i stands for valores[i]: items "Sim" and "Não" with values "S" and
    // "N" write "S" for the first.
    mValores = valores.isEmpty() ? itens : valores;
    for (int i = 0; i < itens.size(); ++i) {
        auto* botao = new QRadioButton(itens[i], this);
        layout()->addWidget(botao);
        mGrupo->addButton(botao, i);
    }
    mLigacao->mostra();
}

int DbRadioGroup::itemSelecionado() const {
    return mGrupo->checkedId();
}

void DbRadioGroup::mostra() {
    // The field's value is compared as a string with the item values.
    const qsizetype i = mValores.indexOf(mLigacao->valor().toString());
    if (i >= 0 && mGrupo->button(int(i)) != nullptr) {
        mGrupo->button(int(i))->setChecked(true);
        return;
    }
    // No item for the value: none is checked.
    mGrupo->setExclusive(false);
    for (QAbstractButton* b : mGrupo->buttons()) {
        b->setChecked(false);
    }
    mGrupo->setExclusive(true);
}
