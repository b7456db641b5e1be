/*
 * Binds a combo box to a text field through the field binding, writing the current text on each
 * pick.
 */
#include "ui/dados/uDbComboBox.h"

#include "ui/dados/uLigacaoCampo.h"

DbComboBox::DbComboBox(QWidget* parent)
    : QComboBox(parent)
    , mLigacao(new LigacaoCampo(
          this, [this] { mostra(); }, [this] { return QVariant(currentText()); })) {
    // A pick that cannot start editing is undone by showing the field's value again.
    connect(this, &QComboBox::activated, this, [this] {
        if (mLigacao->iniciaEdicao()) {
            mLigacao->grava();
        } else {
            mostra();
        }
    });
}

void DbComboBox::defineCampo(FonteDados* fonte, const QString& campo) {
    mLigacao->define(fonte, campo);
}

void DbComboBox::defineItens(const QStringList& itens) {
    clear();
    addItems(itens);
    mLigacao->mostra();
}

void DbComboBox::mostra() {
    const QVariant valor = mLigacao->valor();
    // A null value, or a text not among the items, gives index -1, so no item is shown.
    setCurrentIndex(valor.isNull() ? -1 : findText(valor.toString()));
}
