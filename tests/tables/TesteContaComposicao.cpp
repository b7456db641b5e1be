// The bill pane's compositions over a real database, byte for byte: the whole-table bill grouped
// and item by item, the item ticket, the single-item bill, and the bytes a bill is printed as.
#include "tables/uComposicaoConta.h"
#include "tests/tables/TesteContaAmbiente.h"

#include <functional>

using namespace conta;

namespace {

const OpcoesConta kTodas{true, true, true};
const OpcoesConta kSemSubtotal{true, false, true};
const OpcoesConta kSemTotal{true, true, false};
const OpcoesConta kNenhuma{false, false, false};

class ContaComposicao : public AmbienteConta {};

// Each case clears the products, writes its own account and items, sets the pressed table and
// loads the view before composing, so no case sees another's rows except older accounts, which the
// composition is not asked for.
TEST_F(ContaComposicao, ContaDaMesaByteAByte) {
    struct Caso {
        const char* nome;
        bool agrupa;
        OpcoesConta opcoes;
        QString mesaSelecionada; // empty: no button pressed yet
        // Writes the items; answers the account to compose (0 as before any button press).
        std::function<int()> dados;
        QString antes; // the pane's text before
        QString esperado;
    };
    // Grouped bills use the plain star rule in the heading and prefix each row with the product
    // code; item-by-item bills use the broken star rule and the bare description.
    const QList<Caso> casos{
        {"grouped: two units at 5.00, the product's current description", true, kTodas, "12",
         [] {
             produto(7, "CAFÉ");
             const int c = mesaAberta("12");
             // The first item's stored name "OUTRO NOME" is not shown: the grouped row takes the
             // product's description, and the two single units add up to quantity 2,00 and 5 + 5 =
             // 10,00.
             itemConta(c, 7, 1, 5, 5, "N", "OUTRO NOME");
             itemConta(c, 7, 1, 5, 5);
             return c;
         },
         "ANTES",
         cabecalho("12", kEstrelas) + CRLF + "7 - CAFÉ" + CRLF +
             "Quantidade: 2,00   X  R$: 5,00   = R$ 10,00" + CRLF + kTracos + total("10,00")},
        {"grouped: one row per product and unit price, product order, cancelled left out", true,
         kTodas, "3",
         [] {
             produto(9, "AGUA");
             produto(4, "PÃO");
             const int c = mesaAberta("3");
             // Product 9 sold at 3,00 and at 3,50 gives two rows, and product 4 comes first for
             // its lower code; the total 1,50 + 6,00 + 3,50 = 11,00 leaves out the cancelled 1,50
             // and the 100,00 of the unregistered product 8.
             itemConta(c, 9, 2, 3, 6);
             itemConta(c, 4, 1, 1.5, 1.5);
             itemConta(c, 9, 1, 3.5, 3.5);
             itemConta(c, 4, 1, 1.5, 1.5, "S");
             itemConta(c, 8, 1, 100, 100); // no such product: the join leaves it out
             return c;
         },
         "",
         cabecalho("3", kEstrelas) + CRLF + "4 - PÃO" + CRLF +
             "Quantidade: 1,00   X  R$: 1,50   = R$ 1,50" + CRLF + kTracos + CRLF + "9 - AGUA" +
             CRLF + "Quantidade: 2,00   X  R$: 3,00   = R$ 6,00" + CRLF + kTracos + CRLF +
             "9 - AGUA" + CRLF + "Quantidade: 1,00   X  R$: 3,50   = R$ 3,50" + CRLF + kTracos +
             total("11,00")},
        {"grouped without subtotal: the dash rule continues the quantity's line", true,
         kSemSubtotal, "12",
         [] {
             produto(7, "CAFE");
             const int c = mesaAberta("12");
             // Without the subtotal no line break comes before the dashes, so they run on straight
             // after "5,00".
             itemConta(c, 7, 2, 5, 10);
             return c;
         },
         "",
         cabecalho("12", kEstrelas) + CRLF + "7 - CAFE" + CRLF + "Quantidade: 2,00   X  R$: 5,00" +
             kTracos + total("10,00")},
        {"grouped with no box ticked", true, kNenhuma, "12",
         [] {
             produto(7, "CAFE");
             const int c = mesaAberta("12");
             // With every flag off only the quantity is left and no total line is written at all.
             itemConta(c, 7, 2, 5, 10);
             return c;
         },
         "", cabecalho("12", kEstrelas) + CRLF + "7 - CAFE" + CRLF + "Quantidade: 2,00" + kTracos},
        {"grouped, by weight: the unit price sold at, not the cut total over the weight", true,
         kTodas, "5",
         [] {
             produto(7, "PICANHA KG");
             const int c = mesaAberta("5");
             // 0.35 × 59.9 is 20.965 and the stored total is 20.96; the bill shows the stored unit
             // price 59,90, not 20.96 / 0.35.
             itemConta(c, 7, 0.35, 59.9, 20.96);
             return c;
         },
         "",
         cabecalho("5", kEstrelas) + CRLF + "7 - PICANHA KG" + CRLF +
             "Quantidade: 0,35   X  R$: 59,90   = R$ 20,96" + CRLF + kTracos + total("20,96")},
        {"grouped, quantity 0: the unit price sold at", true, kTodas, "5",
         [] {
             produto(7, "PICANHA KG");
             const int c = mesaAberta("5");
             // With quantity 0 a unit price worked out from the total would need a division by
             // zero, so the stored 59,90 must be the one shown.
             itemConta(c, 7, 0, 59.9, 3);
             return c;
         },
         "",
         cabecalho("5", kEstrelas) + CRLF + "7 - PICANHA KG" + CRLF +
             "Quantidade: 0,00   X  R$: 59,90   = R$ 3,00" + CRLF + kTracos + total("3,00")},
        {"grouped before any button press: account 0 finds nothing, only the total line", true,
         kTodas, "",
         [] {
             produto(7, "CAFE");
             itemConta(mesaAberta("12"), 7, 1, 5, 5);
             return 0;
         },
         "TEXTO DE ANTES", "TEXTO DE ANTES" + total("0,00")},
        {"grouped, every item cancelled: the pane keeps its text, total 0", true, kTodas, "12",
         [] {
             produto(7, "CAFE");
             const int c = mesaAberta("12");
             // Both items cancelled leave nothing to compose, so with an empty earlier text the
             // result is only the total line.
             itemConta(c, 7, 1, 5, 5, "S");
             itemConta(c, 7, 1, 5, 5, "S");
             return c;
         },
         "", total("0,00")},
        {"grouped, nothing composed and no total asked: unchanged", true, kSemTotal, "12",
         [] { return mesaAberta("12"); }, "FICA", "FICA"},
        {"plain: stored unit price, product's description, missing product, cancelled line", false,
         kTodas, "12",
         [] {
             produto(7, "CAFÉ");
             produto(4, "AÇÚCAR");
             const int c = mesaAberta("12");
             // The item-by-item bill shows the product's description "CAFÉ" but the stored unit
             // price 4,50 and stored total 10,00, even though 2 × 4,50 is 9,00.
             itemConta(c, 7, 2, 4.5, 10, "N", "OUTRO NOME");
             // Product 8 is not registered: its row reads "Produto não encontrado " and three line
             // breaks, and its 1,00 stays out of the total 10,00 + 0,30 = 10,30.
             itemConta(c, 8, 1, 1, 1);
             itemConta(c, 4, 1, 2, 2, "S");
             itemConta(c, 4, 3, 0.1, 0.3);
             return c;
         },
         "ANTES",
         cabecalho("12", kEstrelasQuebrada) + CRLF + "CAFÉ" + CRLF +
             "Quantidade: 2,00   X  R$: 4,50   = R$ 10,00" + CRLF + kTracos + CRLF +
             "Produto não encontrado " + CRLF + CRLF + CRLF + "AÇÚCAR" + CRLF +
             "Quantidade: 3,00   X  R$: 0,10   = R$ 0,30" + CRLF + kTracos + total("10,30")},
        {"plain without subtotal", false, kSemSubtotal, "12",
         [] {
             produto(7, "CAFE");
             const int c = mesaAberta("12");
             itemConta(c, 7, 1, 5, 5);
             return c;
         },
         "",
         cabecalho("12", kEstrelasQuebrada) + CRLF + "CAFE" + CRLF +
             "Quantidade: 1,00   X  R$: 5,00" + kTracos + total("5,00")},
        {"plain, every item cancelled: heading, one empty line each, total 0", false, kTodas, "12",
         [] {
             produto(7, "CAFE");
             const int c = mesaAberta("12");
             // Each cancelled item still adds one empty line after the heading, hence the two line
             // breaks before the total.
             itemConta(c, 7, 1, 5, 5, "S");
             itemConta(c, 7, 1, 5, 5, "S");
             return c;
         },
         "", cabecalho("12", kEstrelasQuebrada) + CRLF + CRLF + total("0,00")},
        {"plain, account with no item: the total line is added to the text held", false, kTodas,
         "12", [] { return mesaAberta("12"); }, "OBS", "OBS" + total("0,00")},
        {"plain before any button press: no number in the heading", false, kTodas, "",
         [] {
             produto(7, "CAFE");
             // With no table pressed the heading's table number is empty even though the account
             // has items.
             const int c = mesaAberta("12");
             itemConta(c, 7, 1, 5, 5);
             return c;
         },
         "",
         cabecalho("", kEstrelasQuebrada) + CRLF + "CAFE" + CRLF +
             "Quantidade: 1,00   X  R$: 5,00   = R$ 5,00" + CRLF + kTracos + total("5,00")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case has accounts of its own; the items view keeps the order they were written in.
        ExecutaComando("delete from produtos");
        // The account answered may be 0, to compose as before any press.
        const int idConta = c.dados();
        gMesaSelecionada = c.mesaSelecionada;
        // The board shows the account's items (the first account's before any press).
        trevalo.Dados_MesasItens(
            idConta != 0 ? idConta : ConsultaValor("select max(id) from mesas_abertas").toInt());
        EXPECT_EQ(ComposicaoContaMesa(c.antes, idConta, c.agrupa, c.opcoes), c.esperado);
    }
}

// Checks where the items view's cursor is left after each kind of composition.
TEST_F(ContaComposicao, ContaDaMesaDeixaOItemCertoAtual) {
    produto(7, "CAFE");
    const int c = mesaAberta("12");
    const int primeiro = itemConta(c, 7, 1, 5, 5);
    itemConta(c, 7, 1, 5, 5);
    const int ultimo = itemConta(c, 7, 1, 5, 5, "S");
    trevalo.Dados_MesasItens(c);
    // Moves the cursor to the same row before each call, so the ID read afterwards shows where the
    // composition left it.
    trevalo.CdsMesasItens.vaiPara(1);
    ComposicaoContaMesa({}, c, false, kTodas);
    // The item-by-item walk ends on the cancelled item written last, so cancelled rows are visited
    // too.
    EXPECT_EQ(trevalo.CdsMesasItens.inteiro("ID"), ultimo) << "the walk ends on the last item";
    trevalo.CdsMesasItens.vaiPara(1);
    ComposicaoContaMesa({}, c, true, kTodas);
    EXPECT_EQ(trevalo.CdsMesasItens.inteiro("ID"), primeiro) << "grouped moves to the first";
}

// One item at a time: the ticket shows the product's description and unit, while the single-item
// bill shows the code with the stored description "CAFÉ COM LEITE".
TEST_F(ContaComposicao, TicketEContaDeUmItemByteAByte) {
    struct Caso {
        const char* nome;
        OpcoesConta opcoes;
        double quant, precoUnit, precoTotal;
        // std::nullopt is expected when the view has no item or its product is not registered.
        std::optional<QString> ticket;
        std::optional<QString> contaItem;
    };
    // The ticket's heading has no spaces between the table and the moment, unlike the bill
    // heading.
    const QString topo = " MESA 12:" + kMomento + CRLF;
    const QList<Caso> casos{
        {"every box", kTodas, 2, 4.5, 10,
         topo + "2,00  UN:CAFÉ" + CRLF + "R$ UNIT: 4,50" + CRLF + "R$ SUBT:               10,00" +
             CRLF + "OBS.:  ",
         cabecalho("12", kEstrelas, true) + CRLF + "7 - CAFÉ COM LEITE" + CRLF +
             "Quantidade: 2,00   X  R$: 4,50   = R$ 10,00" + CRLF + kTracos + CRLF + "OBS.:  "},
        {"by weight: the unit price sold at", kTodas, 0.35, 59.9, 20.96,
         topo + "0,35  UN:CAFÉ" + CRLF + "R$ UNIT: 59,90" + CRLF + "R$ SUBT:               20,96" +
             CRLF + "OBS.:  ",
         cabecalho("12", kEstrelas, true) + CRLF + "7 - CAFÉ COM LEITE" + CRLF +
             "Quantidade: 0,35   X  R$: 59,90   = R$ 20,96" + CRLF + kTracos + CRLF + "OBS.:  "},
        {"no box", kNenhuma, 2, 4.5, 10, topo + "2,00  UN:CAFÉ" + CRLF + "OBS.:  ",
         cabecalho("12", kEstrelas, true) + CRLF + "7 - CAFÉ COM LEITE" + CRLF +
             "Quantidade: 2,00" + kTracos + CRLF + "OBS.:  "},
        {"quantity 0", kSemSubtotal, 0, 59.9, 3,
         topo + "0,00  UN:CAFÉ" + CRLF + "R$ UNIT: 59,90" + CRLF + "OBS.:  ",
         cabecalho("12", kEstrelas, true) + CRLF + "7 - CAFÉ COM LEITE" + CRLF +
             "Quantidade: 0,00   X  R$: 59,90" + kTracos + CRLF + "OBS.:  "},
    };
    produto(7, "CAFÉ");
    const int c = mesaAberta("12");
    gMesaSelecionada = "12";
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Only one item stays in the account, so the view's current row is always the case's item.
        ExecutaComando("delete from mesas_itens");
        itemConta(c, 7, k.quant, k.precoUnit, k.precoTotal, "N", "CAFÉ COM LEITE");
        trevalo.Dados_MesasItens(c);
        EXPECT_EQ(ComposicaoTicketItem(k.opcoes), k.ticket);
        EXPECT_EQ(ComposicaoContaItem(k.opcoes), k.contaItem);
    }
}

// Both compositions answer nothing, rather than a partial text, for an empty view and for an item
// whose product is not registered.
TEST_F(ContaComposicao, TicketEContaDeUmItemNadaSemItemOuSemProduto) {
    const int c = mesaAberta("12");
    trevalo.Dados_MesasItens(c);
    EXPECT_EQ(ComposicaoTicketItem(kTodas), std::nullopt) << "empty view";
    EXPECT_EQ(ComposicaoContaItem(kTodas), std::nullopt) << "empty view";
    itemConta(c, 99, 1, 5, 5);
    trevalo.Dados_MesasItens(c);
    EXPECT_EQ(ComposicaoTicketItem(kTodas), std::nullopt) << "product 99 not registered";
    EXPECT_EQ(ComposicaoContaItem(kTodas), std::nullopt) << "product 99 not registered";
}

TEST_F(ContaComposicao, AMeiaNoiteAHoraTambemAparece) {
    // At exactly midnight the time part must still be printed as 00:00:00 in both the ticket and
    // the bill heading.
    DefineRelogio([] { return QDateTime(QDate(2024, 3, 10), QTime(0, 0)); });
    produto(7, "CAFE");
    const int c = mesaAberta("12");
    itemConta(c, 7, 1, 5, 5);
    trevalo.Dados_MesasItens(c);
    gMesaSelecionada = "12";
    EXPECT_TRUE(ComposicaoTicketItem(kTodas)->startsWith(" MESA 12:10/03/2024 00:00:00" + CRLF));
    EXPECT_TRUE(ComposicaoContaMesa({}, c, false, kTodas)
                    .contains(CRLF + " 12:   10/03/2024 00:00:00" + CRLF));
}

TEST_F(ContaComposicao, BytesImpressos) {
    // The same prefix and suffix bytes wrap every converted text, even an empty one.
    const QByteArray inicio("\x1b"
                            "E");
    const QByteArray fim("\x1b"
                         "F\x1b"
                         "5\r\n");
    const struct {
        const char* nome;
        QString texto;
        QByteArray meio;
    } casos[]{
        {"empty pane", "", ""},
        {"CAFÉ", "CAFÉ", "CAFE"},
        {"AÇÚCAR: Ú folds to lower case u", "AÇÚCAR", "ACuCAR"},
        {"every folded letter", "áàãâäÁÀÃÂÄéèÉÈíìÍÌóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ",
         "aaaaaAAAAAeeEEiiIIoooooOOOOOuuuuuucCnN"},
        {"others pass into Windows-1252", "ÊêÎîÛû€ºª", "\xca\xea\xce\xee\xdb\xfb\x80\xba\xaa"},
        {"what the code page lacks becomes ?", "A→B", "A?B"},
        {"line breaks and NUL unchanged", QStringLiteral("A\r\nB") + QChar(0) + "C",
         QByteArray("A\r\nB\0C", 6)},
    };
    // Accented letters fold to plain ones (Ú to lower-case u), the other characters go into
    // Windows-1252 bytes, unmappable ones become '?', and CR, LF and NUL pass unchanged.
    for (const auto& c : casos) {
        EXPECT_EQ(DadosImpressaoConta(c.texto), inicio + c.meio + fim) << c.nome;
    }
}

} // namespace
