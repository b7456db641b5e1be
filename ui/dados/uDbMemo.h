#pragma once

// A multi-line text bound to one field; what is typed is written when the focus leaves.
#include <QPlainTextEdit>

class FonteDados;
class LigacaoCampo;

class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

    void defineCampo(FonteDados* fonte, const QString& campo);

protected:
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void mostra();

    LigacaoCampo* mLigacao;
};
