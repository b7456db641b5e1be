#pragma once

// An edit box bound to one field: the display format outside editing, the edit format or input
// mask while the focus is in it; typed text is written when the focus leaves or Enter is pressed.
#include <QLineEdit>

class FonteDados;
class LigacaoCampo;

class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    void defineCampo(FonteDados* fonte, const QString& campo);
    // Letters typed are turned to upper case.
    void defineMaiusculas(bool maiusculas);
    void defineSomenteLeitura(bool somenteLeitura);

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void mostra();
    void editado();

    LigacaoCampo* mLigacao;
    bool mMaiusculas = false;
    bool mSomenteLeitura = false;
};
