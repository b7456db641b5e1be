// A database the suite's other programs made, with their tables alone: after the program's start
// completes it, the board sells, transfers, cancels with a manager, prints the bill, and every
// window opens, as on a database this program made.
#include "data/uDmClientes.h"
#include "lib/uCriaBanco.h"
#include "lib/uRelogio.h"
#include "lib/uSessao.h"
#include "platform/ini/uArquivoIni.h"
#include "tables/uFrmAbreRegistra.h"
#include "tables/uFrmCadMesas.h"
#include "tables/uFrmCadSetores.h"
#include "tables/uFrmHistoricoMesa.h"
#include "tables/uFrmMovMesas.h"
#include "tables/uFrmProducao.h"
#include "tests/apoio/uBancoTeste.h"
#include "tests/apoio/uDispositivoTeste.h"
#include "tests/tables/uProgramaMesas.h"
#include "tests/tables/uQuadroMesas.h"
#include "tests/tables/uVendaMesas.h"
#include "tests/ui/uQuandoAbrir.h"
#include "tests/ui/uRoteiroDialogos.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using Dialogos::Resposta;

namespace {

// Fixture for the board over a database built only from the suite's own tables
// (Origem::SoDaSuite). Members are built in declaration order, so the folder, device and database
// exist before the data modules that SetUp links. The window is declared last and is the first
// thing destroyed.
class BancoDaSuite : public ::testing::Test {
protected:
    // The folder's validity is asserted first because its path is handed to ligaPrograma. The
    // fixed clock makes every stored time equal the same instant, and gUsuario is the operator
    // recorded on each sale and cancel.
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        ligaPrograma(pasta.path(), trevalo);
        ligaVenda(trevalo, produtos);
        DmClientes = &clientes;
        DefineRelogio([] { return QDateTime(QDate(2024, 3, 9), QTime(21, 47, 5)); });
        gUsuario = QStringLiteral("JOAO");
    }
    // The window is reset first, while the globals it may still read are set. Each global is then
    // restored in the reverse order SetUp set it, so the next test starts unlinked.
    void TearDown() override {
        janela.reset();
        gMesaSelecionada.clear();
        DefineRelogio({});
        DmClientes = nullptr;
        desligaVenda();
        desligaPrograma();
    }

    // Errors shown so far, for a failure's message.
    QStringList erros() const {
        // Only Erro and Aviso boxes count, so the questions the script answered on purpose never
        // show up in a failure message.
        QStringList textos;
        for (const Dialogos::Dialogo& d : roteiro.mostrados()) {
            if (d.tipo == Dialogos::Tipo::Erro || d.tipo == Dialogos::Tipo::Aviso) {
                textos << d.texto;
            }
        }
        return textos;
    }

    // "Abrir Mesas": the table of that description opened with the product and quantity.
    void abreMesa(const QString& descricao, int idProduto, const QString& quant) {
        roteiro.responde(Resposta::Nao); // not composite
        roteiro.responde(Resposta::Sim); // confirm
        // The handler must be registered before the trigger at the end: the dialog is modal and
        // comes up inside the trigger call. The two answers above are consumed in the order the
        // questions appear.
        quandoAbrir<TFrmAbreRegistra>([=](TFrmAbreRegistra& j) {
            escolheMesa(j.ComboMesa, descricao);
            // The product choice is queued before the click on SpeedButton1, because the lookup
            // that click opens is modal too.
            lookupEscolhe(idProduto);
            QTest::mouseClick(j.SpeedButton1, Qt::LeftButton);
            j.DbQuant->setText(quant);
            QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
        });
        janela->ActAbreMesa->trigger();
    }

    // The table's open account (status 0). With no such row the null value's toInt gives 0, which
    // the ASSERT_GT checks below rely on.
    static int contaDaMesa(int idMesa) {
        return ConsultaValor("select id from mesas_abertas where id_mesa = :p and status = 0",
                             {{"p", idMesa}})
            .toInt();
    }
    // min(id) picks the oldest uncancelled line of the product when the account has several. It
    // gives 0 when there is none.
    static int itemDaConta(int idConta, int idProduto) {
        return ConsultaValor("select min(id) from mesas_itens where id_mesa = :pConta and "
                             "id_produto = :pProduto and cancelado = 'N'",
                             {{"pConta", idConta}, {"pProduto", idProduto}})
            .toInt();
    }

    QTemporaryDir pasta;
    DispositivoTeste impressora;
    // Only the suite's tables exist at first; CompletaTabelasProprias in the test adds the
    // program's own.
    BancoTeste banco{BancoTeste::Origem::SoDaSuite};
    TDmTrevalo trevalo;
    TDmProdutos produtos;
    TDmClientes clientes;
    RoteiroDialogos roteiro;
    // Held by pointer so the test can destroy the board before it opens the register windows, and
    // TearDown can destroy it before the globals are unlinked.
    std::unique_ptr<TFrmMovMesas> janela;
};

TEST_F(BancoDaSuite, CompletadoNoInicioOQuadroFazTudo) {
    // The program's start, as main runs it before any window.
    CompletaTabelasProprias(banco.conexao());

    // The suite's registers: two tables, two products, a manager who may authorise cancels; the
    // program's own: a bar that prepares the beer, the bill printer, a manager asked for.
    const auto novaMesa = [](const QString& numero, const QString& descricao) {
        const int id = GeraID(QStringLiteral("MESAS"));
        ExecutaComando("insert into mesas (id, numero_mesa, descricao) values (:p, :n, :d)",
                       {{"p", id}, {"n", numero}, {"d", descricao}});
        return id;
    };
    const int mesa1 = novaMesa("1", "SALAO UM");
    const int mesa2 = novaMesa("2", "SALAO DOIS");
    const int cerveja = produtoAVenda("CERVEJA", 8.5);
    const int cafe = produtoAVenda("CAFE", 4.5);
    // The sector goes in with the database's own generator, not GeraID. The insert-select below
    // links the beer to every sector, here the single BAR.
    ExecutaComando("insert into producao_setor (id, nome, impressora) values "
                   "(gen_id(producao_setor_id, 1), 'BAR', '127.0.0.1:9')");
    ExecutaComando("insert into producao_setor_produto (id_produto, id_setor) select :p, id from "
                   "producao_setor",
                   {{"p", cerveja}});
    // The manager gets profile 5, and the right is then granted to that profile. The trail later
    // records the name as GERENTE even though it is typed in lower case.
    clientes.Dados_Usuarios();
    clientes.CdsUsuarios.acrescenta();
    clientes.CdsUsuarios.define("USUARIO", "GERENTE");
    clientes.CdsUsuarios.define("SENHA", "321");
    clientes.CdsUsuarios.define("ATIVO", "T");
    clientes.CdsUsuarios.define("ID_PERFIL", 5);
    ASSERT_TRUE(GravaAlteracoes(clientes.CdsUsuarios));
    ExecutaComando("insert into mesas_direitos_perfil (id_perfil, direito) values (5, "
                   "'AUTORIZA_CANCELAMENTO')");
    // EXIGE_GERENTE=S makes F7 ask for a manager's name and password, and the station name is
    // copied into the trail row.
    ArquivoIni ajustes(pasta.filePath("mesas.ini"));
    ajustes.escreveTexto("CANCELAMENTO", "EXIGE_GERENTE", "S");
    ajustes.escreveTexto("ESTACAO", "NOME", "CAIXA 1");
    // The bill printer is pointed at the test device, so the printed bytes can be read back
    // further down.
    ArquivoIni(pasta.filePath("cupom.ini"))
        .escreveTexto("IMPRESSORA", "NOME", impressora.caminho());

    janela = std::make_unique<TFrmMovMesas>();
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));

    // Sells: both tables opened, a coffee sold to table 1.
    abreMesa("SALAO UM", cerveja, "2");
    abreMesa("SALAO DOIS", cerveja, "1");
    const int conta1 = contaDaMesa(mesa1);
    const int conta2 = contaDaMesa(mesa2);
    ASSERT_GT(conta1, 0) << erros().join('|').toStdString();
    ASSERT_GT(conta2, 0) << erros().join('|').toStdString();
    clicaMesa(*janela, "1");
    roteiro.responde(Resposta::Nao);
    roteiro.responde(Resposta::Sim);
    lookupEscolhe(cafe);
    quandoAbrir<TFrmAbreRegistra>([](TFrmAbreRegistra& j) {
        j.DbQuant->setText("1");
        QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
    });
    janela->ActVendeItem->trigger();
    // 21.5 = 2 × 8.5 for the beers + 4.5 for the coffee.
    EXPECT_DOUBLE_EQ(
        ConsultaValor("select valor from mesas_abertas where id = :p", {{"p", conta1}}).toDouble(),
        21.5);
    // Two tickets for the two beer lines. The coffee has no sector, so it makes none.
    EXPECT_EQ(ConsultaValor("select count(*) from producao_ticket").toInt(), 2)
        << "a ticket for each beer sold";

    // Transfers the coffee to table 2.
    clicaMesa(*janela, "1");
    const int idCafe = itemDaConta(conta1, cafe);
    // The transfer acts on the current line of CdsMesasItens, so the coffee line must be made
    // current first.
    ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", idCafe));
    // Clearing the script makes erros() report only what comes from here on.
    roteiro.limpa();
    roteiro.responde(Resposta::Sim);
    janela->ActTransfereItem->trigger();
    // Matches a 2 that no other digit touches, so an entry such as 12 or 20 is not taken for table
    // 2.
    const QRegularExpression mesaDois(QStringLiteral("(^|\\D)2(\\D|$)"));
    for (int i = 0; i < janela->ComboMesas->count(); ++i) {
        if (mesaDois.match(janela->ComboMesas->itemText(i)).hasMatch()) {
            janela->ComboMesas->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, which QComboBox sends only on user choice,
            // so it is emitted by hand.
            emit janela->ComboMesas->activated(i);
            break;
        }
    }
    QTest::keyClick(janela->ComboMesas, Qt::Key_Return);
    EXPECT_EQ(
        ConsultaValor("select id_mesa from mesas_itens where id = :p", {{"p", idCafe}}).toInt(),
        conta2)
        << erros().join('|').toStdString();

    // Cancels a beer of table 1, authorised by the manager: the trail row is written. Back from
    // the modal windows the board is active again (the window manager's work, which the
    // offscreen platform leaves undone).
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    clicaMesa(*janela, "1");
    const int idCerveja = itemDaConta(conta1, cerveja);
    ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", idCerveja));
    roteiro.limpa();
    roteiro.responde(Resposta::Sim);
    // Answered in the order the prompts come: the reason, the manager's name, then the password.
    for (const char* r : {"Demora", "gerente", "321"}) {
        roteiro.responde(Resposta(QString::fromUtf8(r)));
    }
    QTest::keyClick(janela.get(), Qt::Key_F7);
    EXPECT_EQ(ConsultaValor("select cancelado from mesas_itens where id = :p", {{"p", idCerveja}})
                  .toString(),
              "S")
        << erros().join('|').toStdString();
    EXPECT_EQ(ConsultaValor("select autorizado_por || ' ' || motivo || ' ' || estacao from "
                            "mesas_cancelamentos where id_item = :p",
                            {{"p", idCerveja}})
                  .toString(),
              "GERENTE Demora CAIXA 1");

    // Prints table 2's bill: the beer and the coffee moved to it.
    clicaMesa(*janela, "2");
    roteiro.limpa();
    janela->AdicionaTodos1->trigger();
    QTest::mouseClick(janela->BitBtn2, Qt::LeftButton);
    // leAte waits until both texts have arrived. 13,00 = 8,50 for the beer + 4,50 for the
    // transferred coffee, printed with a decimal comma.
    const QByteArray bytes = impressora.leAte(
        [](const QByteArray& b) { return b.contains("CERVEJA") && b.contains("13,00"); });
    EXPECT_TRUE(bytes.contains("CERVEJA") && bytes.contains("CAFE") && bytes.contains("13,00"))
        << bytes.toStdString();
    EXPECT_TRUE(erros().isEmpty()) << erros().join('|').toStdString();

    // Every window of the board and of the menu opens over the completed database.
    clicaMesa(*janela, "1");
    roteiro.limpa();
    bool historico = false;
    quandoAbrir<TFrmHistoricoMesa>([&](TFrmHistoricoMesa& j) {
        historico = true;
        j.close();
    });
    QTest::keyClick(janela.get(), Qt::Key_F8);
    EXPECT_TRUE(historico);
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    // TMPDIR is pointed at the test folder so the F11 report's PDF lands where it can be checked.
    // The old value is put back straight after the key.
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(pasta.path()));
    // Both dates asked are the fixed clock's day, so the cancel made earlier falls inside the
    // report.
    roteiro.responde(Resposta(QStringLiteral("09/03/2024")));
    roteiro.responde(Resposta(QStringLiteral("09/03/2024")));
    QTest::keyClick(janela.get(), Qt::Key_F11);
    qputenv("TMPDIR", tmp);
    EXPECT_TRUE(QFile::exists(pasta.filePath("RelCancelamentos.pdf")));
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    bool producao = false;
    quandoAbrir<TFrmProducao>([&](TFrmProducao& j) {
        producao = true;
        j.close();
    });
    QTest::keyClick(janela.get(), Qt::Key_F9);
    EXPECT_TRUE(producao);
    // The board is destroyed here, before the register windows are opened on their own.
    janela.reset();
    {
        TFrmCadMesas mesas;
        mesas.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&mesas));
    }
    {
        // The sector register asks for a right of the user's profile.
        ExecutaComando(QStringLiteral("insert into mesas_direitos_perfil (id_perfil, direito) "
                                      "values (:pPerfil, 'CADASTRA_SETORES')"),
                       {{"pPerfil", gIDPerfil}});
        TFrmCadSetores setores;
        setores.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&setores));
    }
    EXPECT_TRUE(erros().isEmpty()) << erros().join('|').toStdString();
}

} // namespace
