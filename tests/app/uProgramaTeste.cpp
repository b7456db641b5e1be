/*
 * Wires the program's global state to this fixture's own data modules, seeds the database, and
 * runs the main window's message loop under test control. SetUp points the program folder, the
 * message display and the global module pointers at the fixture's members. TearDown clears them in
 * reverse order, so roda and the seeding helpers only work between the two. roda watches the
 * program every 20 ms from a timer and hands the first modal login window to the test's callback.
 * It ends the loop when the main window idles, or after 10 seconds, closing any open dialog.
 */
#include "tests/app/uProgramaTeste.h"

#include "lib/uLibrary.h"
#include "lib/uMensagens.h"
#include "lib/uPastas.h"
#include "session/uFrmLoginUsuario.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kIntervaloVerificacao = 20; // ms between looks at the program
constexpr int kPrazo = 10000;             // ms a run may take

} // namespace

void ProgramaTeste::SetUp() {
    // If the temporary folder could not be made, SetUp stops here and leaves every global unset,
    // so the test body never uses a missing folder.
    ASSERT_TRUE(pasta.isValid());
    DefinePastaPrograma(pasta.path());
    DefineExibidorMensagens(Dialogos::MostraErro);
    DmAcBr = &acbr;
    DmTrevalo = &trevalo;
    // DataModuleCreate runs only after DmTrevalo already points at trevalo. LigaValoresSAT comes
    // after it and links trevalo to the acbr member, which CarregaDadosEmpresa later fills with
    // the SAT values.
    trevalo.DataModuleCreate();
    LigaValoresSAT(trevalo, acbr);
    DmClientes = &clientes;
}

void ProgramaTeste::TearDown() {
    // The menu is destroyed while the data-module pointers and the message display still point at
    // live objects; clearing them first would leave its teardown reading null globals.
    menu.reset();
    FrmMenuRest = nullptr;
    DmClientes = nullptr;
    DmTrevalo = nullptr;
    DmAcBr = nullptr;
    DefineExibidorMensagens(nullptr);
    DefinePastaPrograma({});
}

void ProgramaTeste::criaEmpresa(int id, const QString& razao) {
    ExecutaComando("insert into empresa (id, razao_social, crt, cod_assin, perfil_pafecf) "
                   "values (:pID, :pRazao, 0, 0, 'N')",
                   {{"pID", id}, {"pRazao", razao}});
}

void ProgramaTeste::criaUsuario(const QString& nome, const QString& senha) {
    dataset::ClientDataSet& u = clientes.CdsUsuarios;
    clientes.Dados_Usuarios();
    u.acrescenta();
    u.define("USUARIO", nome);
    u.define("SENHA", senha);
    u.define("ATIVO", "T");
    u.define("ID_PERFIL", 0);
    // When the save fails, the texts of the dialogs that roteiro recorded are printed one per
    // line, showing the message the program raised.
    ASSERT_TRUE(GravaAlteracoes(u)) << roteiro.textos().join('\n').toStdString();
}

Execucao ProgramaTeste::roda(const std::function<void(TFrmLoginUsuario&)>& preenche) {
    // Starts as Encerrou with no login seen. If neither timer changes fim, the loop ended because
    // the program called exit itself.
    Execucao e{Execucao::Encerrou, false, -1};
    QElapsedTimer relogio;
    relogio.start();
    menu = std::make_unique<TFrmMenuRest>();
    FrmMenuRest = menu.get();
    menu->show();

    // The login window shows inside the timer's tick; the main window idles once the tick ran,
    // no window is modal and the main window is still open.
    QTimer verifica;
    // A polling timer rather than a signal: while the login dialog is modal, its own nested loop
    // keeps delivering this timer's ticks. That is how the callback gets the dialog, and
    // loginMostrado limits it to the first one seen.
    QObject::connect(&verifica, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* login = qobject_cast<TFrmLoginUsuario*>(modal); login && !e.loginMostrado) {
            e.loginMostrado = true;
            e.msAteLogin = relogio.elapsed();
            preenche(*login);
        } else if (modal == nullptr && !menu->Timer1->isActive() && menu->isVisible()) {
            e.fim = Execucao::Ocioso;
            QCoreApplication::exit(Execucao::Ocioso);
        }
    });
    verifica.start(kIntervaloVerificacao);
    QTimer prazo;
    prazo.setSingleShot(true);
    QObject::connect(&prazo, &QTimer::timeout, [&] {
        e.fim = Execucao::Expirou;
        // Rejecting the modal dialog keeps the program from waiting in it once the deadline has
        // passed.
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            modal->reject();
        }
        QCoreApplication::exit(Execucao::Expirou);
    });
    prazo.start(kPrazo);
    const int codigo = QApplication::exec();
    EXPECT_NE(e.fim, Execucao::Expirou) << "the program neither ended nor idled in time";
    // exec returns the code given to exit. An Encerrou run therefore expects the program's own
    // exit code to be 0, the enum's first value.
    EXPECT_EQ(codigo, e.fim) << "the program ended with another code";
    return e;
}

// Both fields are typed before the click, so Confirmar sees the full name and password.
void Entra(TFrmLoginUsuario& login, const QString& usuario, const QString& senha) {
    QTest::keyClicks(login.EdtUsuario, usuario);
    QTest::keyClicks(login.EdtSenha, senha);
    QTest::mouseClick(login.BtnConfirmar, Qt::LeftButton);
}
