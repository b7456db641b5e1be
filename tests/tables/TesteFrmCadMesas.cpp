// The table register, the real window over DmTrevalo's registered tables, driven by its keys.
#include "tables/uFrmCadMesas.h"
#include "tests/tables/uAmbienteMesas.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbNavegador.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using Dialogos::Resposta;
using Estado = dataset::ClientDataSet::Estado;

namespace {

// The warning expected when F10 is pressed while a row is being inserted or edited.
const QString kAvisoEdicao = QStringLiteral("É necessário confirmar ou cancelar os dados no botão "
                                            "correspondente (Confirmar ou Cancelar) !!!");

// Holds the real register window; mesas refers to trevalo.CdsMesas, the dataset the window edits,
// so tests read its state and row count.
class FrmCadMesas : public AmbienteMesas {
protected:
    // The window must be active so that keys sent to the focus widget land in it.
    void abre() {
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    // Each edit is found by object name "Edt" plus the field, e.g. edit("ID") looks for "EdtID".
    DbEdit* edit(const char* campo) const {
        return janela.findChild<DbEdit*>(QStringLiteral("Edt") + campo);
    }
    QAbstractButton* botao(const char* nome) const {
        return janela.findChild<QAbstractButton*>(nome);
    }
    // The key goes to whichever widget has the focus, reaching the window's shortcuts as a user's
    // key would.
    static void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    static void digita(DbEdit* e, const QString& texto) {
        e->setFocus();
        // Ctrl+A selects the current text so the typed text replaces it instead of being appended.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, texto);
    }
    // The registered tables as the database holds them: "NUMERO DESCRICAO" by ID.
    QStringList noBanco() {
        // Each row is joined by one space, e.g. a table "1" with description SALAO gives "1
        // SALAO".
        fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Leitura);
        fb::Comando q(t, "select numero_mesa, descricao from mesas order by id");
        q.executa();
        QStringList linhas;
        while (q.proxima()) {
            linhas << q.valor(0).toString() + ' ' + q.valor(1).toString();
        }
        return linhas;
    }

    dataset::ClientDataSet& mesas = trevalo.CdsMesas;
    TFrmCadMesas janela;
};

TEST_F(FrmCadMesas, AbreLendoAsMesasNaPrimeiraComOsCamposDaTabela) {
    mesa("1", "SALAO");
    mesa("2", "VARANDA");
    abre();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Cadastro de Mesas"));
    // The size is checked exactly; equal minimum and maximum sizes mean the user cannot resize the
    // window.
    EXPECT_EQ(janela.size(), QSize(487, 211));
    EXPECT_EQ(janela.minimumSize(), janela.maximumSize()) << "not resizable";
    EXPECT_EQ(mesas.quantidade(), 2);
    EXPECT_EQ(mesas.registroAtual(), 0);
    EXPECT_EQ(edit("NUMERO_MESA")->text(), QStringLiteral("1"));
    EXPECT_EQ(edit("DESCRICAO")->text(), QStringLiteral("SALAO"));

    struct Caso {
        const char* campo;
        int largura;
        bool habilitado;
        int maximo; // 0: not checked
    } const casos[]{
        {"ID", 49, false, 32767}, {"NUMERO_MESA", 185, true, 20}, {"DESCRICAO", 300, true, 50}};
    QStringList rotulos;
    // Every label's text is collected, so each field's name must appear as the text of some label.
    for (const QLabel* l : janela.findChildren<QLabel*>()) {
        rotulos << l->text();
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(edit(c.campo)->width(), c.largura);
        EXPECT_EQ(edit(c.campo)->isEnabled(), c.habilitado);
        if (c.maximo > 0) {
            EXPECT_EQ(edit(c.campo)->maxLength(), c.maximo);
        }
        EXPECT_TRUE(rotulos.contains(c.campo)) << rotulos.join('|').toStdString();
    }
    const auto* navegador = janela.findChild<DbNavegador*>();
    ASSERT_NE(navegador, nullptr);
    // The navigator carries exactly four tool buttons.
    EXPECT_EQ(navegador->findChildren<QToolButton*>().size(), 4);

    // The window starts from a fresh read each time it is shown.
    mesa("3");
    janela.hide();
    abre();
    EXPECT_EQ(mesas.quantidade(), 3);
}

// F2 starts an insert with the ID already filled in.
TEST_F(FrmCadMesas, IncluirMostraOIdentificadorJaPreenchidoEF4Grava) {
    abre();
    tecla(Qt::Key_F2);
    ASSERT_EQ(mesas.estado(), Estado::Insercao);
    // gen_id with step 0 reads the generator's current value without advancing it, so it equals
    // the ID the insert just took.
    const int id = ConsultaValor("select gen_id(mesas_id, 0) from rdb$database").toInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(edit("ID")->text(), QString::number(id));
    EXPECT_FALSE(edit("ID")->isEnabled());

    // 25 characters are typed, but the field's limit of 20 keeps "12345678901234567890", which is
    // what the database receives.
    digita(edit("NUMERO_MESA"), "12345678901234567890EXTRA");
    digita(edit("DESCRICAO"), "VARANDA");
    tecla(Qt::Key_F4);
    EXPECT_EQ(mesas.estado(), Estado::Navegacao);
    EXPECT_EQ(noBanco(), QStringList{"12345678901234567890 VARANDA"});
    EXPECT_EQ(ConsultaValor("select id from mesas").toInt(), id);
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

// One insert with an empty number, then one with "5", a repeat of the registered table; both are
// saved with no dialog, giving two rows numbered '5' and three in all.
TEST_F(FrmCadMesas, NumeroEDescricaoVaziosOuRepetidosSaoAceitos) {
    mesa("5", "SALAO");
    abre();
    for (const char* numero : {"", "5"}) {
        tecla(Qt::Key_F2);
        if (*numero != '\0') {
            digita(edit("NUMERO_MESA"), numero);
        }
        tecla(Qt::Key_F4);
    }
    EXPECT_EQ(ConsultaValor("select count(*) from mesas where numero_mesa = '5'").toInt(), 2);
    EXPECT_EQ(ConsultaValor("select count(*) from mesas").toInt(), 3);
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

TEST_F(FrmCadMesas, FecharDuranteInclusaoOuEdicaoERecusadoAteConfirmarOuCancelar) {
    mesa("1");
    abre();
    // Two ways out of browsing: F2 starts an insert, and typing into DESCRICAO starts editing the
    // current row.
    const std::pair<const char*, std::function<void()>> edicoes[] = {
        {"F2", [] { tecla(Qt::Key_F2); }},
        {"typing", [this] { digita(edit("DESCRICAO"), "VARANDA"); }},
    };
    for (const auto& [nome, edita] : edicoes) {
        SCOPED_TRACE(nome);
        roteiro.limpa();
        edita();
        ASSERT_NE(mesas.estado(), Estado::Navegacao);
        // F10 is refused: the window stays open and shows only the warning.
        tecla(Qt::Key_F10);
        EXPECT_TRUE(janela.isVisible());
        EXPECT_EQ(roteiro.textos(), QStringList{kAvisoEdicao});
        // Yes is set before F5 so the cancel goes through without waiting on a dialog.
        roteiro.responde(Resposta::Sim);
        tecla(Qt::Key_F5);
        EXPECT_EQ(mesas.estado(), Estado::Navegacao);
    }
    // Back in browsing, F10 closes the window, and neither edit reached the database.
    tecla(Qt::Key_F10);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(noBanco(), QStringList{"1 SALAO"});
}

TEST_F(FrmCadMesas, F3ConfirmadoExcluiAMesaAtual) {
    mesa("1");
    mesa("2");
    abre();
    // Moves to the second row, so F3 removes table "2".
    janela.findChild<DbNavegador*>()->BtnProximo->click();
    // The answer is set before F3, whose question is checked next.
    roteiro.responde(Resposta::Sim);
    tecla(Qt::Key_F3);
    EXPECT_EQ(roteiro.textos(), QStringList{"Confirma a exclusão deste registro?"});
    EXPECT_EQ(noBanco(), QStringList{"1 SALAO"});
}

TEST_F(FrmCadMesas, BotoesSeguemOEstadoDasMesas) {
    using Estados = std::array<bool, 4>; // Incluir, Excluir, Confirmar, Cancelar
    // Reads the four buttons by their object names, in the order the comment on Estados gives.
    const auto estados = [this] {
        return Estados{botao("BtnIncluir")->isEnabled(), botao("BtnExcluir")->isEnabled(),
                       botao("BtnConfirmar")->isEnabled(), botao("BtnCancelar")->isEnabled()};
    };
    abre();
    // An empty register allows only Incluir.
    EXPECT_EQ(estados(), (Estados{true, false, false, false})) << "empty register";
    tecla(Qt::Key_F2);
    EXPECT_EQ(estados(), (Estados{false, true, true, true})) << "inserting";
    digita(edit("NUMERO_MESA"), "3");
    tecla(Qt::Key_F4);
    EXPECT_EQ(estados(), (Estados{true, true, false, false})) << "one table";
    // Typing on the current row enables Confirmar and Cancelar, as an insert does.
    digita(edit("DESCRICAO"), "BAR");
    EXPECT_EQ(estados(), (Estados{false, true, true, true})) << "editing";
    roteiro.responde(Resposta::Sim);
    tecla(Qt::Key_F5);
    EXPECT_EQ(estados(), (Estados{true, true, false, false})) << "cancelled";
}

} // namespace
