/*
 * Binds a plain-text editor to one field through a LigacaoCampo: the first change the user types
 * puts the dataset into edit, and the text is checked and written when the focus leaves.
 */
#include "ui/dados/uDbMemo.h"

#include "ui/dados/uLigacaoCampo.h"
#include "ui/dados/uTextoCampo.h"

#include <QFocusEvent>

DbMemo::DbMemo(QWidget* parent)
    : QPlainTextEdit(parent)
    , mLigacao(new LigacaoCampo(
          this, [this] { mostra(); },
          [this] {
              // The text is checked against the field's declaration before it is handed back for
              // writing.
              ConfereTexto(*mLigacao->defCampo(), toPlainText());
              return QVariant(toPlainText());
          })) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Changes made by mostra itself are ignored; a change the dataset refuses to edit is
        // undone by showing the field again.
        if (!mLigacao->mostrando() && !mLigacao->iniciaEdicao()) {
            mostra();
        }
    });
    mostra();
}

void DbMemo::defineCampo(FonteDados* fonte, const QString& campo) {
    mLigacao->define(fonte, campo);
}

void DbMemo::mostra() {
    setReadOnly(!mLigacao->editavel());
    const QString texto = mLigacao->valor().toString();
    if (texto != toPlainText()) {
        setPlainText(texto);
    }
}

void DbMemo::focusOutEvent(QFocusEvent* evento) {
    QPlainTextEdit::focusOutEvent(evento);
    // Focus lost to another window or to a popup does not write, so the pending text survives
    // switching away and back.
    if (evento->reason() != Qt::ActiveWindowFocusReason &&
        evento->reason() != Qt::PopupFocusReason) {
        mLigacao->grava();
    }
}
