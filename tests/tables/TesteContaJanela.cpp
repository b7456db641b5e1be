// The bill pane of the real board: the keys and the print button compose and print, the pane
// holds capitals, and a printer that is missing or refuses the bill is reported.
#include "data/uSessaoEmpresa.h"
#include "platform/ini/uArquivoIni.h"
#include "tables/uComposicaoConta.h"
#include "tables/uFrmMovMesas.h"
#include "tests/apoio/uDispositivoTeste.h"
#include "tests/tables/TesteContaAmbiente.h"
#include "tests/tables/uQuadroMesas.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <functional>
#include <memory>

using namespace conta;
using Dialogos::Tipo;

namespace {

const QString kNaoEncontrada =
    QStringLiteral("Impressora não encontrada. Defina em Configurações de cupom");

class ContaJanela : public AmbienteConta {
protected:
    // The pane's text with the line breaks the printer gets.
    QString painel() const {
        // QPlainTextEdit separates lines with '\n' alone, so each one becomes "\r\n" here;
        // expectations can then be built with CRLF, as the composed bill is.
        return janela->Memo1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
    // The key goes to the window itself rather than to a child widget, so F1 to F4 act as the
    // board's own keys whichever widget has the focus.
    void tecla(Qt::Key k) const { QTest::keyClick(janela.get(), k); }
};

// Two rows of product 7 on table 12, the second marked "S"; every composition below lists only the
// first row, so the cancelled one is left out each time.
TEST_F(ContaJanela, TeclasComponhemNoPainelEmMaiusculas) {
    produto(7, "Café com leite");
    const int c = mesaAberta("12");
    itemConta(c, 7, 2, 5, 10, "N", "café");
    itemConta(c, 7, 1, 5, 5, "S");
    TFrmMovMesas& j = abreQuadro(" ");
    // With the unit price unchecked, the quantity line has no "X  R$:" part; compare the bloco
    // lambda in ContaDaMesaSelecionadaDepoisDeReler, where it stays checked.
    j.CheckUnitario->setChecked(false);

    // F1 gives the short form: the table and moment on one line, the quantity with the product's
    // name, and a subtotal line, all in capitals.
    tecla(Qt::Key_F1);
    EXPECT_EQ(painel(), " MESA 12:" + kMomento + CRLF + "2,00  UN:CAFÉ COM LEITE" + CRLF +
                            "R$ SUBT:               10,00" + CRLF + "OBS.:  ");
    // F2 replaces the pane rather than appending, and names the item by the text given to
    // itemConta ("café") after the product code, not by the product's name.
    tecla(Qt::Key_F2);
    EXPECT_EQ(painel(), (cabecalho("12", kEstrelas, true) + CRLF + "7 - café" + CRLF +
                         "Quantidade: 2,00   = R$ 10,00" + CRLF + kTracos + CRLF + "OBS.:  ")
                            .toUpper());
    // F3 uses the product's name with no code and ends with the total; the whole pane is compared,
    // so nothing of F2's output may remain.
    tecla(Qt::Key_F3);
    const QString contaMesa = cabecalho("12", kEstrelasQuebrada) + CRLF + "CAFÉ COM LEITE" + CRLF +
                              "Quantidade: 2,00   = R$ 10,00" + CRLF + kTracos + CRLF +
                              total("10,00");
    EXPECT_EQ(painel(), contaMesa.toUpper());

    // With gAgrupaVenda set, AdicionaTodos1 composes the kEstrelas heading and "code - product
    // name" lines; the pane is cleared first so only this bill is compared.
    trevalo.PAFECF.gAgrupaVenda = true;
    j.Memo1->clear();
    j.AdicionaTodos1->trigger();
    EXPECT_EQ(painel(), (cabecalho("12", kEstrelas) + CRLF + "7 - Café com leite" + CRLF +
                         "Quantidade: 2,00   = R$ 10,00" + CRLF + kTracos + total("10,00"))
                            .toUpper());

    j.Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(j.Memo1, Qt::Key_Return);
    QTest::keyClicks(j.Memo1, "obs.: sem a");
    // No Qt::Key stands for "ç", so the letter is sent as the event's text; the pane must still
    // turn it into a capital, as the next check shows.
    QTest::sendKeyEvent(QTest::Click, j.Memo1, Qt::Key_unknown, QStringLiteral("ç"),
                        Qt::NoModifier);
    QTest::keyClicks(j.Memo1, "ucar");
    EXPECT_TRUE(painel().endsWith(CRLF + "OBS.: SEM AÇUCAR")) << painel().toStdString();
    // Composing and typing raise no dialog at all.
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

TEST_F(ContaJanela, ImprimeNumArquivoDeDispositivo) {
    produto(7, "Açúcar");
    itemConta(mesaAberta("12"), 7, 1, 2, 2);
    DispositivoTeste dispositivo;
    // The board takes this path as its printer, so the test stops here if the device gave none.
    ASSERT_FALSE(dispositivo.caminho().isEmpty());
    TFrmMovMesas& j = abreQuadro(dispositivo.caminho());
    j.AdicionaTodos1->trigger();
    const QString texto = painel();
    ASSERT_TRUE(texto.contains("AÇÚCAR")) << texto.toStdString();

    // The print button and then F4 each send the same bill to the device.
    QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
    tecla(Qt::Key_F4);
    // DadosImpressaoConta gives the bytes the printer gets from the pane's text; "AÇÚCAR" reaches
    // the device as "ACuCAR".
    const QByteArray uma = DadosImpressaoConta(texto);
    EXPECT_TRUE(uma.contains("ACuCAR"));
    // Reading exactly twice one bill's size checks that both sends arrived, each byte for byte,
    // one after the other.
    EXPECT_EQ(dispositivo.le(2 * uma.size()), uma + uma) << "the button, then F4";
    EXPECT_TRUE(roteiro.textos().isEmpty());
    // Printing leaves the composed text in the pane.
    EXPECT_EQ(painel(), texto);
}

TEST_F(ContaJanela, ImpressoraAusenteOuQueRecusaAvisaEGuardaOTexto) {
    // Listening and then closing at once yields a local port that was free a moment ago, so a
    // connection there finds no printer.
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const quint16 portaSemNinguem = fechado.serverPort();
    fechado.close();
    // Each case gives the printer name the board reads, the kind of dialog expected and the
    // message, or for an error only its start.
    const struct {
        const char* nome;
        QString impressora;
        Tipo tipo;
        QString inicio;
    } casos[]{
        {"none named in cupom.ini", " ", Tipo::Aviso, kNaoEncontrada},
        {"a device file that does not exist", pasta.filePath("nao/existe"), Tipo::Aviso,
         kNaoEncontrada},
        {"a port where no printer listens", QStringLiteral("127.0.0.1:%1").arg(portaSemNinguem),
         Tipo::Erro, recusaImpressora(QStringLiteral("127.0.0.1:%1").arg(portaSemNinguem))},
    };
    produto(7, "CAFE");
    itemConta(mesaAberta("12"), 7, 1, 5, 5);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared per case so only this case's dialogs are counted.
        roteiro.limpa();
        TFrmMovMesas& j = abreQuadro(c.impressora);
        // F3 composes a bill first, so the click has something to send.
        tecla(Qt::Key_F3);
        const QString texto = painel();
        QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        EXPECT_EQ(roteiro.mostrados()[0].tipo, c.tipo);
        const QString& mensagem = roteiro.mostrados()[0].texto;
        // A warning is compared whole; an error must start with recusaImpressora's text and be
        // longer, as it carries the failure's reason.
        if (c.tipo == Tipo::Aviso) {
            EXPECT_EQ(mensagem, c.inicio);
        } else {
            EXPECT_TRUE(mensagem.startsWith(c.inicio)) << mensagem.toStdString();
            EXPECT_GT(mensagem.size(), c.inicio.size()) << "with the reason";
        }
        EXPECT_EQ(painel(), texto) << "the bill stays to print again";
    }
}

// The bill of a re-read board: the table pressed last stays selected while it is open, so the
// heading, the status bar, the grid and the items all name it; once it has left the board no
// table is selected and nothing is composed.
TEST_F(ContaJanela, ContaDaMesaSelecionadaDepoisDeReler) {
    // One item block with the unit price shown; e.g. bloco("PAO", "2,00") gives CRLF, "PAO", CRLF,
    // "Quantidade: 1,00   X  R$: 2,00   = R$ 2,00", CRLF, kTracos.
    const auto bloco = [](const QString& descricao, const QString& valor) {
        return CRLF + descricao + CRLF + "Quantidade: 1,00   X  R$: " + valor + "   = R$ " + valor +
               CRLF + kTracos;
    };
    produto(5, "AGUA");
    produto(7, "CAFE");
    produto(8, "PAO");
    // Tables 1, 12 and 20 are open, and only 12 has two items; pao keeps the ID of its PAO row for
    // the transfer case.
    itemConta(mesaAberta("1"), 5, 1, 3, 3);
    const int doze = mesaAberta("12");
    itemConta(doze, 7, 1, 10, 10);
    const int pao = itemConta(doze, 8, 1, 2, 2);
    itemConta(mesaAberta("20"), 5, 1, 3, 3);
    const QString cafeEPao = (cabecalho("12", kEstrelasQuebrada) + bloco("CAFE", "10,00") +
                              bloco("PAO", "2,00") + total("12,00"))
                                 .toUpper();
    const QString soCafe =
        (cabecalho("12", kEstrelasQuebrada) + bloco("CAFE", "10,00") + total("10,00")).toUpper();
    // Each case re-reads the board in another way; conta is the bill F3 must compose for table 12
    // afterwards.
    const struct {
        const char* nome;
        std::function<void(TFrmMovMesas&)> rele;
        QString conta;
    } casos[]{
        {"Atualiza Mesas", [](TFrmMovMesas& j) { j.ActAtualizaMesas->trigger(); }, cafeEPao},
        {"a fill after reading the accounts again",
         [](TFrmMovMesas& j) {
             DmTrevalo->Dados_MesasAbertas();
             j.PreencheMesas();
         },
         cafeEPao},
        {"a transfer of one of its items",
         [this, pao](TFrmMovMesas& j) {
             // The item cursor is put on the PAO row so the transfer moves that row.
             ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", pao));
             j.ActTransfereItem->trigger();
             ASSERT_NO_FATAL_FAILURE(escolheMesa(j.ComboMesas, "20"));
             // Yes is set before Enter, so the question the transfer asks is answered without
             // waiting on a dialog.
             roteiro.responde(Dialogos::Resposta::Sim);
             QTest::keyClick(j.ComboMesas, Qt::Key_Return);
             // The panel with the combo closes once the transfer is done; table 12 is left with
             // CAFE alone, hence soCafe.
             ASSERT_FALSE(j.PnMesas->isVisible());
         },
         soCafe},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TFrmMovMesas& j = abreQuadro(" ");
        c.rele(j);
        // Cleared after the re-read so the transfer's question is not counted in the check below.
        roteiro.limpa();
        EXPECT_EQ(j.sIDMesa, doze);
        EXPECT_EQ(gMesaSelecionada, "12");
        EXPECT_EQ(trevalo.CdsMesasAbertas.inteiro("ID"), doze);
        EXPECT_EQ(j.StatusBar1Panels[0]->text(), "Selecionada a mesa número: 12");
        EXPECT_EQ(j.StatusBar1Panels[1]->text(), QString::number(doze));
        // Cleared so the pane holds only what F3 composes.
        j.Memo1->clear();
        tecla(Qt::Key_F3);
        EXPECT_EQ(painel(), c.conta);
        EXPECT_TRUE(roteiro.textos().isEmpty());
    }

    // Closed at the cashier: after the next refresh no table is selected.
    TFrmMovMesas& j = abreQuadro(" ");
    // Status 3 takes the account off the board at the next refresh, as the checks below show.
    ExecutaComando("update mesas_abertas set status = 3 where id = :p", {{"p", doze}});
    j.ActAtualizaMesas->trigger();
    EXPECT_EQ(j.sIDMesa, 0);
    EXPECT_TRUE(gMesaSelecionada.isEmpty());
    EXPECT_EQ(j.StatusBar1Panels[0]->text(),
              "Nenhuma mesa selecionada. Clique no botão de uma mesa.");
    EXPECT_EQ(j.StatusBar1Panels[1]->text(), QString());
    // With no table selected, the items dataset holds no row.
    EXPECT_TRUE(trevalo.CdsMesasItens.vazio());
}

// The board has no Enter as Tab: Enter in the bill text breaks the line, and Enter on a check
// box of the pane leaves it as it is and presses no button.
TEST_F(ContaJanela, EnterNoPainelQuebraALinhaENaoMudaAsMarcas) {
    TFrmMovMesas& j = abre();
    j.Memo1->setFocus();
    QTest::keyClicks(j.Memo1, "obs.:");
    QTest::keyClick(j.Memo1, Qt::Key_Return);
    QTest::keyClicks(j.Memo1, "sem gelo");
    // The keypad Enter also breaks the line and keeps the focus in the pane; the typed text is
    // held in capitals.
    QTest::keyClick(j.Memo1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), j.Memo1);
    EXPECT_EQ(j.Memo1->toPlainText(), "OBS.:\nSEM GELO\n");
    // The three boxes start checked, and neither Return nor Enter unchecks them.
    for (QCheckBox* marca : {j.CheckSubtotal, j.CheckUnitario, j.CheckTotalGeral}) {
        marca->setFocus();
        for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(marca, k);
            EXPECT_TRUE(marca->isChecked()) << marca->text().toStdString();
        }
    }
    EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();

    // A button with the focus is pressed.
    j.BotoesAcoes.last()->setFocus();
    QTest::keyClick(j.BotoesAcoes.last(), Qt::Key_Return);
    EXPECT_FALSE(j.isVisible()) << "Encerrar";
}

// Right after the board opens no table is selected: the three compositions say so and leave the
// pane as it is.
TEST_F(ContaJanela, SemMesaSelecionadaNadaEComposto) {
    produto(7, "CAFE");
    itemConta(mesaAberta("12"), 7, 1, 10, 10);
    TFrmMovMesas& j = abre();
    j.Memo1->setPlainText("OBS");
    // Each of F1, F2 and F3, on its own, shows one information dialog and leaves "OBS" untouched
    // in the pane.
    for (const Qt::Key k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3}) {
        roteiro.limpa();
        tecla(k);
        ASSERT_EQ(roteiro.mostrados().size(), 1) << k;
        EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Informacao) << k;
        EXPECT_EQ(roteiro.mostrados()[0].texto,
                  "Nenhuma mesa selecionada. Clique no botão da mesa antes de montar a conta.")
            << k;
        EXPECT_EQ(painel(), "OBS") << k;
    }
}

} // namespace
