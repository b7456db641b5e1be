#pragma once

// The login: a user name, a password and the company to work for; three attempts.
#include "ui/uFrmPadrao.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TFrmLoginUsuario : public TFrmPadrao {
    Q_OBJECT
public:
    explicit TFrmLoginUsuario(QWidget* parent = nullptr);

    bool sOK = false;  // the login succeeded
    int sContador = 0; // presses of Confirmar since the window was shown

    QLineEdit* EdtUsuario;
    QLineEdit* EdtSenha;
    QComboBox* ComboEmpresa;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;

protected:
    void FormShow() override;

private:
    void BtnConfirmarClick();
    void BtnCancelarClick();
    void ComboEmpresaChange(int indice);
};
