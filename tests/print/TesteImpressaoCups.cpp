// End to end through a real CUPS scheduler: a private cupsd on 127.0.0.1 with a raw queue whose
// backend writes what it receives to a file; the whole-table bill printed from the real board.
#include "data/uSessaoEmpresa.h"
#include "platform/ini/uArquivoIni.h"
#include "tables/uFrmMovMesas.h"
#include "tests/apoio/uFilaCupsTeste.h"
#include "tests/tables/TesteContaAmbiente.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace conta;
using Dialogos::Tipo;

namespace {

// Name of the raw queue created in the private scheduler; it is also what cupom.ini names as the
// printer.
const QString kFila = QStringLiteral("CONTA_TESTE");

// Builds on the bill environment (products, open tables, dialog script) and adds one CUPS
// scheduler for the whole suite.
class ImpressaoCups : public AmbienteConta {
protected:
    // The scheduler starts once per suite, since starting cupsd is slow; tests share it and only
    // clear its capture.
    static void SetUpTestSuite() { sFila = std::make_unique<FilaCupsTeste>(kFila); }
    static void TearDownTestSuite() { sFila.reset(); }

    // The capture file is removed so each test reads only what its own click sent.
    void SetUp() override {
        AmbienteConta::SetUp();
        // A scheduler that failed to start stops each test here with the scheduler's reason.
        ASSERT_TRUE(sFila->erro().isEmpty()) << sFila->erro().toStdString();
        QFile::remove(sFila->captura());
    }
    // The board with cupom.ini naming `impressora`, table "12" pressed, its bill composed.
    TFrmMovMesas& abreComConta(const QString& impressora) {
        abreQuadro(impressora);
        QTest::keyClick(janela.get(), Qt::Key_F3);
        return *janela;
    }
    // The queue name is appended last, so options such as "-r reason" come before it. An ASSERT
    // here only leaves this helper; the test goes on with the failure recorded.
    static void fila(const char* comando, const QStringList& argumentos = {}) {
        QProcess p;
        p.start(QStringLiteral("/usr/sbin/") + comando,
                QStringList{QStringLiteral("-h"), sFila->servidor()} + argumentos +
                    QStringList{kFila});
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    static inline std::unique_ptr<FilaCupsTeste> sFila;
};

TEST_F(ImpressaoCups, ContaDaMesaInteiraChegaAFilaByteAByte) {
    produto(7, "Café");
    produto(4, "Açúcar mascavo");
    const int c = mesaAberta("12");
    // Three items are added, but the expected text has two lines and a total of 9 + 3 = 12, so the
    // item marked "S" is left off the printed bill.
    itemConta(c, 7, 2, 4.5, 9);
    itemConta(c, 4, 1, 3, 3, "S");
    itemConta(c, 4, 1, 3, 3);
    TFrmMovMesas& j = abreComConta(kFila);
    const QString texto = cabecalho("12", kEstrelasQuebrada).toUpper() + CRLF + "CAFE" + CRLF +
                          "QUANTIDADE: 2,00   X  R$: 4,50   = R$ 9,00" + CRLF + kTracos + CRLF +
                          CRLF + "ACuCAR MASCAVO" + CRLF +
                          "QUANTIDADE: 1,00   X  R$: 3,00   = R$ 3,00" + CRLF + kTracos + CRLF +
                          "VALOR TOTAL DO PEDIDO  -> R$ 12,00";
    // The text goes as Latin-1 bytes between ESC E and ESC F, followed by ESC 5 and CR LF, byte
    // for byte as the queue's backend writes them.
    const QByteArray esperado = QByteArray("\x1b"
                                           "E") +
                                texto.toLatin1() +
                                QByteArray("\x1b"
                                           "F\x1b"
                                           "5\r\n");

    // BitBtn2 prints the composed bill.
    QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
    // No dialog of any kind may appear on success.
    EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('\n').toStdString();
    // Waits until as many bytes as expected are captured, then compares them all.
    EXPECT_EQ(sFila->capturado(esperado.size()), esperado);
}

TEST_F(ImpressaoCups, FilaInexistenteDizQueNaoEncontrou) {
    produto(7, "CAFE");
    itemConta(mesaAberta("12"), 7, 1, 5, 5);
    // An unknown queue is reported as a warning, the bill text is kept, and nothing reaches the
    // capture within 1 s.
    TFrmMovMesas& j = abreComConta(QStringLiteral("FILA_QUE_NAO_EXISTE"));
    const QString texto = j.Memo1->toPlainText();
    QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Aviso);
    EXPECT_EQ(roteiro.mostrados()[0].texto,
              QStringLiteral("Impressora não encontrada. Defina em Configurações de cupom"));
    EXPECT_EQ(j.Memo1->toPlainText(), texto);
    EXPECT_TRUE(sFila->capturado(1, 1000).isEmpty());
}

// The spooler's own words (in English: "Paused") come after a sentence in Portuguese that says
// what happened and what to do.
TEST_F(ImpressaoCups, FilaQueRecusaOuParadaDizOMotivoDoSpoolerEGuardaAConta) {
    // Each case stops the queue in a different way. The queue is set back after the failed click,
    // so the reprint and the next case find it open.
    const struct {
        const char* nome;
        const char* recusa;
        QStringList motivoDado; // -r and the reason given to the spooler, if any
        const char* volta;
        QString motivo; // how the message goes on after its beginning
    } casos[]{
        {"rejecting jobs",
         "cupsreject",
         {"-r", "tampa aberta"},
         "cupsaccept",
         "A fila da impressora não aceita pedidos: "},
        {"stopped (disabled)",
         "cupsdisable",
         {"-r", "tampa aberta"},
         "cupsenable",
         "Fila da impressora parada: tampa aberta"},
        {"stopped without a reason",
         "cupsdisable",
         {},
         "cupsenable",
         "Fila da impressora parada: Paused"},
    };
    produto(7, "CAFE");
    itemConta(mesaAberta("12"), 7, 1, 5, 5);
    // The start of the message is built by the environment helper; the spooler's reason follows
    // it.
    const QString inicio = recusaImpressora(kFila);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(sFila->captura());
        roteiro.limpa();
        TFrmMovMesas& j = abreComConta(kFila);
        const QString texto = j.Memo1->toPlainText();
        // The queue refuses or stops before the click, so the print fails at submission.
        fila(c.recusa, c.motivoDado);
        QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
        // Reopened at once, so a failure below does not leave the shared queue closed for later
        // tests.
        fila(c.volta);
        ASSERT_EQ(roteiro.mostrados().size(), 1);
        EXPECT_EQ(roteiro.mostrados()[0].tipo, Tipo::Erro);
        const QString& mensagem = roteiro.mostrados()[0].texto;
        EXPECT_TRUE(mensagem.startsWith(inicio)) << mensagem.toStdString();
        EXPECT_TRUE(mensagem.mid(inicio.size()).startsWith(c.motivo))
            << "our sentence, then the spooler's reason: " << mensagem.toStdString();
        EXPECT_EQ(j.Memo1->toPlainText(), texto) << "the bill stays to print again";
        EXPECT_TRUE(sFila->capturado(1, 1000).isEmpty());

        roteiro.limpa();
        QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
        EXPECT_TRUE(roteiro.textos().isEmpty()) << "the queue back, the same bill prints";
        // Only the leading ESC E is checked, from the first 10 bytes; the full bill is checked in
        // the first test.
        EXPECT_TRUE(sFila->capturado(10).startsWith("\x1b"
                                                    "E"));
    }
}

} // namespace
