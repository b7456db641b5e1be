// Hostile text in the search fields and the login: every search ends in a list or a message in
// the user's words, never a crash, and the catalogue is left as it was.
#include "data/uDmClientes.h"
#include "lib/uSessao.h"
#include "products/uConsultaProdutos.h"
#include "products/uFrmProdutos.h"
#include "products/uFrmProdutos_Multiplos.h"
#include "products/uFrmTabNCM.h"
#include "session/uFrmLoginUsuario.h"
#include "tests/entrada/uDigitacao.h"
#include "tests/entrada/uEntradasHostis.h"
#include "tests/products/TesteConsultaAmbiente.h"

#include <QComboBox>
#include <QPushButton>
#include <memory>

using Dialogos::Tipo;

namespace {

// Only pieces of the messages are held; the checks look for them with contains.
const QString kInteiro = QStringLiteral("não é um número");
const QString kCaracteres =
    QStringLiteral("O texto tem caracteres que o banco de dados não aceita");
const QString kLongo = QStringLiteral("O texto é maior do que o campo aceita");

// A search's outcome: the rows listed, or an error box holding a piece of text.
struct Busca {
    // Both members default to empty, so a row written as {} expects an empty list and no error
    // box.
    QStringList lista{};
    QString erro{};
};

class EntradaConsultas : public AmbienteConsulta {
protected:
    void SetUp() override {
        AmbienteConsulta::SetUp();
        // Two products are written in this order, and the check at the end of confere relies on it
        // through order by id.
        cafe = grava({QStringLiteral("CAFE EXPRESSO")});
        grava({QStringLiteral("AGUA")});
    }
    // Checks the list or the error the search left, and that the catalogue is untouched.
    void confere(const TFrmConsPadrao& janela, const Busca& esperada) {
        // Success means no dialog at all and exactly the listed descriptions.
        if (esperada.erro.isEmpty()) {
            EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
            EXPECT_EQ(descricoes(janela), esperada.lista);
        } else {
            // A failed search shows one box only, of error type, and leaves the grid without rows.
            ASSERT_EQ(roteiro.mostrados().size(), 1);
            EXPECT_EQ(roteiro.mostrados().first().tipo, Tipo::Erro);
            EXPECT_TRUE(roteiro.mostrados().first().texto.contains(esperada.erro))
                << roteiro.mostrados().first().texto.left(200).toStdString();
            EXPECT_EQ(janela.GridDados->model()->rowCount(), 0);
        }
        // Whatever was typed, the catalogue must still hold the same two products in their
        // insertion order.
        EXPECT_EQ(noBanco("select descricao from produtos order by id"),
                  QStringList({"CAFE EXPRESSO", "AGUA"}));
    }

    int cafe = 0;
};

// One row per (search type, text); each row runs in the single and in the multi-select lookup.
TEST_F(EntradaConsultas, PesquisaDeProdutos) {
    // The listed order puts AGUA first, unlike the insertion order checked in confere.
    const QStringList kTodos{"AGUA", "CAFE EXPRESSO"};
    // A code search turns text that is not a whole number into the "not a number" message, while
    // -1 simply finds nothing. A description search finds in any letter case and treats quotes and
    // comment marks as plain text. It refuses characters the database cannot store, and reports an
    // over-long text as too long even when it is made of emojis.
    const struct {
        int tipo;
        QString texto;
        Busca esperada;
    } casos[]{
        {PesqCodigo, hostil::kVazio, {kTodos}},
        {PesqCodigo, hostil::kEspacos, {kTodos}},
        {PesqCodigo, hostil::kLetras, {{}, kInteiro}},
        {PesqCodigo, hostil::kLongo, {{}, kInteiro}},
        {PesqCodigo, hostil::kNegativo, {}},
        {PesqCodigo, hostil::kExpoente, {{}, kInteiro}},
        {PesqCodigo, hostil::kVinteNoves, {{}, kInteiro}},
        {PesqCodigo, hostil::kInjecao, {{}, kInteiro}},
        {PesqCodigo, hostil::kEmoji, {{}, kInteiro}},
        {PesqDescricao, hostil::kVazio, {kTodos}},
        {PesqDescricao, hostil::kEspacos, {}},
        {PesqDescricao, QStringLiteral("expresso"), {{"CAFE EXPRESSO"}}},
        {PesqDescricao, hostil::kAspa, {}},
        {PesqDescricao, hostil::kDuasAspas, {}},
        {PesqDescricao, hostil::kComentario, {}},
        {PesqDescricao, hostil::kBloco, {}},
        {PesqDescricao, hostil::kInjecao, {}},
        {PesqDescricao, hostil::kEmoji, {{}, kCaracteres}},
        {PesqDescricao, hostil::kCJK, {{}, kCaracteres}},
        {PesqDescricao, hostil::kAcentos, {}},
        {PesqDescricao, hostil::kLongo, {{}, kLongo}},
        {PesqDescricao, hostil::kEmojisLongos, {{}, kLongo}},
    };
    // Each window is opened once and all rows run on it in turn, so every row clears the dialog
    // script before typing.
    for (const bool multiplo : {false, true}) {
        std::unique_ptr<TFrmConsPadrao> janela;
        if (multiplo) {
            janela = std::make_unique<TFrmProdutos_Multiplos>();
        } else {
            janela = std::make_unique<TFrmProdutos>();
        }
        abre(*janela);
        for (const auto& c : casos) {
            SCOPED_TRACE(QStringLiteral("%1 %2 \"%3\"")
                             .arg(multiplo ? "multi" : "single")
                             .arg(c.tipo)
                             .arg(c.texto.left(30))
                             .toStdString());
            roteiro.limpa();
            // The search type is the combo box's index.
            janela->CbxTipoPesq->setCurrentIndex(c.tipo);
            Digita(janela->EdtLocalizar, c.texto);
            QTest::mouseClick(janela->SbLocalizar, Qt::LeftButton);
            confere(*janela, c.esperada);
        }
    }
}

TEST_F(EntradaConsultas, PesquisaDeNCM) {
    ExecutaComando("delete from ncm");
    // The table is cut to one row, so the expected counts are 0 or 1; a lower-case, accented
    // "café" still finds it.
    ExecutaComando("insert into ncm (codigo, excecao, tabela, descricao) "
                   "values ('09012100', 0, 0, 'CAFÉ TORRADO')");
    const struct {
        QString texto;
        int linhas;
        QString erro{};
    } casos[]{
        {hostil::kVazio, 1},
        {hostil::kEspacos, 0},
        {QStringLiteral("café"), 1},
        {hostil::kAspa, 0},
        {hostil::kComentario, 0},
        {hostil::kBloco, 0},
        {hostil::kInjecao, 0},
        {hostil::kNegativo, 0},
        {hostil::kEmoji, 0, kCaracteres},
        {hostil::kCJK, 0, kCaracteres},
        {hostil::kLongo, 0, kLongo},
        {hostil::kEmojisLongos, 0, kLongo},
    };
    TFrmTabNCM janela;
    abre(janela);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.left(30).toStdString());
        roteiro.limpa();
        Digita(janela.EdtDescricao, c.texto);
        tecla(Qt::Key_Return);
        if (c.erro.isEmpty()) {
            EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
        } else {
            // A refused text shows exactly one message and leaves the grid empty.
            ASSERT_EQ(roteiro.textos().size(), 1);
            EXPECT_TRUE(roteiro.textos().first().contains(c.erro))
                << roteiro.textos().first().toStdString();
        }
        EXPECT_EQ(janela.GridNCM->model()->rowCount(), c.linhas);
        janela.EdtDescricao->setFocus();
    }
    // No search may change the table.
    EXPECT_EQ(ConsultaValor("select count(*) from ncm").toInt(), 1);
}

// One row per (user name, password) typed: only the right pair logs in; every other one is
// refused with the login's own warning, and the window stays for another try.
TEST_F(EntradaConsultas, Login) {
    TDmClientes clientes;
    // The global module pointer is set for the login window and cleared at the end, before the
    // local module is destroyed.
    DmClientes = &clientes;
    clientes.Dados_Usuarios();
    // A single active user, ADMIN with password 123, is the only pair that can log in.
    clientes.CdsUsuarios.acrescenta();
    clientes.CdsUsuarios.define("USUARIO", "ADMIN");
    clientes.CdsUsuarios.define("SENHA", "123");
    clientes.CdsUsuarios.define("ATIVO", "T");
    clientes.CdsUsuarios.define("ID_PERFIL", 0);
    ASSERT_TRUE(GravaAlteracoes(clientes.CdsUsuarios));
    const QString kSenha = QStringLiteral("123");
    // The lower-case name still logs in with the right password. SQL fragments, emojis and long
    // text in either box are refused like any other wrong pair.
    const struct {
        QString usuario;
        QString senha;
        bool entra;
    } casos[]{
        {QStringLiteral("admin"), kSenha, true},
        {hostil::kVazio, hostil::kVazio, false},
        {hostil::kEspacos, kSenha, false},
        {hostil::kLongo, kSenha, false},
        {hostil::kAspa, kSenha, false},
        {hostil::kInjecao, kSenha, false},
        {QStringLiteral("ADMIN' --"), kSenha, false},
        {QStringLiteral("' OR '1'='1"), QStringLiteral("' OR '1'='1"), false},
        {hostil::kEmoji, kSenha, false},
        {hostil::kCJK, kSenha, false},
        {QStringLiteral("ADMIN"), hostil::kEmoji, false},
        {QStringLiteral("ADMIN"), hostil::kLongo, false},
        {QStringLiteral("ADMIN"), hostil::kInjecao, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.usuario.left(20) + " / " + c.senha.left(20)).toStdString());
        roteiro.limpa();
        // A new window is made for each row, so nothing from a refused try carries over.
        TFrmLoginUsuario janela;
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        Digita(janela.EdtUsuario, c.usuario);
        // The user box keeps no more than 20 characters, whatever was typed.
        EXPECT_LE(janela.EdtUsuario->text().size(), 20);
        Digita(janela.EdtSenha, c.senha);
        QTest::mouseClick(janela.BtnConfirmar, Qt::LeftButton);
        EXPECT_EQ(janela.sOK, c.entra);
        EXPECT_EQ(roteiro.textos(), c.entra
                                        ? QStringList{}
                                        : QStringList{"Usuário ou senha inválidos. Verifique!!!"});
        // The window hides after a successful login and stays visible after a refusal.
        EXPECT_EQ(janela.isVisible(), !c.entra);
    }
    // No attempt adds or removes a user.
    EXPECT_EQ(ConsultaValor("select count(*) from usuarios").toInt(), 1);
    DmClientes = nullptr;
}

} // namespace
