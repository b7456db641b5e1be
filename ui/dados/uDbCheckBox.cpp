/*
 * Shows a flag field as checked only when it equals the checked letter, and writes one letter or
 * the other through the field binding on each click.
 */
#include "ui/dados/uDbCheckBox.h"

#include "ui/dados/uLigacaoCampo.h"

DbCheckBox::DbCheckBox(const QString& texto, QWidget* parent)
    : QCheckBox(texto, parent)
    , mLigacao(new LigacaoCampo(
          this, [this] { mostra(); },
          [this] { return QVariant(isChecked() ? mMarcado : mDesmarcado); })) {
    // When editing cannot start, the field's value is shown again, undoing the click.
    connect(this, &QCheckBox::clicked, this, [this] {
        if (mLigacao->iniciaEdicao()) {
            mLigacao->grava();
        } else {
            mostra();
        }
    });
    mostra();
}

void DbCheckBox::defineCampo(FonteDados* fonte, const QString& campo) {
    mLigacao->define(fonte, campo);
}

void DbCheckBox::defineLetras(const QString& marcado, const QString& desmarcado) {
    mMarcado = marcado;
    mDesmarcado = desmarcado;
    // Shows the value again against the new letters.
    mLigacao->mostra();
}

void DbCheckBox::mostra() {
    // Any value but the checked letter, null included, shows unchecked.
    setChecked(mLigacao->valor().toString() == mMarcado);
}
