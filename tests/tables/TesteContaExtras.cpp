// The extras of the whole-table bill: the service charge, the cover charge and the share of each
// guest, byte for byte, and "Seleciona Todos" on the real board with the settings file.
#include "lib/uPontoFixo.h"
#include "tables/uAjustesMesas.h"
#include "tables/uComposicaoConta.h"
#include "tables/uExtrasConta.h"
#include "tests/tables/TesteContaAmbiente.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

using namespace conta;
using Dialogos::Resposta;

namespace {

// Every flag is on, because extras are only added after the total line.
const OpcoesConta kTodas{true, true, true};

// A line of the extras, its arrow under the total line's.
QString linha(const QString& rotulo, const QString& valor) {
    // The label is padded to 23 columns, the length of "VALOR TOTAL DO PEDIDO" plus its two
    // spaces, so the arrows line up; a longer label is not cut and pushes the arrow right.
    return CRLF + rotulo.leftJustified(23) + "-> R$ " + valor;
}

TEST(ExtrasConta, LinhasByteAByte) {
    struct Caso {
        const char* nome;
        double total;
        // The service percentage, the cover charge per guest and the number of guests, in that
        // order.
        ExtrasConta extras;
        QString esperado;
    };
    // Worked cases: 33,35 × 10% is 3,335, which rounds up to 3,34; 11849 cents over 7 guests is
    // 1692 with 5 left over, so five guests pay 16,93 and two pay 16,92.
    const QList<Caso> casos{
        {"off", 100, {}, ""},
        {"one guest and nothing else is off", 100, {0, 0, 1}, ""},
        {"service",
         100,
         {10, 0, 1},
         linha("TAXA DE SERVIÇO 10%", "10,00") + linha("TOTAL A PAGAR", "110,00")},
        {"service of half a cent rounds up",
         33.35,
         {10, 0, 1},
         linha("TAXA DE SERVIÇO 10%", "3,34") + linha("TOTAL A PAGAR", "36,69")},
        {"service with a fraction of a percent",
         80,
         {12.5, 0, 1},
         linha("TAXA DE SERVIÇO 12,5%", "10,00") + linha("TOTAL A PAGAR", "90,00")},
        {"cover for each guest",
         50,
         {0, 7.5, 4},
         linha("COUVERT 4 X 7,50", "30,00") + linha("TOTAL A PAGAR", "80,00") +
             linha("VALOR POR PESSOA (4)", "20,00")},
        {"split alone, uneven cents",
         100,
         {0, 0, 3},
         linha("VALOR POR PESSOA (3)", "1 X 33,34 E 2 X 33,33")},
        {"split where most guests pay the higher share: both shares shown",
         118.49,
         {0, 0, 7},
         linha("VALOR POR PESSOA (7)", "5 X 16,93 E 2 X 16,92")},
        {"service, cover and a split by 3 that leaves two cents",
         100.05,
         {10, 7.5, 3},
         linha("TAXA DE SERVIÇO 10%", "10,01") + linha("COUVERT 3 X 7,50", "22,50") +
             linha("TOTAL A PAGAR", "132,56") +
             linha("VALOR POR PESSOA (3)", "2 X 44,19 E 1 X 44,18")},
        {"nothing to pay",
         0,
         {10, 0, 2},
         linha("TAXA DE SERVIÇO 10%", "0,00") + linha("TOTAL A PAGAR", "0,00") +
             linha("VALOR POR PESSOA (2)", "0,00")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // QuatroCasas turns the amount into the fixed-point unit that the next test builds by hand
        // as cents × 100, four decimal places.
        EXPECT_EQ(LinhasExtrasConta(QuatroCasas(c.total), c.extras), c.esperado);
    }
}

// Whatever the amount and the guests, the shares shown add up to the amount to pay, and differ
// by one cent at most.
TEST(ExtrasConta, PartesSomamOTotal) {
    const QRegularExpression porPessoa(R"(VALOR POR PESSOA \((\d+)\) *-> R\$ (\d+),(\d\d)$)");
    const QRegularExpression duasPartes(
        R"(VALOR POR PESSOA \((\d+)\) *-> R\$ (\d+) X (\d+),(\d\d) E (\d+) X (\d+),(\d\d)$)");
    // Amounts from 0,00 to 20,00 in steps of 7 cents, for 2 to 9 guests, with no service or cover,
    // so the amount to pay is the total itself.
    for (int centavos = 0; centavos <= 2000; centavos += 7) {
        for (int pessoas = 2; pessoas <= 9; ++pessoas) {
            const QString t = LinhasExtrasConta(qint64(centavos) * 100, {0, 0, pessoas});
            const auto p = porPessoa.match(t);
            const auto a = duasPartes.match(t);
            // Exactly one of the two share formats must appear.
            ASSERT_NE(p.hasMatch(), a.hasMatch()) << t.toStdString();
            int soma = 0;
            if (p.hasMatch()) {
                soma = (p.captured(2).toInt() * 100 + p.captured(3).toInt()) * pessoas;
            } else {
                const int mais = a.captured(2).toInt();
                const int maior = a.captured(3).toInt() * 100 + a.captured(4).toInt();
                const int menos = a.captured(5).toInt();
                const int menor = a.captured(6).toInt() * 100 + a.captured(7).toInt();
                EXPECT_EQ(mais + menos, pessoas);
                EXPECT_EQ(maior, menor + 1);
                // Example: 10000 cents over 3 guests reads 1 X 33,34 E 2 X 33,33, and 3334 + 2 ×
                // 3333 = 10000.
                soma = mais * maior + menos * menor;
            }
            EXPECT_EQ(soma, centavos) << centavos << " / " << pessoas;
        }
    }
}

class ContaExtras : public AmbienteConta {
protected:
    // Each key is written as "SECTION/KEY"; it is split at the first slash and stored in mesas.ini
    // in the test folder.
    void ajustes(const QList<std::pair<QString, QString>>& chaves) {
        ArquivoIni ini(pasta.filePath("mesas.ini"));
        for (const auto& [chave, valor] : chaves) {
            ini.escreveTexto(chave.section('/', 0, 0), chave.section('/', 1), valor);
        }
    }
    QString painel() const {
        // The text box answers LF line breaks, which are turned into CRLF to compare with the
        // composed texts.
        return janela->Memo1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
};

// The whole bill, grouped and item by item, with every extra on; without the total line, or
// when nothing was composed, no extra is added.
TEST_F(ContaExtras, ContaDaMesaComExtrasByteAByte) {
    produto(7, "CAFE");
    produto(8, "BOLO");
    const int c = mesaAberta("12");
    // 60,03 + 40,02 gives the total 100,05; the cancelled 9,00 is left out.
    itemConta(c, 7, 3, 20.01, 60.03);
    itemConta(c, 8, 2, 20.01, 40.02);
    itemConta(c, 8, 1, 9, 9, "S");
    gMesaSelecionada = "12";
    trevalo.Dados_MesasItens(c);
    const ExtrasConta extras{10, 7.5, 3};
    const QString fim = total("100,05") + linha("TAXA DE SERVIÇO 10%", "10,01") +
                        linha("COUVERT 3 X 7,50", "22,50") + linha("TOTAL A PAGAR", "132,56") +
                        linha("VALOR POR PESSOA (3)", "2 X 44,19 E 1 X 44,18");
    // The item-by-item bill has one more line break before the total than the grouped one below.
    EXPECT_EQ(ComposicaoContaMesa({}, c, false, kTodas, extras),
              cabecalho("12", kEstrelasQuebrada) + CRLF + "CAFE" + CRLF +
                  "Quantidade: 3,00   X  R$: 20,01   = R$ 60,03" + CRLF + kTracos + CRLF + "BOLO" +
                  CRLF + "Quantidade: 2,00   X  R$: 20,01   = R$ 40,02" + CRLF + kTracos + CRLF +
                  fim);
    EXPECT_EQ(ComposicaoContaMesa({}, c, true, kTodas, extras),
              cabecalho("12", kEstrelas) + CRLF + "7 - CAFE" + CRLF +
                  "Quantidade: 3,00   X  R$: 20,01   = R$ 60,03" + CRLF + kTracos + CRLF +
                  "8 - BOLO" + CRLF + "Quantidade: 2,00   X  R$: 20,01   = R$ 40,02" + CRLF +
                  kTracos + fim);
    EXPECT_FALSE(ComposicaoContaMesa({}, c, false, {true, true, false}, extras).contains("TAXA"))
        << "no total line, no extras";
    const int vazia = mesaAberta("13");
    trevalo.Dados_MesasItens(vazia);
    // Service on 0,00 would still print lines, as LinhasByteAByte shows, but with nothing composed
    // no extra is added.
    EXPECT_EQ(ComposicaoContaMesa("OBS", vazia, false, kTodas, extras), "OBS" + total("0,00"))
        << "nothing composed";
}

// F3 with the settings file: the number of guests asked and used; a cancelled or refused answer
// leaves the pane as it was. Without the file nothing is asked (the pane tests above).
TEST_F(ContaExtras, SelecionaTodosPerguntaAsPessoas) {
    produto(7, "CAFE");
    itemConta(mesaAberta("12"), 7, 1, 90, 90);
    ajustes(
        {{"CONTA/TAXA_SERVICO", "10"}, {"CONTA/COUVERT", "5,00"}, {"CONTA/PERGUNTA_PESSOAS", "S"}});
    abreQuadro(" ");
    const QString semExtras = cabecalho("12", kEstrelasQuebrada) + CRLF + "CAFE" + CRLF +
                              "Quantidade: 1,00   X  R$: 90,00   = R$ 90,00" + CRLF + kTracos +
                              total("90,00");

    // The scripted answer is queued before F3 and is used by the number-of-guests question.
    roteiro.responde(Resposta(QStringLiteral("2")));
    QTest::keyClick(janela.get(), Qt::Key_F3);
    ASSERT_EQ(roteiro.mostrados().size(), 1);
    EXPECT_EQ(roteiro.mostrados()[0].texto, "Número de pessoas:");
    // 90,00 × 10% is 9,00, cover 2 × 5,00 is 10,00, the total 109,00 split by 2 gives 54,50; the
    // pane holds the text in upper case.
    EXPECT_EQ(painel(), (semExtras + linha("TAXA DE SERVIÇO 10%", "9,00") +
                         linha("COUVERT 2 X 5,00", "10,00") + linha("TOTAL A PAGAR", "109,00") +
                         linha("VALOR POR PESSOA (2)", "54,50"))
                            .toUpper());

    // Cancelling, zero, a word and 100, which is above 99, must each leave the pane untouched.
    for (const Resposta& r : {Resposta(Resposta::Cancelar), Resposta(QStringLiteral("0")),
                              Resposta(QStringLiteral("DOIS")), Resposta(QStringLiteral("100"))}) {
        janela->Memo1->setPlainText("FICA");
        roteiro.limpa();
        roteiro.responde(r);
        QTest::keyClick(janela.get(), Qt::Key_F3);
        EXPECT_EQ(painel(), "FICA");
        // Typed answers that are refused get an error message as the second text shown; cancelling
        // gets none.
        if (r.botao == Resposta::Ok) {
            EXPECT_EQ(roteiro.textos().value(1),
                      "Número de pessoas inválido. Informe um número de 1 a 99.");
        }
    }
}

// A cover charge is per guest: with one set the guests are asked for even with the question
// off; without it, and the question off, nothing is asked.
TEST_F(ContaExtras, CouvertPerguntaAsPessoasMesmoComAPerguntaDesligada) {
    produto(7, "CAFE");
    itemConta(mesaAberta("12"), 7, 1, 90, 90);
    struct Caso {
        const char* nome;
        QList<std::pair<QString, QString>> chaves;
        bool pergunta;
        QString extras; // the lines after the total, answering 3 guests when asked
    };
    const QList<Caso> casos{
        {"cover, question off",
         {{"CONTA/COUVERT", "5,00"}, {"CONTA/PERGUNTA_PESSOAS", "N"}},
         true,
         linha("COUVERT 3 X 5,00", "15,00") + linha("TOTAL A PAGAR", "105,00") +
             linha("VALOR POR PESSOA (3)", "35,00")},
        {"no cover, question off: service alone",
         {{"CONTA/COUVERT", "0"}, {"CONTA/TAXA_SERVICO", "10"}},
         false,
         linha("TAXA DE SERVIÇO 10%", "9,00") + linha("TOTAL A PAGAR", "99,00")},
    };
    // The board is opened once and the settings are rewritten between cases, so each F3 must read
    // them afresh.
    abreQuadro(" ");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ajustes(c.chaves);
        roteiro.limpa();
        if (c.pergunta) {
            roteiro.responde(Resposta(QStringLiteral("3")));
        }
        QTest::keyClick(janela.get(), Qt::Key_F3);
        // The question is shown exactly once when it is asked, and nothing is shown otherwise.
        EXPECT_EQ(roteiro.textos(), c.pergunta ? QStringList{"Número de pessoas:"} : QStringList{});
        EXPECT_TRUE(painel().endsWith((total("90,00") + c.extras).toUpper()))
            << painel().toStdString();
    }
}

TEST_F(ContaExtras, AjustesAusentesOuIlegiveisFicamDesligados) {
    // These reads happen before any mesas.ini is written, so every setting takes its default.
    EXPECT_EQ(LeAjustesMesas().taxaServico, 0);
    EXPECT_FALSE(LeAjustesMesas().perguntaPessoas);
    EXPECT_FALSE(LeAjustesMesas().exigeGerente);
    EXPECT_FALSE(LeAjustesMesas().estacao.isEmpty()) << "the host name";
    // "dez" does not parse as a number and a negative cover is refused, so both stay 0; a
    // lower-case "s" still turns on the manager requirement.
    ajustes({{"CONTA/TAXA_SERVICO", "dez"},
             {"CONTA/COUVERT", "-5"},
             {"CANCELAMENTO/EXIGE_GERENTE", "s"},
             {"ESTACAO/NOME", "CAIXA 1"}});
    const AjustesMesas a = LeAjustesMesas();
    EXPECT_EQ(a.taxaServico, 0);
    EXPECT_EQ(a.couvert, 0);
    EXPECT_TRUE(a.exigeGerente);
    EXPECT_EQ(a.estacao, "CAIXA 1");
}

} // namespace
