/*
 * Runs a small table register built on TFrmCadPadrao against a test database. The shortcut keys do
 * the work: F2 includes, F3 deletes, F4 saves, F5 cancels, F10 closes. The view reads MESAS in ID
 * order and saves back to MESAS, and noBanco reads the table directly so that what was saved can
 * be checked. The fixture routes library messages to error boxes, records every box and queues
 * Sim/Nao answers, so the confirmations and the close-while-editing warning can be checked.
 * HabilitaBotoes keeps the frame buttons matching the dataset state.
 */
#include "lib/uLibrary.h"
#include "lib/uMensagens.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uBancoTeste.h"
#include "tests/apoio/uVisaoMesas.h"
#include "tests/ui/uRoteiroDialogos.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uFrameBotaoVertical.h"
#include "ui/uFrmCadPadrao.h"
#include "ui/uHabilitaBotoes.h"
#include "ui/uTag.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

using dataset::ClientDataSet;
using Dialogos::Resposta;
using Estado = dataset::ClientDataSet::Estado;

namespace {

// The registered tables in the order of their IDs, the view naming the table it saves to.
struct VisaoMesasOrdenada : VisaoMesas {
    // The ID order keeps row positions equal to insertion order. onGetTableName tells the provider
    // which table saves go to.
    VisaoMesasOrdenada()
        : VisaoMesas(QStringLiteral("select * from mesas order by id")) {
        provider.onGetTableName = [] { return QStringLiteral("MESAS"); };
    }
};

// A table register as a descendant writes one: two edits and the vertical button frame.
class TFrmCadMesasTeste : public TFrmCadPadrao {
public:
    // Binds the edits to DataWork, links the frame's buttons to the form's actions and only then
    // gives DataWork the dataset.
    explicit TFrmCadMesasTeste(ClientDataSet& mesas) {
        auto* layout = new QHBoxLayout(this);
        EdtNumero->defineCampo(DataWork, "NUMERO_MESA");
        EdtDescricao->defineCampo(DataWork, "DESCRICAO");
        layout->addWidget(EdtNumero);
        layout->addWidget(EdtDescricao);
        layout->addWidget(Frame);
        Frame->ligaAcoes(acoes());
        DataWork->defineDataSet(&mesas);
    }

    DbEdit* EdtNumero = new DbEdit(this);
    DbEdit* EdtDescricao = new DbEdit(this);
    TFrameBotaoVertical* Frame = new TFrameBotaoVertical(this);

protected:
    // Runs when the actions update and sets the frame buttons from the dataset's state.
    void ActionList1Update() override { HabilitaBotoes(Frame, DataWork->dataSet()); }
};

// This warning appears whenever the window is asked to close while a record is in insert or edit.
const QString kAvisoEdicao = QStringLiteral("É necessário confirmar ou cancelar os dados no botão "
                                            "correspondente (Confirmar ou Cancelar) !!!");

class FrmCadPadrao : public ::testing::Test {
protected:
    void SetUp() override {
        // Library messages go to error boxes, so RoteiroDialogos records them. TearDown clears
        // this so later tests do not inherit it.
        DefineExibidorMensagens(Dialogos::MostraErro);
        v.cds.abre();
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        // tecla sends keys to the focused widget, so the start focus is what makes the shortcuts
        // reach the window.
        janela.EdtNumero->setFocus();
    }
    void TearDown() override { DefineExibidorMensagens(nullptr); }

    // Keys go to whichever widget has the focus, the way the user presses them.
    void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    void digita(DbEdit* edit, const QString& texto) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, texto);
    }
    // The table as the database holds it: "NUMERO DESCRICAO" per row, by ID.
    QStringList noBanco() {
        // Read-only transaction, so checking the table never writes to it.
        fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Leitura);
        fb::Comando q(t, "select NUMERO_MESA, DESCRICAO from MESAS order by ID");
        q.executa();
        QStringList linhas;
        while (q.proxima()) {
            // Each row becomes, for example, "1 SALAO". A null DESCRICAO becomes "4 " with a
            // trailing space.
            linhas << q.valor(0).toString() + ' ' + q.valor(1).toString();
        }
        return linhas;
    }
    // Appends each row without posting it and saves all of them with one GravaAlteracoes, which
    // must succeed.
    void gravaMesas(const QStringList& numeros) {
        for (const QString& n : numeros) {
            v.cds.acrescenta();
            v.cds.define("NUMERO_MESA", n);
            v.cds.define("DESCRICAO", "SALAO");
        }
        ASSERT_TRUE(GravaAlteracoes(v.cds));
    }

    // Members are built in declaration order and destroyed in reverse, so janela goes first and
    // banco last.
    BancoTeste banco;
    RoteiroDialogos roteiro;
    VisaoMesasOrdenada v;
    TFrmCadMesasTeste janela{v.cds};
};

TEST_F(FrmCadPadrao, F10DuranteInclusaoRecusaEF5ComSimDeixaFechar) {
    tecla(Qt::Key_F2);
    ASSERT_EQ(v.cds.estado(), Estado::Insercao);
    digita(janela.EdtNumero, "12");

    // F10 while inserting shows the warning with only OK and leaves the window open.
    tecla(Qt::Key_F10);
    EXPECT_TRUE(janela.isVisible());
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Dialogos::Tipo::Aviso);
    EXPECT_EQ(roteiro.mostrados()[0].texto, kAvisoEdicao);
    EXPECT_EQ(roteiro.mostrados()[0].botoes, QStringList{"OK"});

    // Sim answers F5's confirmation. The insert is cancelled and the table stays empty.
    roteiro.responde(Resposta::Sim);
    tecla(Qt::Key_F5);
    EXPECT_EQ(roteiro.mostrados().last().texto,
              QStringLiteral("Confirma o cancelamento dos dados informados?"));
    EXPECT_EQ(roteiro.mostrados().last().titulo, QStringLiteral("Confirmação"));
    EXPECT_EQ(v.cds.estado(), Estado::Navegacao);
    EXPECT_TRUE(v.cds.vazio());

    // In navigation F10 closes without another box, so the count stays at 2.
    tecla(Qt::Key_F10);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(roteiro.mostrados().size(), 2);
    EXPECT_TRUE(noBanco().isEmpty());
}

TEST_F(FrmCadPadrao, EscOuBotaoFecharDuranteEdicaoSaoRecusados) {
    gravaMesas({"1"});
    // Each way of closing must be refused while in edit. In the third, Nao declines F5's cancel,
    // so the record is still in edit when F10 comes.
    const std::pair<const char*, std::function<void()>> modos[] = {
        {"Esc", [this] { tecla(Qt::Key_Escape); }},
        {"botão fechar da janela", [this] { janela.close(); }},
        {"F5 respondido Não",
         [this] {
             roteiro.responde(Resposta::Nao);
             tecla(Qt::Key_F5);
             tecla(Qt::Key_F10);
         }},
    };
    digita(janela.EdtDescricao, "VARANDA");
    ASSERT_EQ(v.cds.estado(), Estado::Edicao);
    for (const auto& [nome, fecha] : modos) {
        SCOPED_TRACE(nome);
        // Clearing the record makes textos().last() belong to this close attempt.
        roteiro.limpa();
        fecha();
        EXPECT_TRUE(janela.isVisible());
        EXPECT_EQ(roteiro.textos().last(), kAvisoEdicao);
        EXPECT_EQ(v.cds.estado(), Estado::Edicao);
    }
    EXPECT_EQ(janela.EdtDescricao->text(), QStringLiteral("VARANDA")) << "what was typed stays";
}

TEST_F(FrmCadPadrao, F3RespondidoNaoNaoMudaNadaESimExclui) {
    gravaMesas({"1", "2"});
    // The cursor is put on the second of the two rows.
    v.cds.vaiPara(1);

    // Nao declines the delete, so the cursor, the row count, the state and the pending changes all
    // stay as they were.
    roteiro.responde(Resposta::Nao);
    tecla(Qt::Key_F3);
    EXPECT_EQ(roteiro.textos(), QStringList{"Confirma a exclusão deste registro?"});
    EXPECT_EQ(v.cds.registroAtual(), 1);
    EXPECT_EQ(v.cds.quantidade(), 2);
    EXPECT_EQ(v.cds.estado(), Estado::Navegacao);
    EXPECT_FALSE(v.cds.temAlteracoes());

    roteiro.responde(Resposta::Sim);
    tecla(Qt::Key_F3);
    // Sim deletes row "2" and saves at once. The cursor then rests on the remaining row.
    EXPECT_EQ(noBanco(), QStringList{"1 SALAO"});
    EXPECT_EQ(janela.EdtNumero->text(), QStringLiteral("1"));
}

TEST_F(FrmCadPadrao, F3DuranteEdicaoGravaORegistroEmVezDeExcluir) {
    gravaMesas({"1"});
    digita(janela.EdtDescricao, "VARANDA");
    roteiro.responde(Resposta::Sim);
    // In edit, F3 saves the edited row instead of deleting it.
    tecla(Qt::Key_F3);
    EXPECT_EQ(noBanco(), QStringList{"1 VARANDA"});
    EXPECT_EQ(v.cds.estado(), Estado::Navegacao);
}

TEST_F(FrmCadPadrao, F2DuranteEdicaoNaoFazNada) {
    gravaMesas({"1"});
    digita(janela.EdtDescricao, "VARANDA");
    tecla(Qt::Key_F2);
    EXPECT_EQ(v.cds.estado(), Estado::Edicao);
    EXPECT_EQ(v.cds.quantidade(), 1);
    EXPECT_EQ(janela.EdtDescricao->text(), QStringLiteral("VARANDA"));
}

TEST_F(FrmCadPadrao, DigitarEF4GravaPeloGravaAlteracoes) {
    tecla(Qt::Key_F2);
    digita(janela.EdtNumero, "7");
    digita(janela.EdtDescricao, "VARANDA");
    // The focus is still in the edit: F4 writes what it holds before saving.
    tecla(Qt::Key_F4);
    EXPECT_EQ(noBanco(), QStringList{"7 VARANDA"});
    EXPECT_EQ(v.cds.estado(), Estado::Navegacao);
    EXPECT_EQ(janela.EdtDescricao->text(), QStringLiteral("VARANDA"));
    EXPECT_TRUE(roteiro.mostrados().isEmpty());
}

TEST_F(FrmCadPadrao, BotoesDoFrameSeguemODataSetEAsTeclasContinuam) {
    TFrameBotaoVertical& f = *janela.Frame;
    EXPECT_EQ(f.BtnIncluir->text(), QStringLiteral("F2 - &Incluir"));
    EXPECT_EQ(f.BtnEncerrar->text(), QStringLiteral("F10 - &Encerrar"));
    // The states are in order Incluir, Excluir, Confirmar, Cancelar.
    const auto estado = [&f] {
        return std::array{f.BtnIncluir->isEnabled(), f.BtnExcluir->isEnabled(),
                          f.BtnConfirmar->isEnabled(), f.BtnCancelar->isEnabled()};
    };
    EXPECT_EQ(estado(), (std::array{true, false, false, false})) << "empty register";

    QTest::mouseClick(f.BtnIncluir, Qt::LeftButton);
    EXPECT_EQ(v.cds.estado(), Estado::Insercao);
    EXPECT_EQ(estado(), (std::array{false, true, true, true}));

    digita(janela.EdtNumero, "3");
    tecla(Qt::Key_F4);
    EXPECT_EQ(estado(), (std::array{true, true, false, false})) << "after F4, one row";

    // A button the window tagged keeps its state; the key still works.
    DefineTag(f.BtnConfirmar, 1);
    // Typing "4" over row "3" enters edit, which enables Cancelar, but the tagged Confirmar keeps
    // the disabled state it had.
    digita(janela.EdtNumero, "4");
    EXPECT_FALSE(f.BtnConfirmar->isEnabled());
    EXPECT_TRUE(f.BtnCancelar->isEnabled());
    tecla(Qt::Key_F4);
    // F4 still saves. The row has no DESCRICAO, hence "4 ".
    EXPECT_EQ(noBanco(), QStringList{"4 "});
}

} // namespace
