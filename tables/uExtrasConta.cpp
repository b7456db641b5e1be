/*
 * Composes the lines that follow a bill's total: service charge, cover, amount to pay and each
 * guest's share, all in whole cents held in qint64. The total arrives in ten-thousandths and is
 * rounded to cents once; the later amounts are worked out from cents through the uPontoFixo
 * helpers. Labels are padded so their arrows line up under the arrow of the total line.
 */
#include "tables/uExtrasConta.h"

#include "lib/uFormatacao.h"
#include "lib/uPontoFixo.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// Where the arrow of the bill's total line stands: "VALOR TOTAL DO PEDIDO  -> R$ ".
constexpr int kColunaSeta = 23;

// a ÷ b rounded half away from zero; b is positive.
qint64 divideArredondando(qint64 a, qint64 b) {
    // C++ division truncates toward zero, so the result is nudged away from zero when the
    // remainder is half of b or more. For example, 197550 / 100 gives 1976, and -197550 / 100
    // gives -1976.
    const qint64 q = a / b;
    const qint64 r = a % b;
    if (2 * (r < 0 ? -r : r) >= b) {
        return a < 0 ? q - 1 : q + 1;
    }
    return q;
}

qint64 centavos(double valor) {
    return divideArredondando(QuatroCasas(valor), 100);
}

QString reais(qint64 centavos) {
    return FormatFloatBR(QStringLiteral("0.00"), double(centavos) / 100);
}

QString linha(const QString& rotulo, const QString& valor) {
    // A label shorter than 23 characters is padded to column 23; a longer one gets a single space,
    // which pushes its arrow to the right. For example, "TOTAL A PAGAR" is padded with 10 spaces.
    const QString r =
        rotulo.size() < kColunaSeta ? rotulo.leftJustified(kColunaSeta) : rotulo + QLatin1Char(' ');
    return kCRLF + r + QStringLiteral("-> R$ ") + valor;
}

QString linha(const QString& rotulo, qint64 valor) {
    return linha(rotulo, reais(valor));
}

} // namespace

QString LinhasExtrasConta(qint64 total, const ExtrasConta& extras) {
    if (!extras.ativo()) {
        return {};
    }
    // Ten-thousandths to cents, so 197550 gives 1976.
    const qint64 itens = divideArredondando(total, 100);
    qint64 aPagar = itens;
    QString texto;
    if (extras.taxaServico > 0) {
        // Cents × percent in ten-thousandths, over 100 × 10000.
        const qint64 servico = divideArredondando(
            MultiplicaQuatroCasas(itens, QuatroCasas(extras.taxaServico)), 1000000);
        texto +=
            linha(QStringLiteral("TAXA DE SERVIÇO ") +
                      FormatFloatBR(QStringLiteral("0.##"), extras.taxaServico) + QLatin1Char('%'),
                  servico);
        aPagar = SomaQuatroCasas(aPagar, servico);
    }
    if (extras.couvert > 0) {
        const qint64 porPessoa = centavos(extras.couvert);
        const qint64 couvert = MultiplicaQuatroCasas(porPessoa, extras.pessoas);
        texto +=
            linha(QStringLiteral("COUVERT %1 X ").arg(extras.pessoas) + reais(porPessoa), couvert);
        aPagar = SomaQuatroCasas(aPagar, couvert);
    }
    if (extras.taxaServico > 0 || extras.couvert > 0) {
        texto += linha(QStringLiteral("TOTAL A PAGAR"), aPagar);
    }
    if (extras.pessoas > 1) {
        // For example, 11849 cents among 7 guests gives parte 1692 and sobra 5, so 5 × 1693 + 2 ×
        // 1692 = 11849.
        const qint64 parte = aPagar / extras.pessoas;
        const qint64 sobra = aPagar % extras.pessoas;
        const QString rotulo = QStringLiteral("VALOR POR PESSOA (%1)").arg(extras.pessoas);
        if (sobra == 0) {
            texto += linha(rotulo, reais(parte));
        } else {
            // Those who pay one cent more first: "5 X 16,93 E 2 X 16,92".
            texto += linha(rotulo, QStringLiteral("%1 X %2 E %3 X %4")
                                       .arg(sobra)
                                       .arg(reais(parte + 1))
                                       .arg(extras.pessoas - sobra)
                                       .arg(reais(parte)));
        }
    }
    return texto;
}
