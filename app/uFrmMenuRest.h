#pragma once

// The main window: the table commands, the status bar, and the login a second after start-up.
#include <QMainWindow>
#include <QString>
#include <array>

class QLabel;
class QPushButton;
class QTimer;

class TFrmMenuRest : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMenuRest(QWidget* parent = nullptr);

    // The timer's single tick: the default user, the company check, the login, the session.
    void Timer1Timer();
    // "Sair": ends the program; the termination signals end it the same way.
    void Sair1Click();
    // The status bar's address gives way to the reason the phones are not served.
    void PedidosWebDesligados(const QString& motivo);

    QTimer* Timer1;
    QLabel* ImgLogo;
    std::array<QLabel*, 5> StatusBar1{}; // date, IP, user, company, program
    // The address the phones open when the order pad is on; opens the window with its QR code.
    QPushButton* BtnEnderecoWeb = nullptr;

signals:
    // The user logged in and the session's company is loaded.
    void Entrou();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormShow();
    // The phones' address in the status bar when the order pad is on, or why it is off.
    void mostraPedidosWeb();
    void CadastrarMesas1Click();
    // The production sectors, their printers and the groups and products each one prints.
    void CadastrarSetores1Click();
    void MovimentaodemESAS1Click();
    // The default user of an empty users table; a failure is shown with its reason.
    bool criaUsuarioPadrao();
    void encerraAplicacao();

    QString mMotivoWebDesligado;
};

extern TFrmMenuRest* FrmMenuRest;
