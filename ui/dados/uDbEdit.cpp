/*
 * Binds a line edit to a field. mostra takes the field's definition and value from the binding to
 * fill the box, typing starts an edit, and leaving the box or pressing Enter writes back the typed
 * text turned into the field's type.
 */
#include "ui/dados/uDbEdit.h"

#include "platform/dataset/DefCampo.h"
#include "ui/dados/uLigacaoCampo.h"
#include "ui/dados/uTextoCampo.h"

#include <QKeyEvent>

DbEdit::DbEdit(QWidget* parent)
    : QLineEdit(parent)
    , mLigacao(new LigacaoCampo(
          this, [this] { mostra(); },
          [this] { return ValorDoTexto(*mLigacao->defCampo(), text()); })) {
    connect(this, &QLineEdit::textEdited, this, [this] { editado(); });
    mostra();
}

void DbEdit::defineCampo(FonteDados* fonte, const QString& campo) {
    mLigacao->define(fonte, campo);
}

void DbEdit::defineMaiusculas(bool maiusculas) {
    mMaiusculas = maiusculas;
}

void DbEdit::defineSomenteLeitura(bool somenteLeitura) {
    mSomenteLeitura = somenteLeitura;
    setReadOnly(mSomenteLeitura || !mLigacao->editavel());
}

void DbEdit::mostra() {
    const dataset::DefCampo* def = mLigacao->defCampo();
    // Recomputed at each show, so it follows what the binding reports as editable.
    setReadOnly(mSomenteLeitura || !mLigacao->editavel());
    if (def == nullptr) {
        setInputMask({});
        clear();
        return;
    }
    if (const QString mascara = MascaraEntrada(*def); mascara != inputMask()) {
        setInputMask(mascara);
    }
    // Only text fields with a positive size limit the length; 32767 is the line edit's own
    // maximum.
    setMaxLength(def->tipo == dataset::TipoCampo::Texto && def->tamanho > 0 ? def->tamanho : 32767);
    const QVariant valor = mLigacao->valor();
    setText(hasFocus() ? TextoEdicao(*def, valor) : TextoExibicao(*def, valor));
}

void DbEdit::editado() {
    if (mMaiusculas && text() != text().toUpper()) {
        // Replacing the text moves the cursor, so its position is put back.
        const int posicao = cursorPosition();
        setText(text().toUpper());
        setCursorPosition(posicao);
    }
    if (!mLigacao->iniciaEdicao()) {
        mostra();
    }
}

void DbEdit::focusInEvent(QFocusEvent* evento) {
    QLineEdit::focusInEvent(evento);
    // With an edit pending, the typed text is kept instead of the stored value.
    if (!mLigacao->pendente()) {
        mostra();
    }
}

void DbEdit::focusOutEvent(QFocusEvent* evento) {
    QLineEdit::focusOutEvent(evento);
    // Another window or a popup took the focus for a while: the user has not left the edit.
    if (evento->reason() == Qt::ActiveWindowFocusReason ||
        evento->reason() == Qt::PopupFocusReason) {
        return;
    }
    if (mLigacao->pendente()) {
        mLigacao->grava();
    } else {
        mostra();
    }
}

void DbEdit::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // The field is written before the key goes on to the line edit.
        mLigacao->grava();
    }
    QLineEdit::keyPressEvent(evento);
}
