/*
 * Builds the main window, fills it on each show and runs the login a second after construction.
 * The menu and the tool bar call the same handlers. The one-shot timer runs the default user,
 * company check and login steps, and emits Entrou once the session is loaded. A failing step ends
 * the program through encerraAplicacao, as Sair does.
 */
#include "app/uFrmMenuRest.h"

#include "app/uFrmEnderecoWeb.h"
#include "app/uIcones.h"
#include "data/uDmClientes.h"
#include "data/uDmTrevalo.h"
#include "data/uVerificaLogin.h"
#include "lib/uPastas.h"
#include "lib/uRede.h"
#include "lib/uRelogio.h"
#include "lib/uSessao.h"
#include "platform/fb/FbErro.h"
#include "platform/ini/uArquivoIni.h"
#include "session/uFrmLoginUsuario.h"
#include "tables/uFrmCadMesas.h"
#include "tables/uFrmCadSetores.h"
#include "tables/uFrmMovMesas.h"
#include "ui/uAbreFormModal.h"
#include "ui/uDialogos.h"
#include "web/uAjustesWeb.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Set by main to its window and cleared after the message loop returns.
TFrmMenuRest* FrmMenuRest = nullptr;

namespace {

QToolButton* botaoFerramenta(const QIcon& icone, const QString& dica, QWidget* pai) {
    auto* b = new QToolButton(pai);
    b->setIcon(icone);
    b->setIconSize(QSize(48, 48));
    b->setFixedSize(70, 60);
    b->setAutoRaise(true);
    b->setToolTip(dica);
    return b;
}

} // namespace

TFrmMenuRest::TFrmMenuRest(QWidget* parent)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("VORTELIA 16 - COMANDA ELETRÔNICA"));
    resize(739, 539);

    QMenu* arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    QAction* CadastrarMesas1 = arquivo->addAction(QStringLiteral("Cadastrar Mesas"));
    QAction* CadastrarSetores1 = arquivo->addAction(QStringLiteral("Setores de Produção"));
    QAction* MovimentaodemESAS1 = arquivo->addAction(QStringLiteral("Movimentação de Mesas"));
    QAction* Sair1 = menuBar()->addAction(QStringLiteral("&Sair"));
    connect(CadastrarMesas1, &QAction::triggered, this, [this] { CadastrarMesas1Click(); });
    connect(CadastrarSetores1, &QAction::triggered, this, [this] { CadastrarSetores1Click(); });
    connect(MovimentaodemESAS1, &QAction::triggered, this, [this] { MovimentaodemESAS1Click(); });
    connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });

    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    QPalette fundo = central->palette();
    fundo.setColor(QPalette::Window, Qt::white);
    central->setPalette(fundo);
    auto* Panel1 = new QWidget(central);
    Panel1->setFixedHeight(63);
    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(2, 1, 2, 1);
    barra->setSpacing(0);
    QToolButton* SpeedButton1 =
        botaoFerramenta(Icones::CadastroMesas(), QStringLiteral("Cadastrar Mesas"), Panel1);
    QToolButton* SpeedButton2 =
        botaoFerramenta(Icones::MovimentoMesas(), QStringLiteral("Movimentação de Mesas"), Panel1);
    QToolButton* SpeedButton3 = botaoFerramenta(Icones::Sair(), QStringLiteral("Sair"), Panel1);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) {
        barra->addWidget(b);
    }
    barra->addStretch();
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { CadastrarMesas1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { MovimentaodemESAS1Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { Sair1Click(); });

    ImgLogo = new QLabel(central);
    ImgLogo->setScaledContents(true);
    // The ignored size policy keeps the picture's own size from setting the window's minimum size;
    // with scaled contents it fills whatever space is left.
    ImgLogo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1, 0, Qt::AlignTop); // at the top also when no picture fills the rest
    layout->addWidget(ImgLogo, 1);
    setCentralWidget(central);
    const QString figura = CaminhoPrograma(QStringLiteral("imagens/fundosys.jpg"));
    const QPixmap imagem(figura);
    ImgLogo->setPixmap(imagem);
    // Hidden when the file is missing or cannot be loaded, so the tool bar stays alone at the top.
    ImgLogo->setVisible(QFile::exists(figura) && !imagem.isNull());

    constexpr std::array larguras{80, 80, 100, 200, 400};
    for (size_t i = 0; i < StatusBar1.size(); ++i) {
        StatusBar1[i] = new QLabel(statusBar());
        StatusBar1[i]->setFixedWidth(larguras[i]);
        // The first three panels (date, IP, user) are centred; company and program read from the
        // left.
        StatusBar1[i]->setAlignment((i < 3 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        StatusBar1[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(StatusBar1[i]);
    }
    BtnEnderecoWeb = new QPushButton(statusBar());
    BtnEnderecoWeb->setFlat(true);
    // Stays hidden until mostraPedidosWeb finds the order pad turned on in config.ini.
    BtnEnderecoWeb->setVisible(false);
    statusBar()->addPermanentWidget(BtnEnderecoWeb);
    connect(BtnEnderecoWeb, &QPushButton::clicked, this, [this] {
        // The address comes from the property mostraPedidosWeb stores, not from the button's text,
        // which carries a prefix.
        TFrmEnderecoWeb janela(BtnEnderecoWeb->property("endereco").toString(), this);
        janela.exec();
    });

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    // The login waits a second, so the main window can be shown and maximized before the modal
    // login opens.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

void TFrmMenuRest::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    // Runs on every show, not only the first.
    FormShow();
}

void TFrmMenuRest::FormShow() {
    // A failure to read the PAF-ECF settings is shown, and the rest of the set-up still runs.
    Dialogos::Executa([] {
        DmTrevalo->PAFECF.LeArquivoINI();
        DmTrevalo->PAFECF.ArqTemp = CaminhoPrograma(QStringLiteral("INTPOS.001"));
    });
    StatusBar1[0]->setText(
        QLocale(QLocale::Portuguese, QLocale::Brazil).toString(DataAtual(), QLocale::ShortFormat));
    StatusBar1[1]->setText(QStringLiteral("IP: ") + IPLocal());
    StatusBar1[4]->setText(QStringLiteral("Controle de Mesas"));
    mostraPedidosWeb();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmMenuRest::Timer1Timer() {
    Timer1->stop();
    // Executa returns false when a step threw; the error has been shown and the program then ends.
    // The steps that end the program themselves return normally from the lambda.
    const bool continua = Dialogos::Executa([this] {
        if (!criaUsuarioPadrao()) {
            encerraAplicacao();
            return;
        }
        // Company 1 is checked before the login; without its data the system is not configured.
        gIDEmpresa = 1;
        if (!DmTrevalo->Dados_Empresa()) {
            Dialogos::MostraAviso(QStringLiteral("É necessário configurar o sistema!!!"));
            encerraAplicacao();
            return;
        }
        bool entrou = false;
        {
            // The login dialog lives in its own block, so it is gone before the session fields are
            // filled.
            TFrmLoginUsuario login(this);
            login.sOK = false;
            login.exec();
            entrou = login.sOK;
        }
        if (!entrou) {
            encerraAplicacao();
            return;
        }
        StatusBar1[2]->setText(DmClientes->CdsUsuarios.texto(QStringLiteral("USUARIO")));
        // Reloads the company with the session's gIDEmpresa before its name and data are shown.
        DmTrevalo->Dados_Empresa(gIDEmpresa);
        StatusBar1[3]->setText(DmTrevalo->CdsEmpresa.texto(QStringLiteral("RAZAO_SOCIAL")));
        DmTrevalo->CarregaDadosEmpresa();
        // Emitted last: main connects it to the start of the phones' service, which falls back to
        // the session's company.
        emit Entrou();
    });
    if (!continua) {
        encerraAplicacao();
    }
}

void TFrmMenuRest::PedidosWebDesligados(const QString& motivo) {
    // Keeps the reason, so later shows of the window still display the service as off.
    mMotivoWebDesligado = motivo;
    mostraPedidosWeb();
}

void TFrmMenuRest::mostraPedidosWeb() {
    const bool desligado = !mMotivoWebDesligado.isEmpty();
    const QString config = CaminhoPrograma(QStringLiteral("config.ini"));
    // config.ini is read again on every call, so the address follows the file's current settings
    // and the machine's current IP.
    const AjustesWeb web = LeAjustesWeb(ArquivoIni(config));
    const QString endereco = web.enderecoPaginas(IPLocal());
    BtnEnderecoWeb->setProperty("endereco", endereco);
    BtnEnderecoWeb->setText(QStringLiteral("Celulares: ") +
                            (desligado ? QStringLiteral("desligado") : endereco));
    BtnEnderecoWeb->setToolTip(mMotivoWebDesligado);
    BtnEnderecoWeb->setEnabled(!desligado);
    // Visible only when config.ini exists and turns the service on; with a stored reason it reads
    // "desligado", is disabled and shows the reason as its tool tip.
    BtnEnderecoWeb->setVisible(QFile::exists(config) && web.ativo);
}

bool TFrmMenuRest::criaUsuarioPadrao() {
    try {
        CriaUsuarioPadraoSeFaltar(*DmClientes);
        return true;
    } catch (const fb::Erro& e) {
        Dialogos::MostraErro(
            QStringLiteral("Não foi possível criar o usuário ADMIN, e sem nenhum usuário ninguém "
                           "consegue entrar no sistema. Verifique se o usuário do config.ini pode "
                           "gravar no banco de dados e abra o programa de novo.\n\nMotivo: ") +
            e.mensagem());
    }
    return false;
}

void TFrmMenuRest::CadastrarMesas1Click() {
    Dialogos::Executa([this] { AbreFormModal<TFrmCadMesas>(this); });
}

void TFrmMenuRest::CadastrarSetores1Click() {
    Dialogos::Executa([this] { AbreFormModal<TFrmCadSetores>(this); });
}

void TFrmMenuRest::MovimentaodemESAS1Click() {
    Dialogos::Executa([this] { AbreFormModal<TFrmMovMesas>(this); });
}

void TFrmMenuRest::Sair1Click() {
    encerraAplicacao();
}

void TFrmMenuRest::encerraAplicacao() {
    // exit(0) leaves the message loop so exec in main returns 0; close alone only hides the
    // window.
    close();
    QCoreApplication::exit(0);
}
