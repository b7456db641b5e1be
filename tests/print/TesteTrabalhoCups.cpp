// What a private CUPS scheduler says of a job, from its start to its end: printing, put back to
// wait after it began, cancelled, given up by a queue whose printer fails, completed, forgotten.
#include "platform/print/uImpressaoCups.h"
#include "tests/apoio/uFilaCupsTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Fase = EstadoTrabalhoCups::Fase;

// kLenta's queue is added with an extra "1" argument that kFalha's lacks; only the first test uses
// it, stopping it while a job is half captured.
const QString kLenta = QStringLiteral("LENTA_TESTE");
const QString kFalha = QStringLiteral("FALHA_TESTE");

class TrabalhoCupsTeste : public ::testing::Test {
protected:
    // One scheduler serves the whole suite. Any failure from creating it or its queues goes into
    // sErro instead of being asserted here, and SetUp fails every test with that text. The two
    // adicionaFila results are joined with +, so sErro stays empty only when both calls returned
    // empty.
    static void SetUpTestSuite() {
        sCups = std::make_unique<FilaCupsTeste>(QStringLiteral("TRABALHOS_TESTE"));
        sErro = sCups->erro().isEmpty()
                    ? sCups->adicionaFila(kLenta, QStringLiteral("1")) + sCups->adicionaFila(kFalha)
                    : sCups->erro();
        // The policy is set only once both queues exist, because lpadmin needs kFalha's queue to
        // be there.
        if (sErro.isEmpty()) {
            // The queue drops a job its printer failed instead of stopping.
            sErro = comando("lpadmin", {QStringLiteral("-p"), kFalha, QStringLiteral("-o"),
                                        QStringLiteral("printer-error-policy=abort-job")});
        }
    }
    static void TearDownTestSuite() { sCups.reset(); }
    void SetUp() override { ASSERT_TRUE(sErro.isEmpty()) << sErro.toStdString(); }
    // The first test disables kLenta's queue, so it is enabled again after each test. The result
    // is ignored.
    void TearDown() override { comando("cupsenable", {kLenta}); }

    // Runs /usr/sbin/<programa> against this scheduler's host and answers empty on success. A run
    // that times out after 10 s, or exits non-zero, yields "programa: <stderr>".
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
    // The job's state once it left `fase`, asking for up to ten seconds.
    static EstadoTrabalhoCups depoisDe(const TrabalhoCups& trabalho, Fase fase) {
        QElapsedTimer relogio;
        relogio.start();
        EstadoTrabalhoCups e = ConsultaTrabalhoCups(trabalho);
        // Polls every 50 ms. If the job is still in `fase` after 10 s, that state is returned
        // anyway, so the caller's EXPECT shows the phase it got stuck in.
        while (e.fase == fase && relogio.elapsed() < 10000) {
            QTest::qWait(50);
            e = ConsultaTrabalhoCups(trabalho);
        }
        return e;
    }

    static inline std::unique_ptr<FilaCupsTeste> sCups;
    static inline QString sErro;
};

TEST_F(TrabalhoCupsTeste, ImprimindoInterrompidoPelaFilaParadaECancelado) {
    // 9 + 60 + 1 = 70 bytes, so half is 35.
    const QByteArray original = "PEDIDO 7 " + QByteArray(60, 'x') + "\n";
    TrabalhoCups trabalho;
    ASSERT_EQ(ImprimeNaFilaCups(kLenta, original, "Pedido 7", &trabalho), QString());
    // Once 35 of the 70 bytes have reached the capture, the job is known to be printing when it is
    // queried.
    ASSERT_EQ(sCups->capturado(kLenta, original.size() / 2, 10000).size(), original.size() / 2);
    const EstadoTrabalhoCups imprimindo = ConsultaTrabalhoCups(trabalho);
    EXPECT_EQ(imprimindo.fase, Fase::Imprimindo);
    EXPECT_NE(imprimindo.inicio, 0);

    ASSERT_EQ(comando("cupsdisable", {kLenta}), QString());
    // Disabling the queue in the middle of the job puts it back to wait, and the start time seen
    // while it was printing is kept.
    const EstadoTrabalhoCups parado = depoisDe(trabalho, Fase::Imprimindo);
    EXPECT_EQ(parado.fase, Fase::Interrompido);
    EXPECT_EQ(parado.inicio, imprimindo.inicio);

    EXPECT_TRUE(CancelaTrabalhoCups(trabalho));
    EXPECT_EQ(ConsultaTrabalhoCups(trabalho).fase, Fase::Cancelado);
}

TEST_F(TrabalhoCupsTeste, AbandonadoPelaFilaComOMotivoDoSpooler) {
    // An empty file whose name is kFalha's capture plus ".falha" exists only while this job runs;
    // with it in place, the job is expected to end Abortado with a reason.
    QFile falha(sCups->captura(kFalha) + QStringLiteral(".falha"));
    ASSERT_TRUE(falha.open(QIODevice::WriteOnly));
    falha.close();
    TrabalhoCups trabalho;
    ASSERT_EQ(ImprimeNaFilaCups(kFalha, "PEDIDO 8\n", "Pedido 8", &trabalho), QString());
    // Two waits, each of up to 10 s: first out of Aguardando, then out of Imprimindo.
    EstadoTrabalhoCups e = depoisDe(trabalho, Fase::Aguardando);
    e = depoisDe(trabalho, Fase::Imprimindo);
    // Removed before the expectations, so that a failed one cannot leave the file behind for
    // ConcluidoEDesconhecido, which prints on the same queue.
    falha.remove();
    EXPECT_EQ(e.fase, Fase::Abortado);
    EXPECT_FALSE(e.motivo.isEmpty());
    EXPECT_NE(e.inicio, 0) << "it went to the printer";
}

TEST_F(TrabalhoCupsTeste, ConcluidoEDesconhecido) {
    TrabalhoCups trabalho;
    ASSERT_EQ(ImprimeNaFilaCups(kFalha, "PEDIDO 9\n", "Pedido 9", &trabalho), QString());
    EstadoTrabalhoCups e = depoisDe(trabalho, Fase::Aguardando);
    e = depoisDe(trabalho, Fase::Imprimindo);
    EXPECT_EQ(e.fase, Fase::Concluido);
    // An id 1000 past the one just given, which this scheduler has not handed out, reads as Sumiu.
    EXPECT_EQ(ConsultaTrabalhoCups({kFalha, trabalho.id + 1000}).fase, Fase::Sumiu);
}

} // namespace
