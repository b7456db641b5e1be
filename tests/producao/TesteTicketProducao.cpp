// The printed form of a production ticket, byte for byte.
#include "data/uTicketProducao.h"
#include "tests/producao/uBytesTicket.h"

#include <gtest/gtest.h>

using namespace producao;

namespace {

TicketProducao ticket() {
    TicketProducao t;
    t.id = 123;
    t.setor = QStringLiteral("COZINHA");
    t.numeroMesa = QStringLiteral("12");
    t.garcom = QStringLiteral("JOÃO");
    t.criadoEm = QDateTime(QDate(2026, 12, 13), QTime(20, 5, 9));
    // The third field marks an addition. Additions print indented with "+ " under the line before
    // them, in normal weight, and a quantity of 1 is dropped ("+ BACON") while 2 is kept ("+ 2
    // QUEIJO").
    t.linhas = {{2, QStringLiteral("X-BURGUER"), false},
                {1, QStringLiteral("BACON"), true},
                {2, QStringLiteral("QUEIJO"), true},
                {0.35, QStringLiteral("PICANHA À GRANEL"), false}};
    return t;
}

// The expected bytes run: sector in bold, then "  PEDIDO" and the ticket id, the table between
// kGrandeLiga and kGrandeDesliga, the waiter line, the creation time, a ruler, each main line in
// bold with its additions after it in normal weight, a closing ruler, three blank lines and the
// cut.
TEST(TicketProducao, VendaComAdicionaisSobOProdutoEMesaEmDestaque) {
    const QByteArray esperado =
        kInicio + kNegrito + "COZINHA" + kNormal + "  PEDIDO 123\n" + kGrandeLiga + "MESA 12" +
        kGrandeDesliga + "\n" + "GAR\xC7OM: JO\xC3O\n" + "13/12/2026 20:05:09\n" + kRegua +
        kNegrito + "2 X-BURGUER\n" + kNormal + "    + BACON\n" + "    + 2 QUEIJO\n" + kNegrito +
        "0,350 PICANHA \xC0 GRANEL\n" + kNormal + kRegua + "\n\n\n" + kCorte;
    EXPECT_EQ(BytesTicketProducao(ticket()), esperado);
}

// Changes four things from the base case. With reimpressao set, kCabecalhoReimpressao follows
// kInicio. Kind 'C' puts "CANCELADO" in large type under the table. An empty waiter drops the
// waiter line. The note prints in bold before the first ruler, and cortaPapel false removes kCorte
// while keeping the three feed lines.
TEST(TicketProducao, ReimpressaoCancelamentoNotaESemCorte) {
    TicketProducao t = ticket();
    t.reimpressao = true;
    t.tipo = QLatin1Char('C');
    t.garcom.clear();
    t.nota = QStringLiteral("TRANSFERIDO DA MESA 3 PARA A MESA 5");
    t.cortaPapel = false;
    t.linhas = {{1, QStringLiteral("SUCO"), false}};
    const QByteArray esperado = kInicio + kCabecalhoReimpressao + kNegrito + "COZINHA" + kNormal +
                                "  PEDIDO 123\n" + kGrandeLiga + "MESA 12" + kGrandeDesliga + "\n" +
                                kGrandeLiga + "CANCELADO" + kGrandeDesliga + "\n" +
                                "13/12/2026 20:05:09\n" + kNegrito +
                                "TRANSFERIDO DA MESA 3 PARA A MESA 5\n" + kNormal + kRegua +
                                kNegrito + "1 SUCO\n" + kNormal + kRegua + "\n\n\n";
    EXPECT_EQ(BytesTicketProducao(t), esperado);
}

// A printer without the Windows-1252 table: no command picking it, the accents folded as on the
// bill. An item cancelled since the ticket was made is marked, main line or addition.
TEST(TicketProducao, SemAcentosECanceladosMarcados) {
    TicketProducao t = ticket();
    t.reimpressao = true;
    t.semAcentos = true;
    t.linhas[0].cancelado = true;
    t.linhas[1].cancelado = true;
    // Only the first two bytes of kInicio start the ticket. The reprint heading keeps its opening
    // commands but has unaccented text, and the waiter and the weighed item lose their accents.
    const QByteArray esperado =
        QByteArray("\x1B@", 2) +
        QByteArray("\x1B"
                   "E\x01\x1D!\x01",
                   6) +
        "REIMPRESSAO - CONFIRA SE JA FOI FEITO" + kGrandeDesliga + "\n" + kNegrito + "COZINHA" +
        kNormal + "  PEDIDO 123\n" + kGrandeLiga + "MESA 12" + kGrandeDesliga + "\n" +
        "GARCOM: JOAO\n" + "13/12/2026 20:05:09\n" + kRegua + kNegrito +
        "2 X-BURGUER (CANCELADO)\n" + kNormal + "    + BACON (CANCELADO)\n" + "    + 2 QUEIJO\n" +
        kNegrito + "0,350 PICANHA A GRANEL\n" + kNormal + kRegua + "\n\n\n" + kCorte;
    EXPECT_EQ(BytesTicketProducao(t), esperado);
}

TEST(TicketProducao, QuantidadeInteiraSemCasasEPesoComTres) {
    const QList<std::pair<double, QString>> casos = {
        {1, "1"}, {12, "12"}, {0.35, "0,350"}, {1.2345, "1,235"}, {0.001, "0,001"}};
    for (const auto& [quant, texto] : casos) {
        // Streaming the quantity into the failure message names the case that failed.
        EXPECT_EQ(QuantidadeTicket(quant), texto) << quant;
    }
}

} // namespace
