// The login window driven by keys and clicks: name, password, attempts, deactivated users, company.
#include "data/uDmClientes.h"
#include "data/uDmTrevalo.h"
#include "lib/uAjustes.h"
#include "lib/uCriptografia.h"
#include "lib/uLibrary.h"
#include "lib/uMensagens.h"
#include "lib/uSessao.h"
#include "session/uFrmLoginUsuario.h"
#include "tests/apoio/uBancoTeste.h"
#include "tests/ui/uRoteiroDialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using Dialogos::Tipo;

namespace {

// Exact warning texts, compared with what RoteiroDialogos recorded.
const QString kInvalido = QStringLiteral("Usuário ou senha inválidos. Verifique!!!");
const QString kDesativado = QStringLiteral("Usuário Desativado. verifique!!!");

// Two companies whose IDs differ from their places in the list.
constexpr int kPrimeiraEmpresa = 12;
// IDs 12 and 7 sit at list positions 0 and 1, so a test can tell a stored ID from a list index.
constexpr int kSegundaEmpresa = 7;

class Login : public ::testing::Test {
protected:
    // Messages go to Dialogos::MostraErro so the roteiro records them; the global data modules
    // point at the members before the companies are inserted; -1 marks the session globals as not
    // yet set by a login.
    void SetUp() override {
        DefineExibidorMensagens(Dialogos::MostraErro);
        DmTrevalo = &trevalo;
        DmClientes = &clientes;
        criaEmpresa(kPrimeiraEmpresa, "RESTAURANTE PRIMEIRO");
        criaEmpresa(kSegundaEmpresa, "BAR SEGUNDO");
        gIDEmpresa = gIDPerfil = gTipoUsuario = -1;
    }
    // The global pointers are cleared before the members they point at are destroyed.
    void TearDown() override {
        DmClientes = nullptr;
        DmTrevalo = nullptr;
        DefineExibidorMensagens(nullptr);
    }

    static void criaEmpresa(int id, const QString& razao) {
        ExecutaComando("insert into empresa (id, razao_social, crt, cod_assin, perfil_pafecf) "
                       "values (:pID, :pRazao, 0, 0, 'N')",
                       {{"pID", id}, {"pRazao", razao}});
    }

    // Saves a user through the users view, which stores the password scrambled.
    void criaUsuario(const QString& nome, const QString& senha, const QString& ativo = "T",
                     int perfil = 0, int tipo = 0) {
        // Saving through CdsUsuarios instead of plain SQL makes the stored password take the same
        // form the login window compares against.
        dataset::ClientDataSet& u = clientes.CdsUsuarios;
        clientes.Dados_Usuarios();
        u.acrescenta();
        u.define("USUARIO", nome);
        u.define("SENHA", senha);
        u.define("ATIVO", ativo);
        u.define("ID_PERFIL", perfil);
        u.define("TIPO_USUARIO", tipo);
        // On failure this returns from the helper only; the message lists any dialog texts the
        // save showed.
        ASSERT_TRUE(GravaAlteracoes(u)) << roteiro.textos().join('\n').toStdString();
    }

    // A new login window, shown and active.
    void abre() {
        // Each call replaces the previous window, which destroys it, so every case starts with a
        // fresh attempt counter.
        janela = std::make_unique<TFrmLoginUsuario>();
        janela->show();
        janela->activateWindow();
        // Key and mouse events are sent only once the window is the active one.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == janela.get(); }));
    }

    // Types a name and a password into emptied fields and presses Confirmar.
    void entra(const QString& usuario, const QString& senha) {
        // keyClicks inserts at the cursor, so each field is cleared first or the new text would be
        // added to the old.
        janela->EdtUsuario->clear();
        QTest::keyClicks(janela->EdtUsuario, usuario);
        janela->EdtSenha->clear();
        QTest::keyClicks(janela->EdtSenha, senha);
        QTest::mouseClick(janela->BtnConfirmar, Qt::LeftButton);
    }

    BancoTeste banco;
    TDmTrevalo trevalo;
    TDmClientes clientes;
    RoteiroDialogos roteiro;
    std::unique_ptr<TFrmLoginUsuario> janela;
};

TEST_F(Login, NomeEmQualquerCaixaSenhaExata) {
    criaUsuario("ADMIN", "Abc1", "T", 4, 2);
    criaUsuario("Maria", "xyz");
    struct Caso {
        const char* usuario;
        const char* senha;
        bool entra;
        int perfil; // the session's profile and type when it enters
        int tipo;
    };
    // Names match in any letter case while passwords must match exactly: a different case, a
    // missing character, a trailing space or an empty password all fail, as do a misspelt name,
    // another user's password and a name containing a quote.
    const Caso casos[]{
        {"ADMIN", "Abc1", true, 4, 2},   {"admin", "Abc1", true, 4, 2},
        {"aDmIn", "Abc1", true, 4, 2},   {"maria", "xyz", true, 0, 0},
        {"MARIA", "xyz", true, 0, 0},    {"admin", "abc1", false, 0, 0},
        {"admin", "ABC1", false, 0, 0},  {"admin", "Abc", false, 0, 0},
        {"admin", "Abc1 ", false, 0, 0}, {"admin", "", false, 0, 0},
        {"admn", "Abc1", false, 0, 0},   {"maria", "Abc1", false, 0, 0},
        {"", "", false, 0, 0},           {"admin'--", "x", false, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + " / " + c.senha);
        // Reset on each case so a successful case cannot leave its profile for the next one to
        // read.
        gIDPerfil = gTipoUsuario = -1;
        roteiro.limpa();
        abre();
        entra(c.usuario, c.senha);
        EXPECT_EQ(janela->sOK, c.entra);
        // Each case is one attempt in a new window, so a failure stays below the count that closes
        // it.
        EXPECT_EQ(janela->isVisible(), !c.entra) << "a first failure leaves the window open";
        EXPECT_EQ(roteiro.textos(), c.entra ? QStringList() : QStringList{kInvalido});
        if (c.entra) {
            EXPECT_EQ(janela->result(), QDialog::Accepted);
            EXPECT_EQ(gIDPerfil, c.perfil);
            EXPECT_EQ(gTipoUsuario, c.tipo);
        } else {
            EXPECT_EQ(gIDPerfil, -1);
            EXPECT_EQ(QApplication::focusWidget(), janela->EdtUsuario);
        }
    }

    // A name put in the field without typing stays as it is; the look-up itself ignores the case.
    abre();
    // setText skips the key handling that puts names in upper case, so the lower-case name reaches
    // the look-up as typed and still logs in.
    janela->EdtUsuario->setText("maria");
    janela->EdtSenha->setText("xyz");
    QTest::mouseClick(janela->BtnConfirmar, Qt::LeftButton);
    EXPECT_TRUE(janela->sOK);
}

TEST_F(Login, AvisoDeUsuarioOuSenhaInvalidosComBotaoOK) {
    criaUsuario("ADMIN", "123");
    abre();
    entra("ADMIN", "321");
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    const Dialogos::Dialogo& d = roteiro.mostrados().front();
    EXPECT_EQ(d.tipo, Tipo::Aviso);
    EXPECT_EQ(d.texto, kInvalido);
    EXPECT_EQ(d.botoes, QStringList{"OK"});
}

// Types any text, accented letters too, one key press per character.
void digita(QWidget* campo, const QString& texto) {
    for (const QChar c : texto) {
        QTest::sendKeyEvent(QTest::Click, campo, static_cast<Qt::Key>(c.toUpper().unicode()),
                            QString(c), Qt::NoModifier);
    }
}

// Each press is one attempt: a name, a password, the warning it shows and whether the window is
// still open after it.
struct Tentativa {
    const char* usuario;
    const char* senha;
    // Points at kInvalido or kDesativado, so the expected texts can be compared as values.
    const QString* aviso; // none when the login succeeds
    bool aberta;
};

// A named run of attempts in one window and whether the session is open after the last one.
struct Sequencia {
    const char* nome;
    std::vector<Tentativa> tentativas;
    bool sOK;
};

// Each press counts as an attempt. The expected sequences show that a failed login closes the
// window from the third attempt on, while a deactivated user's warning never closes it yet still
// counts: two deactivated attempts and then a wrong password close on the third, and five
// deactivated attempts stay open.
TEST_F(Login, TentativasDesativadoETerceiraFalha) {
    criaUsuario("GARCOM", "123");
    criaUsuario("ANTIGO", "123", "F");
    const Tentativa errada{"garcom", "999", &kInvalido, true};
    const Tentativa erradaFinal{"garcom", "999", &kInvalido, false};
    // An unknown name counts like a wrong password; the third attempt closes even though its
    // password differs.
    const Tentativa desconhecido{"NINGUEM", "123", &kInvalido, true};
    const Tentativa desativado{"antigo", "123", &kDesativado, true};
    const Tentativa certa{"garcom", "123", nullptr, false};
    const Sequencia sequencias[]{
        {"tres senhas erradas", {errada, errada, erradaFinal}, false},
        {"usuario desconhecido",
         {desconhecido, desconhecido, {"NINGUEM", "1", &kInvalido, false}},
         false},
        {"acerta na terceira", {errada, errada, certa}, true},
        {"desativado nunca fecha",
         {desativado, desativado, desativado, desativado, desativado},
         false},
        {"desativado conta como tentativa", {desativado, desativado, erradaFinal}, false},
        {"desativado e depois outro usuario", {desativado, desativado, desativado, certa}, true},
    };
    for (const Sequencia& s : sequencias) {
        SCOPED_TRACE(s.nome);
        roteiro.limpa();
        abre();
        QStringList avisos;
        // The roteiro is cleared only once per sequence, so the expected list holds every warning
        // shown so far.
        for (size_t i = 0; i < s.tentativas.size(); ++i) {
            const Tentativa& t = s.tentativas[i];
            SCOPED_TRACE(i + 1);
            // Stops the sequence if the window closed earlier than expected, since further clicks
            // would hit a hidden window.
            ASSERT_TRUE(janela->isVisible());
            entra(t.usuario, t.senha);
            if (t.aviso != nullptr) {
                avisos << *t.aviso;
            }
            EXPECT_EQ(roteiro.textos(), avisos);
            EXPECT_EQ(janela->isVisible(), t.aberta);
            // The counter includes the successful press, so a login on the fourth attempt leaves
            // it at 4.
            EXPECT_EQ(janela->sContador, static_cast<int>(i + 1));
            if (t.aberta) {
                EXPECT_FALSE(janela->sOK);
                EXPECT_EQ(QApplication::focusWidget(), janela->EdtUsuario);
            }
        }
        EXPECT_EQ(janela->sOK, s.sOK);
        if (!janela->isVisible()) {
            // A closed window ends as Accepted only when the login succeeded, otherwise Rejected.
            EXPECT_EQ(janela->result(), s.sOK ? QDialog::Accepted : QDialog::Rejected);
        }
    }
}

TEST_F(Login, CancelarFechaSemEntrarNemAvisar) {
    criaUsuario("ADMIN", "123");
    abre();
    QTest::keyClicks(janela->EdtUsuario, "admin");
    QTest::keyClicks(janela->EdtSenha, "123");
    QTest::mouseClick(janela->BtnCancelar, Qt::LeftButton);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(janela->sOK);
    EXPECT_EQ(janela->result(), QDialog::Rejected);
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
    EXPECT_EQ(gIDEmpresa, -1);
}

TEST_F(Login, EmpresaEscolhidaNaListaEhADaSessao) {
    criaUsuario("ADMIN", "123");
    struct Caso {
        const char* nome;
        // Focus goes to the list before these keys, so Down and Up change its current item.
        QList<Qt::Key> teclas; // pressed in the company list before Confirmar
        int empresa;
    };
    const Caso casos[]{
        {"lista intocada", {}, kPrimeiraEmpresa},
        {"segunda", {Qt::Key_Down}, kSegundaEmpresa},
        {"segunda e de volta", {Qt::Key_Down, Qt::Key_Up}, kPrimeiraEmpresa},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gIDEmpresa = -1;
        abre();
        // The list holds both companies in this order, which is not the order of their IDs, 12
        // before 7.
        ASSERT_EQ(janela->ComboEmpresa->count(), 2);
        EXPECT_EQ(janela->ComboEmpresa->itemText(0), "RESTAURANTE PRIMEIRO");
        EXPECT_EQ(janela->ComboEmpresa->itemText(1), "BAR SEGUNDO");
        EXPECT_EQ(janela->ComboEmpresa->currentIndex(), 0) << "the query's first company";
        QTest::keyClicks(janela->EdtUsuario, "admin");
        QTest::keyClicks(janela->EdtSenha, "123");
        janela->ComboEmpresa->setFocus();
        for (const Qt::Key k : c.teclas) {
            QTest::keyClick(janela->ComboEmpresa, k);
        }
        QTest::mouseClick(janela->BtnConfirmar, Qt::LeftButton);
        ASSERT_TRUE(janela->sOK);
        EXPECT_EQ(gIDEmpresa, c.empresa);
        // The company data set must also be positioned on the chosen company's ID.
        EXPECT_EQ(trevalo.CdsEmpresa.inteiro("ID"), c.empresa);
    }
}

TEST_F(Login, SenhaVaziaSoConfereComSenhaGuardadaVaziaOuNula) {
    criaUsuario("VAZIA", "");
    // Stored as NULL, bypassing the data set, to check that an empty typed password matches NULL
    // as well as an empty stored one.
    ExecutaComando("insert into usuarios (id, usuario, senha, ativo, tipo_usuario, id_perfil) "
                   "values (gen_id(usuarios_id, 1), 'NULA', null, 'T', 0, 0)");
    // Stored already encrypted with the system key, so logging in with the plain text shows the
    // window compares against this form.
    ExecutaComando("insert into usuarios (id, usuario, senha, ativo, tipo_usuario, id_perfil) "
                   "values (gen_id(usuarios_id, 1), 'DIRETA', :pSenha, 'T', 0, 0)",
                   {{"pSenha", CriptografaTexto("987", AjustesSistema().chaveSenha)}});
    struct Caso {
        const char* usuario;
        const char* senha;
        bool entra;
    };
    const Caso casos[]{
        {"vazia", "", true},  {"vazia", " ", false}, {"nula", "", true},
        {"nula", "a", false}, {"direta", "", false}, {"direta", "987", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + " / [" + c.senha + "]");
        abre();
        entra(c.usuario, c.senha);
        EXPECT_EQ(janela->sOK, c.entra);
    }
}

TEST_F(Login, EnterPassaParaOCampoSeguinteSemConfirmar) {
    criaUsuario("ADMIN", "123");
    abre();
    QTest::keyClicks(janela->EdtUsuario, "admin");
    QTest::keyClicks(janela->EdtSenha, "123");
    // Each pair is the widget that gets Enter and the one expected to take focus; Enter is pressed
    // even with both fields filled, to show it never confirms.
    const std::pair<QWidget*, QWidget*> passos[]{
        {janela->EdtUsuario, janela->EdtSenha},
        {janela->EdtSenha, janela->ComboEmpresa},
        {janela->ComboEmpresa, janela->BtnConfirmar},
    };
    for (const auto& [de, para] : passos) {
        SCOPED_TRACE(de->metaObject()->className());
        de->setFocus();
        QTest::keyClick(de, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), para);
    }
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(janela->sOK);
    // A counter still at 0 means no attempt was made, even with a valid name and password filled
    // in.
    EXPECT_EQ(janela->sContador, 0) << "Enter in the inputs does not press Confirmar";
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
}

TEST_F(Login, NomeDigitadoApareceEmMaiusculasESenhaComoCerquilhas) {
    abre();
    struct Caso {
        const char* digitado;
        const char* mostrado;
    };
    // Names are shown in upper case as they are typed, including accented letters and characters
    // without a case.
    const Caso casos[]{{"admin", "ADMIN"}, {"João da Silva", "JOÃO DA SILVA"}, {"a1-b", "A1-B"}};
    for (const Caso& c : casos) {
        janela->EdtUsuario->clear();
        digita(janela->EdtUsuario, QString::fromUtf8(c.digitado));
        EXPECT_EQ(janela->EdtUsuario->text(), QString::fromUtf8(c.mostrado));
        EXPECT_EQ(janela->EdtUsuario->displayText(), QString::fromUtf8(c.mostrado));
    }

    janela->EdtUsuario->clear();
    QTest::keyClicks(janela->EdtUsuario, "ab");
    // Home moves the cursor to the start, so the later text is inserted before "AB"; getting
    // "CDAB" shows that upper-casing does not move the cursor to the end.
    QTest::keyClick(janela->EdtUsuario, Qt::Key_Home);
    QTest::keyClicks(janela->EdtUsuario, "cd");
    EXPECT_EQ(janela->EdtUsuario->text(), "CDAB") << "typing in the middle keeps the cursor";

    QTest::keyClicks(janela->EdtSenha, "aB3");
    EXPECT_EQ(janela->EdtSenha->text(), "aB3") << "the password keeps its letter case";
    // The password is stored in its own letter case but displayed with '#' for each character.
    EXPECT_EQ(janela->EdtSenha->displayText(), "###");
}

} // namespace
