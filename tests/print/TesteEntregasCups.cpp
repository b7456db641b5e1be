// Jobs followed in a private CUPS scheduler until the spooler ends them, with no database: one the
// spooler stopped halfway is replaced before its queue goes on, one it gave up is only reported.
#include "platform/print/uEntregasCups.h"
#include "tests/apoio/uFilaCupsTeste.h"
#include "tests/apoio/uRegistroTeste.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Queue that delivers slowly enough for a job to be stopped halfway.
const QString kLenta = QStringLiteral("LENTA_TESTE");
const QString kFalha = QStringLiteral("FALHA_TESTE");

// One private scheduler is shared by the whole suite; each test gets its own log and tracker,
// built in member order.
class EntregasCupsTeste : public ::testing::Test {
protected:
    // Setup errors are collected rather than asserted here. The two adicionaFila results are
    // concatenated, so an empty sErro means both queues were added.
    static void SetUpTestSuite() {
        sCups = std::make_unique<FilaCupsTeste>(QStringLiteral("ENTREGAS_TESTE"));
        sErro = sCups->erro().isEmpty()
                    ? sCups->adicionaFila(kLenta, QStringLiteral("1")) + sCups->adicionaFila(kFalha)
                    : sCups->erro();
        if (sErro.isEmpty()) {
            // The queue drops a job its printer failed instead of stopping.
            sErro = comando("lpadmin", {QStringLiteral("-p"), kFalha, QStringLiteral("-o"),
                                        QStringLiteral("printer-error-policy=abort-job")});
        }
    }
    static void TearDownTestSuite() { sCups.reset(); }
    // Makes each test fail with the setup reason instead of running against a broken scheduler.
    void SetUp() override { ASSERT_TRUE(sErro.isEmpty()) << sErro.toStdString(); }

    // Runs a CUPS admin tool against the private server through "-h". It returns an empty string
    // on success; otherwise it returns the program name and its stderr, including when 10 s pass
    // without the tool finishing.
    static QString comando(const char* programa, const QStringList& argumentos) {
        QProcess p;
        p.start(QStringLiteral("/usr/sbin/") + programa,
                QStringList{QStringLiteral("-h"), sCups->servidor()} + argumentos);
        if (!p.waitForFinished(10000) || p.exitCode() != 0) {
            return QStringLiteral("%1: %2").arg(programa,
                                                QString::fromLocal8Bit(p.readAllStandardError()));
        }
        return {};
    }
    // Polls up to 50 × 100 ms, about 5 s. qWait keeps the event loop turning, so the tracker can
    // see jobs end.
    bool semEntregas() {
        for (int i = 0; i < 50 && entregas.EmCurso() > 0; ++i) {
            QTest::qWait(100);
        }
        return entregas.EmCurso() == 0;
    }

    static inline std::unique_ptr<FilaCupsTeste> sCups;
    static inline QString sErro;
    // Must stay declared before entregas, whose initializer takes registro's writer.
    RegistroTeste registro;
    EntregasCups entregas{registro.escritor()};
};

TEST_F(EntregasCupsTeste, TrabalhoParadoNoMeioESubstituidoAntesDeAFilaVoltar) {
    // 9 + 60 + 1 = 70 bytes, so metade is the first 35.
    const QByteArray original = "PEDIDO 7 " + QByteArray(60, 'x') + "\n";
    const QByteArray metade = original.left(original.size() / 2);
    TrabalhoCups trabalho;
    ASSERT_EQ(ImprimeNaFilaCups(kLenta, original, "Pedido 7", &trabalho), QString());
    entregas.Acompanha({trabalho, "REIMPRESSAO PEDIDO 7\n", "Pedido 7"});
    // Waits until the backend has written half, so the queue is disabled while the job is mid-way.
    ASSERT_EQ(sCups->capturado(kLenta, metade.size(), 10000), metade);

    ASSERT_EQ(comando("cupsdisable", {kLenta}), QString());
    EXPECT_TRUE(registro.espera(QStringLiteral("Pedido 7 interrompido na fila %1 (trabalho %2): "
                                               "substituído pelo trabalho")
                                    .arg(kLenta)
                                    .arg(trabalho.id)));
    ASSERT_EQ(comando("cupsenable", {kLenta}), QString());
    const QByteArray esperado = metade + "REIMPRESSAO PEDIDO 7\n";
    EXPECT_EQ(sCups->capturado(kLenta, esperado.size(), 10000), esperado);
    EXPECT_TRUE(semEntregas()) << "the replacement is followed to its end too";
    // capturado with 0 bytes and 0 ms reads what is there now; after 1.5 s nothing may follow the
    // replacement.
    QTest::qWait(1500);
    EXPECT_EQ(sCups->capturado(kLenta, 0, 0), esperado) << "the old job never comes back";
}

TEST_F(EntregasCupsTeste, TrabalhoAbandonadoPelaFilaSoERelatado) {
    // An empty file named after this queue's capture with ".falha" is created before printing and
    // removed at the end.
    QFile falha(sCups->captura(kFalha) + QStringLiteral(".falha"));
    ASSERT_TRUE(falha.open(QIODevice::WriteOnly));
    falha.close();
    TrabalhoCups trabalho;
    ASSERT_EQ(ImprimeNaFilaCups(kFalha, "PEDIDO 8\n", "Pedido 8", &trabalho), QString());
    entregas.Acompanha({trabalho, "REIMPRESSAO PEDIDO 8\n", "Pedido 8"});
    EXPECT_TRUE(
        registro.espera(QStringLiteral("Pedido 8: o spooler desistiu do trabalho %1 na fila %2")
                            .arg(trabalho.id)
                            .arg(kFalha)));
    EXPECT_TRUE(semEntregas());
    // The queue's abort-job policy drops the job, and the tracker only logs it: not one byte
    // reaches the capture.
    EXPECT_TRUE(sCups->capturado(kFalha, 1, 0).isEmpty()) << "nothing sent again";
    falha.remove();
}

} // namespace
