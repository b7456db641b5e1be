// The main window: its status bar, and the login sequence its timer runs a second after start-up.
#include "data/uSessaoEmpresa.h"
#include "lib/uAjustes.h"
#include "lib/uCriptografia.h"
#include "lib/uLibrary.h"
#include "lib/uPastas.h"
#include "lib/uRede.h"
#include "lib/uRelogio.h"
#include "lib/uSessao.h"
#include "platform/ini/uArquivoIni.h"
#include "session/uFrmLoginUsuario.h"
#include "tests/app/uProgramaTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <array>

using Dialogos::Tipo;

namespace {

// The fixture comes from ProgramaTeste, which supplies roda, roteiro, menu, pasta, criaEmpresa and
// criaUsuario used below.
class MenuRest : public ProgramaTeste {};

// The status bar's five panels, left to right.
QStringList paineis(const TFrmMenuRest& menu) {
    // Collects each label's text in iteration order, so a comparison catches both the texts and
    // the number of panels.
    QStringList textos;
    for (const QLabel* p : menu.StatusBar1) {
        textos << p->text();
    }
    return textos;
}

// No company is created, so the run must stop at the warning. The callback only rejects in case a
// login appears anyway.
TEST_F(MenuRest, SemEmpresaAvisaEEncerraSemMostrarOLogin) {
    const Execucao e = roda([](TFrmLoginUsuario& login) { login.reject(); });
    EXPECT_EQ(e.fim, Execucao::Encerrou);
    EXPECT_FALSE(e.loginMostrado);
    // Exactly one dialog is expected. On failure, every text shown is printed so extra boxes can
    // be identified.
    ASSERT_EQ(roteiro.mostrados().size(), 1) << roteiro.textos().join('\n').toStdString();
    EXPECT_EQ(roteiro.mostrados().front().tipo, Tipo::Aviso);
    EXPECT_EQ(roteiro.mostrados().front().texto, "É necessário configurar o sistema!!!");
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(ConsultaValor("select count(*) from usuarios").toInt(), 1)
        << "the default user comes before the company check";
}

TEST_F(MenuRest, UsuarioPadraoSoNumaTabelaDeUsuariosVazia) {
    criaEmpresa(1, "RESTAURANTE");
    const QString senhaPadrao = AjustesSistema().senhaPadraoUsuario;
    const QString embaralhada = CriptografaTexto(senhaPadrao, AjustesSistema().chaveSenha);
    struct Caso {
        const char* existente; // a user saved before start-up, or none
        const char* entra;     // who logs in, with the default password
        const char* usuarios;  // the users table when the login shows
    };
    // With an empty users table, start-up inserts ADMIN as active ("T") with type 0 and profile 0.
    // With GARCOM already saved, nothing is added and GARCOM remains the only row. Each case logs
    // in with the default password and a lowercase name.
    const Caso casos[]{
        {nullptr, "admin", "ADMIN|T|0|0"},
        {"GARCOM", "garcom", "GARCOM|T|0|0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entra);
        // Each case starts from an empty table, so the previous case's user never counts as
        // existing.
        ExecutaComando("delete from usuarios");
        if (c.existente != nullptr) {
            criaUsuario(c.existente, senhaPadrao);
        }
        QStringList naHoraDoLogin;
        QVariant senhaGuardada;
        // The table and password are read inside the login callback. That is after start-up's
        // default-user step and before the login itself changes anything.
        const Execucao e = roda([&](TFrmLoginUsuario& login) {
            const QVariant linhas =
                ConsultaValor("select list(usuario || '|' || ativo || '|' || tipo_usuario || '|' "
                              "|| id_perfil, ',') from usuarios");
            naHoraDoLogin = linhas.toString().split(',');
            senhaGuardada = ConsultaValor("select max(senha) from usuarios");
            Entra(login, c.entra, senhaPadrao);
        });
        // Ocioso means the run got past the login and is idle in the event loop.
        EXPECT_EQ(e.fim, Execucao::Ocioso);
        EXPECT_GE(e.msAteLogin, 900) << "the login waits for the timer's second";
        EXPECT_EQ(naHoraDoLogin, QStringList{c.usuarios});
        // The stored password must be the default one scrambled with the configured key, never the
        // plain text.
        EXPECT_EQ(senhaGuardada, embaralhada);
        EXPECT_NE(senhaGuardada, senhaPadrao);
        // Panel 2 shows the name as stored (GARCOM or ADMIN), not the lowercase name typed.
        EXPECT_EQ(menu->StatusBar1[2]->text(), QString(c.existente ? c.existente : "ADMIN"));
        EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('\n').toStdString();
    }
}

// Without the default user no one can log in: the reason is shown in an error box and the
// program ends, instead of a login that blames every password.
TEST_F(MenuRest, UsuarioPadraoQueNaoPodeSerCriadoMostraOMotivoEEncerra) {
    criaEmpresa(1, "RESTAURANTE");
    // The expected message begins with this sentence and carries the database's reason after it.
    const QString inicio = QStringLiteral("Não foi possível criar o usuário ADMIN");
    const struct {
        const char* nome;
        const char* estraga;
        const char* conserta;
        const char* motivo; // what the database says, kept after our sentence
    } casos[]{
        {"no generator", "drop sequence usuarios_id", "create sequence usuarios_id", "USUARIOS_ID"},
        {"a trigger refuses the row",
         "create trigger tg_sem_usuarios for usuarios before insert as begin "
         "exception e_sem_usuarios; end",
         "drop trigger tg_sem_usuarios", "cadastro de usuarios bloqueado"},
    };
    // The exception raised by the trigger case is created once, before the loop; its message is
    // the motivo checked there.
    ExecutaComando("create exception e_sem_usuarios 'cadastro de usuarios bloqueado'");
    // Each case breaks the schema with estraga, runs the program, and restores the schema with
    // conserta so the next case starts from a working database.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ExecutaComando(c.estraga);
        // Clears the dialogs recorded by the previous case.
        roteiro.limpa();
        const Execucao e = roda([](TFrmLoginUsuario& login) { login.reject(); });
        EXPECT_EQ(e.fim, Execucao::Encerrou);
        EXPECT_FALSE(e.loginMostrado);
        ASSERT_EQ(roteiro.mostrados().size(), 1) << roteiro.textos().join('\n').toStdString();
        const Dialogos::Dialogo& d = roteiro.mostrados().front();
        EXPECT_EQ(d.tipo, Tipo::Erro);
        EXPECT_EQ(d.titulo, "Erro");
        EXPECT_TRUE(d.texto.startsWith(inicio)) << d.texto.toStdString();
        EXPECT_TRUE(d.texto.contains(c.motivo)) << d.texto.toStdString();
        // No row exists, so the failed insert left nothing behind.
        EXPECT_EQ(ConsultaValor("select count(*) from usuarios").toInt(), 0);
        ExecutaComando(c.conserta);
    }
}

TEST_F(MenuRest, EmpresaEUsuarioDoLoginNaBarraDeStatus) {
    criaEmpresa(12, "RESTAURANTE PRIMEIRO");
    criaEmpresa(7, "BAR SEGUNDO");
    criaUsuario("Maria", "456");
    struct Caso {
        bool escolheSegunda;
        int empresa;
        const char* razao;
    };
    // Without touching the combo the login takes company 12. One Down key moves the selection to
    // company 7.
    const Caso casos[]{{false, 12, "RESTAURANTE PRIMEIRO"}, {true, 7, "BAR SEGUNDO"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.razao);
        const Execucao e = roda([&](TFrmLoginUsuario& login) {
            if (c.escolheSegunda) {
                login.ComboEmpresa->setFocus();
                QTest::keyClick(login.ComboEmpresa, Qt::Key_Down);
            }
            // The name is typed in lowercase while it is stored as "Maria". The expected Ocioso
            // end shows the lookup accepts it.
            Entra(login, "maria", "456");
        });
        ASSERT_EQ(e.fim, Execucao::Ocioso);
        EXPECT_EQ(menu->StatusBar1[2]->text(), "Maria") << "the name as stored, not as typed";
        EXPECT_EQ(menu->StatusBar1[3]->text(), c.razao);
        // The chosen company's ID and name end up in these globals as well as in panel 3.
        EXPECT_EQ(gIDEmpresa, c.empresa);
        EXPECT_EQ(gRazaoSocialEmpresa, c.razao) << "the chosen company's configuration is loaded";
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('\n').toStdString();
    }
}

TEST_F(MenuRest, LoginFracassadoEncerraSemOutraMensagem) {
    criaEmpresa(1, "RESTAURANTE");
    criaUsuario("ADMIN", "123");
    const QString invalido = QStringLiteral("Usuário ou senha inválidos. Verifique!!!");
    struct Caso {
        const char* nome;
        std::function<void(TFrmLoginUsuario&)> preenche;
        QStringList avisos;
    };
    // Cancelling shows no message. Each of three wrong passwords shows the invalid warning once,
    // and the program then ends with nothing more.
    const Caso casos[]{
        {"Cancelar",
         [](TFrmLoginUsuario& login) { QTest::mouseClick(login.BtnCancelar, Qt::LeftButton); },
         {}},
        {"tres senhas erradas",
         [](TFrmLoginUsuario& login) {
             for (int i = 0; i < 3; ++i) {
                 // The edits are cleared before each attempt, so each try types onto empty fields.
                 login.EdtUsuario->clear();
                 login.EdtSenha->clear();
                 Entra(login, "admin", "321");
             }
         },
         {invalido, invalido, invalido}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        roteiro.limpa();
        const Execucao e = roda(c.preenche);
        EXPECT_EQ(e.fim, Execucao::Encerrou);
        EXPECT_TRUE(e.loginMostrado);
        EXPECT_EQ(roteiro.textos(), c.avisos);
        EXPECT_FALSE(menu->isVisible());
        // Both panels stay empty because no login succeeded.
        EXPECT_EQ(menu->StatusBar1[2]->text(), "");
        EXPECT_EQ(menu->StatusBar1[3]->text(), "");
    }
}

TEST_F(MenuRest, DataIPEProgramaAoMostrarAntesDoLogin) {
    struct Caso {
        QDate hoje;
        const char* data;
    };
    // The date is shown day/month/year with zero padding, so 5 March 2024 becomes "05/03/2024".
    const Caso casos[]{{QDate(2024, 3, 5), "05/03/2024"}, {QDate(2031, 12, 25), "25/12/2031"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.data);
        // The clock is fixed near midnight of the case's date. The empty function at the end of
        // the case clears this override before the next case.
        DefineRelogio([&] { return QDateTime(c.hoje, QTime(23, 59, 58)); });
        TFrmMenuRest janela;
        // All five panels are empty until show(), which is when their texts are filled in.
        EXPECT_EQ(paineis(janela), QStringList({"", "", "", "", ""})) << "nothing before showing";
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        EXPECT_EQ(paineis(janela),
                  QStringList({c.data, "IP: " + IPLocal(), "", "", "Controle de Mesas"}));
        EXPECT_TRUE(janela.isMaximized());
        EXPECT_EQ(janela.windowTitle(), "VORTELIA 16 - COMANDA ELETRÔNICA");
        // The login sequence has not run yet because it waits for this timer.
        EXPECT_TRUE(janela.Timer1->isActive()) << "the login waits for the timer";
        DefineRelogio({});
    }
    EXPECT_TRUE(roteiro.mostrados().isEmpty()) << roteiro.textos().join('\n').toStdString();
}

// With the phones' order pad on, the status bar shows the address the phones open.
TEST_F(MenuRest, EnderecoDosCelularesNaBarraQuandoAComandaWebEstaLigada) {
    struct Caso {
        const char* ativo;
        bool mostra;
    };
    // ATIVO "N" hides the button and "S" shows it. In both cases its text is built from PORTA 8181
    // in config.ini.
    for (const Caso& c : {Caso{"N", false}, Caso{"S", true}}) {
        SCOPED_TRACE(c.ativo);
        // config.ini in the program folder is rewritten before each window is created and shown.
        ArquivoIni ini(CaminhoPrograma(QStringLiteral("config.ini")));
        ini.escreveTexto(QStringLiteral("WEB"), QStringLiteral("ATIVO"), QLatin1String(c.ativo));
        ini.escreveTexto(QStringLiteral("WEB"), QStringLiteral("PORTA"), QStringLiteral("8181"));
        TFrmMenuRest janela;
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        EXPECT_EQ(janela.BtnEnderecoWeb->isVisible(), c.mostra);
        EXPECT_EQ(janela.BtnEnderecoWeb->text(), "Celulares: http://" + IPLocal() + ":8181/");
        // Stopping the timer keeps the login sequence from starting during this test.
        janela.Timer1->stop();
    }
}

TEST_F(MenuRest, BarraDeFerramentasNoTopoComOuSemFiguraDeFundo) {
    // The first case runs with no picture. The second saves imagens/fundosys.jpg in the program
    // folder before the window is built.
    for (const bool comFigura : {false, true}) {
        SCOPED_TRACE(comFigura ? "com figura" : "sem figura");
        if (comFigura) {
            ASSERT_TRUE(QDir(pasta.path()).mkpath("imagens"));
            QImage figura(40, 30, QImage::Format_RGB32);
            figura.fill(Qt::darkGreen);
            ASSERT_TRUE(figura.save(pasta.filePath("imagens/fundosys.jpg")));
        }
        TFrmMenuRest janela;
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        const QWidget* area = janela.centralWidget();
        const QList<QToolButton*> botoes = area->findChildren<QToolButton*>();
        // There must be three 70x60 buttons.
        ASSERT_EQ(botoes.size(), 3);
        for (const QToolButton* b : botoes) {
            EXPECT_EQ(b->size(), QSize(70, 60));
            // mapTo converts the button's bottom-left corner into central-widget coordinates,
            // which must not go below y 63.
            EXPECT_LE(b->mapTo(area, QPoint(0, b->height())).y(), 63) << "inside the top bar";
        }
        EXPECT_EQ(janela.ImgLogo->isVisible(), comFigura);
        if (comFigura) {
            const QRect resto = janela.ImgLogo->geometry();
            // The picture starts just under the bar (y 63 to 72) and reaches the central area's
            // bottom edge and full width.
            EXPECT_GE(resto.top(), 63);
            EXPECT_LT(resto.top(), 63 + 10);
            EXPECT_EQ(resto.bottom(), area->rect().bottom()) << "the picture fills the rest";
            EXPECT_EQ(resto.width(), area->width());
        }
    }
}

TEST_F(MenuRest, LarguraEAlinhamentoDosPaineis) {
    TFrmMenuRest janela;
    // These are the widths in pixels; the first three panels are centred and the last two are
    // left-aligned.
    const std::array larguras{80, 80, 100, 200, 400};
    for (size_t i = 0; i < larguras.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(janela.StatusBar1[i]->width(), larguras[i]);
        // The mask drops the vertical alignment bits, so only the horizontal alignment is
        // compared.
        EXPECT_EQ(janela.StatusBar1[i]->alignment() & Qt::AlignHorizontal_Mask,
                  i < 3 ? Qt::AlignHCenter : Qt::AlignLeft);
    }
}

} // namespace
