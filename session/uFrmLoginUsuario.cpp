/*
 * Builds and runs the login dialog. The constructor lays out the banner, the three fields and the
 * two buttons and connects them. FormShow fills the company list from DmTrevalo->CdsEmpresa and
 * resets the state. Choosing a company moves that dataset's current row, and an accepted login
 * reads the company ID from that row. Confirmar checks the name and password through
 * VerificaLogin, stores the session globals on success, and closes the dialog after the third
 * wrong attempt.
 */
#include "session/uFrmLoginUsuario.h"

#include "data/uDmClientes.h"
#include "data/uDmTrevalo.h"
#include "data/uVerificaLogin.h"
#include "lib/uSessao.h"
#include "session/uBannerLogin.h"
#include "ui/uDialogos.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows each typed character of a password as "#".
class EstiloSenha : public QProxyStyle {
public:
    // Only the password-character hint is replaced; every other hint goes to the base style, so
    // the field otherwise looks as the application style draws it.
    int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget,
                  QStyleHintReturn* retorno) const override {
        if (dica == SH_LineEdit_PasswordCharacter) {
            return '#';
        }
        return QProxyStyle::styleHint(dica, opcao, widget, retorno);
    }
};

QLabel* rotulo(const QString& texto, QWidget* pai) {
    auto* r = new QLabel(texto, pai);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    f.setBold(true);
    r->setFont(f);
    return r;
}

} // namespace

TFrmLoginUsuario::TFrmLoginUsuario(QWidget* parent)
    : TFrmPadrao(parent) {
    setWindowTitle(QStringLiteral("VORTELIA 16 MERIDALINE"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The fixed height fits the 191-pixel banner, the 116-pixel group box, the 32-pixel buttons
    // and the 8-pixel bottom margin: 347 pixels, leaving 4.
    setFixedSize(481, 351);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, Qt::white);
    setPalette(fundo);

    auto* Image1 = new QLabel(this);
    Image1->setFixedHeight(191);
    Image1->setScaledContents(true);
    // The banner is drawn at the label's own size, 481 by 191, so setScaledContents has nothing to
    // stretch.
    Image1->setPixmap(BannerLogin(QSize(481, 191)));

    auto* GrpDados = new QGroupBox(this);
    GrpDados->setFixedHeight(116);
    auto* campos = new QFormLayout(GrpDados);
    EdtUsuario = new QLineEdit(GrpDados);
    EdtUsuario->setMaxLength(20);
    EdtSenha = new QLineEdit(GrpDados);
    EdtSenha->setEchoMode(QLineEdit::Password);
    // QWidget::setStyle does not take ownership of the style, so the password field is made its
    // parent and deletes it.
    auto* estilo = new EstiloSenha;
    estilo->setParent(EdtSenha);
    EdtSenha->setStyle(estilo);
    ComboEmpresa = new QComboBox(GrpDados);
    // Only the drop-down list is widened to 450 pixels, giving long company names room while the
    // combo itself keeps the form's width.
    ComboEmpresa->view()->setMinimumWidth(450);
    campos->addRow(rotulo(QStringLiteral("Usuário"), GrpDados), EdtUsuario);
    campos->addRow(rotulo(QStringLiteral("Senha"), GrpDados), EdtSenha);
    campos->addRow(rotulo(QStringLiteral("Empresa"), GrpDados), ComboEmpresa);

    BtnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    for (QPushButton* b : {BtnConfirmar, BtnCancelar}) {
        b->setFixedSize(163, 32);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        // With auto-default off, a button that has focus does not become the dialog's default, so
        // Enter does not press it.
        b->setAutoDefault(false);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    botoes->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(Image1);
    layout->addWidget(GrpDados);
    layout->addLayout(botoes);
    setTabOrder(EdtUsuario, EdtSenha);
    setTabOrder(EdtSenha, ComboEmpresa);
    setTabOrder(ComboEmpresa, BtnConfirmar);
    setTabOrder(BtnConfirmar, BtnCancelar);

    // Whatever is typed shows and stays in upper case.
    connect(EdtUsuario, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // textEdited fires only for user edits, not for the setText below, so the upper-casing
        // does not trigger itself. The cursor is restored because setText moves it to the end.
        const int cursor = EdtUsuario->cursorPosition();
        EdtUsuario->setText(texto.toUpper());
        EdtUsuario->setCursorPosition(cursor);
    });
    connect(BtnConfirmar, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { BtnConfirmarClick(); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    // activated fires only for a choice the user makes, not for the setCurrentIndex in FormShow.
    connect(ComboEmpresa, &QComboBox::activated, this,
            [this](int indice) { ComboEmpresaChange(indice); });
}

void TFrmLoginUsuario::FormShow() {
    dataset::ClientDataSet& empresas = DmTrevalo->CdsEmpresa;
    DmTrevalo->Dados_Empresa();
    ComboEmpresa->clear();
    // Each company's RAZAO_SOCIAL is shown, with its ID kept as item data, in the dataset's row
    // order; ComboEmpresaChange uses that ID to find the row again.
    for (qsizetype i = 0; i < empresas.quantidade(); ++i) {
        ComboEmpresa->addItem(
            empresas.valor(i, empresas.indiceCampo(QStringLiteral("RAZAO_SOCIAL"))).toString(),
            empresas.valor(i, empresas.indiceCampo(QStringLiteral("ID"))));
    }
    // -1 leaves the combo blank when there is no company. Resetting sOK and sContador gives every
    // showing three fresh attempts.
    ComboEmpresa->setCurrentIndex(empresas.vazio() ? -1 : 0);
    sOK = false;
    sContador = 0;
    EdtUsuario->setFocus();
}

void TFrmLoginUsuario::ComboEmpresaChange(int indice) {
    // Moves the dataset's current row to the chosen ID, which is the row read when the login is
    // accepted.
    DmTrevalo->CdsEmpresa.localiza(QStringLiteral("ID"), ComboEmpresa->itemData(indice));
}

void TFrmLoginUsuario::BtnConfirmarClick() {
    // The counter rises before the check, so wrong attempts 1 and 2 return for another try and the
    // third rejects. Attempts by a deactivated user count too, but only a wrong name or password
    // closes the dialog.
    ++sContador;
    const LoginVerificado login = VerificaLogin(*DmClientes, EdtUsuario->text(), EdtSenha->text());
    if (login.resultado == LoginVerificado::Resultado::Desativado) {
        Dialogos::MostraAviso(QStringLiteral("Usuário Desativado. verifique!!!"));
        sOK = false;
        EdtUsuario->setFocus();
        return;
    }
    if (login.resultado == LoginVerificado::Resultado::Aceito) {
        sOK = true;
        // The company ID is read from the dataset's current row, not from the combo's item data.
        gIDEmpresa = DmTrevalo->CdsEmpresa.inteiro(QStringLiteral("ID"));
        gIDPerfil = login.idPerfil;
        gTipoUsuario = login.tipoUsuario;
        gUsuario = login.usuario;
        accept();
        return;
    }
    Dialogos::MostraAviso(QStringLiteral("Usuário ou senha inválidos. Verifique!!!"));
    if (sContador < 3) {
        EdtUsuario->setFocus();
        return;
    }
    sOK = false;
    reject();
}

void TFrmLoginUsuario::BtnCancelarClick() {
    sOK = false;
    reject();
}
