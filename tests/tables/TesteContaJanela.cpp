// The bill pane of the real board: the keys and the print button compose and print, the pane
// holds capitals, and a printer that is missing or refuses the bill is reported.
#include "data/uSessaoEmpresa.h"
#include "platform/ini/uArquivoIni.h"
#include "tables/uComposicaoConta.h"
#include "tables/uFrmMovMesas.h"
#include "tests/tables/TesteContaAmbiente.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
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
        return janela->Memo1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
    void tecla(Qt::Key k) const { QTest::keyClick(janela.get(), k); }
};

TEST_F(ContaJanela, TeclasComponhemNoPainelEmMaiusculas) {
    produto(7, "Café com leite");
    const int c = mesaAberta("12");
    itemConta(c, 7, 2, 5, 10, "N", "café");
    itemConta(c, 7, 1, 5, 5, "S");
    TFrmMovMesas& j = abreQuadro(" ");
    j.CheckUnitario->setChecked(false);

    tecla(Qt::Key_F1);
    EXPECT_EQ(painel(), " MESA 12:" + kMomento + CRLF + "2,00  UN:CAFÉ COM LEITE" + CRLF +
                            "R$ SUBT:               10,00" + CRLF + "OBS.:  ");
    tecla(Qt::Key_F2);
    EXPECT_EQ(painel(), (cabecalho("12", kEstrelas, true) + CRLF + "7 - café" + CRLF +
                         "Quantidade: 2,00   = R$ 10,00" + CRLF + kTracos + CRLF + "OBS.:  ")
                            .toUpper());
    tecla(Qt::Key_F3);
    const QString contaMesa = cabecalho("12", kEstrelasQuebrada) + CRLF + "CAFÉ COM LEITE" + CRLF +
                              "Quantidade: 2,00   = R$ 10,00" + CRLF + kTracos + CRLF +
                              total("10,00");
    EXPECT_EQ(painel(), contaMesa.toUpper());

    trevalo.PAFECF.gAgrupaVenda = true;
    j.Memo1->clear();
    j.AdicionaTodos1->trigger();
    EXPECT_EQ(painel(), (cabecalho("12", kEstrelas) + CRLF + "7 - Café com leite" + CRLF +
                         "Quantidade: 2,00   = R$ 10,00" + CRLF + kTracos + total("10,00"))
                            .toUpper());

    j.Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(j.Memo1, Qt::Key_Return);
    QTest::keyClicks(j.Memo1, "obs.: sem a");
    QTest::sendKeyEvent(QTest::Click, j.Memo1, Qt::Key_unknown, QStringLiteral("ç"),
                        Qt::NoModifier);
    QTest::keyClicks(j.Memo1, "ucar");
    EXPECT_TRUE(painel().endsWith(CRLF + "OBS.: SEM AÇUCAR")) << painel().toStdString();
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

TEST_F(ContaJanela, ImprimeNumArquivoDeDispositivo) {
    produto(7, "Açúcar");
    itemConta(mesaAberta("12"), 7, 1, 2, 2);
    const QString dispositivo = pasta.filePath("lp0");
    QFile(dispositivo).open(QIODevice::WriteOnly);
    TFrmMovMesas& j = abreQuadro(dispositivo);
    j.AdicionaTodos1->trigger();
    const QString texto = painel();
    ASSERT_TRUE(texto.contains("AÇÚCAR")) << texto.toStdString();

    QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
    tecla(Qt::Key_F4);
    QFile lido(dispositivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QByteArray uma = DadosImpressaoConta(texto);
    EXPECT_TRUE(uma.contains("ACuCAR"));
    EXPECT_EQ(lido.readAll(), uma + uma) << "the button, then F4";
    EXPECT_TRUE(roteiro.textos().isEmpty());
    EXPECT_EQ(painel(), texto);
}

TEST_F(ContaJanela, ImpressoraAusenteOuQueRecusaAvisaEGuardaOTexto) {
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const quint16 portaSemNinguem = fechado.serverPort();
    fechado.close();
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
         Tipo::Erro,
         QStringLiteral("A impressora \"127.0.0.1:%1\" não aceitou a conta: ")
             .arg(portaSemNinguem)},
    };
    produto(7, "CAFE");
    itemConta(mesaAberta("12"), 7, 1, 5, 5);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        roteiro.limpa();
        TFrmMovMesas& j = abreQuadro(c.impressora);
        tecla(Qt::Key_F3);
        const QString texto = painel();
        QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        EXPECT_EQ(roteiro.mostrados()[0].tipo, c.tipo);
        const QString& mensagem = roteiro.mostrados()[0].texto;
        if (c.tipo == Tipo::Aviso) {
            EXPECT_EQ(mensagem, c.inicio);
        } else {
            EXPECT_TRUE(mensagem.startsWith(c.inicio)) << mensagem.toStdString();
            EXPECT_GT(mensagem.size(), c.inicio.size()) << "with the reason";
        }
        EXPECT_EQ(painel(), texto) << "the bill stays to print again";
    }
}

} // namespace
