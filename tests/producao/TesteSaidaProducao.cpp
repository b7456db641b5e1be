// The production tickets written with the items: one per sector, in the same transaction as the
// sale, the cancellation or the transfer they announce.
#include "data/uHistoricoMesas.h"
#include "data/uSaidaProducao.h"
#include "platform/fb/FbContador.h"
#include "platform/fb/FbErro.h"
#include "tests/producao/uAmbienteProducao.h"
#include "tests/tables/uAmbienteMesas.h"

#include <functional>

using namespace producao;
using Item = TDmTrevalo::ItemMesa;
// Shorthand for the successful result of CancelaItemMesa, which several tests compare against.
constexpr auto Cancelado = TDmTrevalo::ResultadoCancelamento::Cancelado;

namespace {

// Group ids. SetUp maps only the first two to sectors, so a product in kSobremesas prints nowhere
// unless it has a sector of its own, as cafe does.
constexpr int kLanches = 1;
constexpr int kBebidas = 2;
constexpr int kSobremesas = 3;

// Adds to the tables fixture two sectors and five products that cover each way an item can reach a
// sector or miss one.
class SaidaProducao : public AmbienteMesas {
protected:
    // The sectors are created first because setorDoGrupo and setorDoProduto need their ids. bacon
    // gets group 0, which has no mapping, and cafe is in an unmapped group but has its own link to
    // the bar.
    void SetUp() override {
        AmbienteMesas::SetUp();
        cozinha = setor(QStringLiteral("COZINHA"), QStringLiteral("COZINHA_TESTE"));
        bar = setor(QStringLiteral("BAR"), QStringLiteral("BAR_TESTE"));
        setorDoGrupo(kLanches, cozinha);
        setorDoGrupo(kBebidas, bar);
        burguer = produtoDoGrupo(QStringLiteral("X-BURGUER"), kLanches);
        bacon = produtoDoGrupo(QStringLiteral("BACON"), 0);
        suco = produtoDoGrupo(QStringLiteral("SUCO DE LARANJA"), kBebidas);
        pudim = produtoDoGrupo(QStringLiteral("PUDIM"), kSobremesas);
        cafe = produtoDoGrupo(QStringLiteral("CAFÉ"), kSobremesas);
        setorDoProduto(cafe, bar);
    }
    // Builds an item at a unit price of 10 whose total follows the quantity: a quantity of 3 gives
    // a total of 30.
    static Item item(int idProduto, const QString& descricao, double quant = 1,
                     bool adicional = false) {
        return {idProduto, descricao, quant, 10, 10 * quant, adicional};
    }

    // Zero until SetUp fills them with the ids that the setor and produtoDoGrupo helpers return.
    int cozinha = 0, bar = 0, burguer = 0, bacon = 0, suco = 0, pudim = 0, cafe = 0;
};

// Traced against SetUp: both burguer rows go to COZINHA, and suco and cafe go to BAR. pudim has
// neither a group sector nor a product sector, so it drops out. Each sector keeps the rows in the
// order they were sold.
TEST_F(SaidaProducao, CadaSetorRecebeUmTicketComSuasLinhasNaOrdemDaVenda) {
    const int idMesa = mesa(QStringLiteral("12"));
    const int idConta = trevalo.AbreMesaComItens(
        idMesa, {item(burguer, "X-BURGUER", 2), item(suco, "SUCO DE LARANJA"), item(pudim, "PUDIM"),
                 item(cafe, "CAFÉ", 3), item(burguer, "X-BURGUER")});
    ASSERT_GT(idConta, 0);
    EXPECT_EQ(
        ticketsGravados(),
        (QList<TicketGravado>{{0, "COZINHA", "V", "12", "", "P", {"2 X-BURGUER", "1 X-BURGUER"}},
                              {0, "BAR", "V", "12", "", "P", {"1 SUCO DE LARANJA", "3 CAFÉ"}}}))
        << "the group gives the sector, a product's own sector overrides it, a product "
           "without one prints nowhere";

    // Only suco reaches a sector here, so exactly one new BAR ticket is written. Its line reads
    // SUCO DE LARANJA, the product's description, not the item's "SUCO".
    ASSERT_TRUE(trevalo.RegistraItensMesa(idConta, {item(pudim, "PUDIM"), item(suco, "SUCO")}));
    const QList<TicketGravado> depois = ticketsGravados();
    ASSERT_EQ(depois.size(), 3);
    EXPECT_EQ(depois[2], (TicketGravado{0, "BAR", "V", "12", "", "P", {"1 SUCO DE LARANJA"}}));
}

// Items flagged adicional join the last main product. bacon and suco go to COZINHA under the
// burguer, even though suco's own group is BAR. The bacon after pudim has no sector to join, so it
// prints nowhere.
TEST_F(SaidaProducao, AdicionaisDeUmaVendaCompostaVaoComOProdutoPrincipal) {
    const int idConta = trevalo.AbreMesaComItens(
        mesa(QStringLiteral("7")),
        {item(burguer, "X-BURGUER"), item(bacon, "BACON", 1, true), item(suco, "SUCO", 2, true),
         item(pudim, "PUDIM"), item(bacon, "BACON", 1, true)});
    ASSERT_GT(idConta, 0);
    EXPECT_EQ(ticketsGravados(),
              (QList<TicketGravado>{{0,
                                     "COZINHA",
                                     "V",
                                     "7",
                                     "",
                                     "P",
                                     {"1 X-BURGUER", "+ 1 BACON", "+ 2 SUCO DE LARANJA"}}}))
        << "additions follow their main product; those of a product without a sector print "
           "nowhere";
}

// A composite plate's item rows keep the first 20 characters of the description for the bill;
// the kitchen reads the product's whole description, so two dishes never look the same there.
TEST_F(SaidaProducao, TicketLevaADescricaoInteiraDoProduto) {
    // Both dish names share their first 20 characters, so their bill rows come out identical.
    const int carne = produtoDoGrupo(QStringLiteral("PRATO EXECUTIVO DE CARNE"), kLanches);
    const int camarao = produtoDoGrupo(QStringLiteral("PRATO EXECUTIVO DE CAMARÃO"), kLanches);
    const int molho = produtoDoGrupo(QStringLiteral("MOLHO DE MOSTARDA E MEL"), 0);
    // Truncates the way the bill does. "PRATO EXECUTIVO DE CARNE".left(20) gives "PRATO EXECUTIVO
    // DE C", which is also what the camarão dish becomes.
    const auto composto = [](int idProduto, const QString& descricao, bool adicional) {
        return item(idProduto, descricao.left(20), 1, adicional);
    };
    const int idConta = trevalo.AbreMesaComItens(
        mesa(QStringLiteral("8")), {composto(carne, "PRATO EXECUTIVO DE CARNE", false),
                                    composto(molho, "MOLHO DE MOSTARDA E MEL", true),
                                    composto(camarao, "PRATO EXECUTIVO DE CAMARÃO", false)});
    ASSERT_GT(idConta, 0);
    EXPECT_EQ(ticketsGravados(),
              (QList<TicketGravado>{{0,
                                     "COZINHA",
                                     "V",
                                     "8",
                                     "",
                                     "P",
                                     {"1 PRATO EXECUTIVO DE CARNE", "+ 1 MOLHO DE MOSTARDA E MEL",
                                      "1 PRATO EXECUTIVO DE CAMARÃO"}}}));
    // Firebird's list() joins the rows with '|' in id order, which shows that the truncated text
    // stayed in mesas_itens while the ticket above carries the full names.
    EXPECT_EQ(ConsultaValor(QStringLiteral("select list(descricao, '|') from (select descricao "
                                           "from mesas_itens order by id)"))
                  .toString(),
              "PRATO EXECUTIVO DE C|MOLHO DE MOSTARDA E |PRATO EXECUTIVO DE C")
        << "the bill's rows stay as they were written";
}

// Deleting both mapping tables removes cafe's own sector as well, so no item has anywhere to
// print.
TEST_F(SaidaProducao, SemSetoresNadaEGravadoENadaMudaNaVenda) {
    ExecutaComando(QStringLiteral("delete from producao_setor_grupo"));
    ExecutaComando(QStringLiteral("delete from producao_setor_produto"));
    const int idConta = trevalo.AbreMesaComItens(mesa(QStringLiteral("3")),
                                                 {item(burguer, "X-BURGUER"), item(cafe, "CAFÉ")});
    ASSERT_GT(idConta, 0);
    EXPECT_TRUE(ticketsGravados().isEmpty());
    // Two items at 10 each.
    EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 20);
}

// Each drop commits in its own transaction, starting with the trigger and the item table and
// ending with producao_setor.
TEST_F(SaidaProducao, BancoSemAsTabelasDeProducaoVendeComoAntes) {
    for (const char* ddl : {"drop trigger producao_ticket_avisa", "drop table producao_ticket_item",
                            "drop table producao_ticket", "drop table producao_setor_produto",
                            "drop table producao_setor_grupo", "drop table producao_setor"}) {
        fb::Transacao t(banco.conexao());
        fb::ExecutaTexto(t, QString::fromLatin1(ddl));
        t.commit();
    }
    const int idConta = trevalo.AbreMesaComItens(mesa(QStringLiteral("3")), {item(burguer, "X")});
    ASSERT_GT(idConta, 0);
    // The account id goes into id_mesa. At this point the account holds a single item, so the
    // query returns that item.
    const int idItem =
        ConsultaValor(QStringLiteral("select id from mesas_itens where id_mesa = :pID"),
                      {{"pID", idConta}})
            .toInt();
    ASSERT_TRUE(trevalo.RegistraItensMesa(idConta, {item(suco, "SUCO")}));
    ASSERT_EQ(trevalo.CancelaItemMesa(idItem, idConta).resultado, Cancelado);
    EXPECT_FALSE(ItemEnviadoProducao(idItem));
    // X at 10 plus SUCO at 10, less the cancelled X, leaves 10.
    EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 10);
}

TEST_F(SaidaProducao, VendaDesfeitaNaoDeixaTicketETicketRecusadoDesfazAVenda) {
    // The database refuses one ticket line: the whole registration must go, items included.
    {
        // The exception is committed before the trigger that raises it is created.
        fb::Transacao t(banco.conexao());
        fb::ExecutaTexto(t, QStringLiteral("create exception teste_recusa 'recusado'"));
        t.commit();
    }
    {
        fb::Transacao t(banco.conexao());
        fb::ExecutaTexto(
            t, QStringLiteral("create trigger teste_recusa_linha for producao_ticket_item "
                              "before insert as begin if (new.descricao = 'RECUSA') then "
                              "exception teste_recusa; end"));
        t.commit();
    }
    const int idConta = mesaAberta(QStringLiteral("9"));
    // Placed in the BAR group so that the item gets a ticket line, and the trigger refuses that
    // line.
    const int recusa = produtoDoGrupo(QStringLiteral("RECUSA"), kBebidas);
    EXPECT_THROW(trevalo.RegistraItensMesa(idConta, {item(burguer, "X"), item(recusa, "RECUSA")}),
                 fb::Erro);
    // Zero rows shows that the X item, which the trigger did not touch, went back with the refused
    // line.
    EXPECT_EQ(ConsultaValor(QStringLiteral("select count(*) from mesas_itens")).toInt(), 0);
    EXPECT_TRUE(ticketsGravados().isEmpty());

    // A closed account takes no item and no ticket.
    ExecutaComando(QStringLiteral("update mesas_abertas set status = 3 where id = :pID"),
                   {{"pID", idConta}});
    // The closed account gives false rather than throwing.
    EXPECT_FALSE(trevalo.RegistraItensMesa(idConta, {item(burguer, "X")}));
    EXPECT_TRUE(ticketsGravados().isEmpty());
}

TEST_F(SaidaProducao, CancelamentoDeItemEnviadoVaiAoSetorUmaVez) {
    const int idConta = trevalo.AbreMesaComItens(
        mesa(QStringLiteral("4")), {item(burguer, "X-BURGUER", 2), item(pudim, "PUDIM")});
    const QList<QVariantList> itens =
        consultaLinhas(QStringLiteral("select id from mesas_itens order by id"));
    // Only the burguer belongs to a sector, so only it counts as sent.
    const int enviado = itens[0][0].toInt();
    const int naoEnviado = itens[1][0].toInt();
    EXPECT_TRUE(ItemEnviadoProducao(enviado));
    EXPECT_FALSE(ItemEnviadoProducao(naoEnviado));

    ASSERT_EQ(trevalo.CancelaItemMesa(enviado, idConta).resultado, Cancelado);
    // Cancelling a second time gives JaCancelado and writes no second ticket.
    ASSERT_EQ(trevalo.CancelaItemMesa(enviado, idConta).resultado,
              TDmTrevalo::ResultadoCancelamento::JaCancelado);
    ASSERT_EQ(trevalo.CancelaItemMesa(naoEnviado, idConta).resultado, Cancelado);
    const QList<TicketGravado> tickets = ticketsGravados();
    ASSERT_EQ(tickets.size(), 2) << "one cancellation, only of the item that was sent";
    // tickets[0] is the opening sale ticket. The cancellation keeps the sent quantity of 2.
    EXPECT_EQ(tickets[1], (TicketGravado{0, "COZINHA", "C", "4", "", "P", {"2 X-BURGUER"}}));
}

TEST_F(SaidaProducao, TransferenciaDeItemEnviadoAvisaOSetor) {
    // Only suco reaches a sector (BAR). The pudim on mesa 5 writes no ticket.
    const int origem = trevalo.AbreMesaComItens(mesa(QStringLiteral("3")),
                                                {item(suco, "SUCO"), item(pudim, "PUDIM")});
    const int idMesa5 = mesa(QStringLiteral("5"));
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa5, {item(pudim, "PUDIM")}), 0);
    const QList<QVariantList> itens = consultaLinhas(
        QStringLiteral("select id from mesas_itens where id_mesa = :pID order by id"),
        {{"pID", origem}});
    for (const QVariantList& i : itens) {
        ASSERT_EQ(trevalo.TransfereItemMesa(i[0].toInt(), origem, idMesa5),
                  TDmTrevalo::ResultadoTransferencia::Transferido);
    }
    const QList<TicketGravado> tickets = ticketsGravados();
    ASSERT_EQ(tickets.size(), 2) << "the item that was never sent moves silently";
    // The transfer ticket carries the destination table and text naming both tables.
    EXPECT_EQ(tickets[1], (TicketGravado{0,
                                         "BAR",
                                         "T",
                                         "5",
                                         "TRANSFERIDO DA MESA 3 PARA A MESA 5",
                                         "P",
                                         {"1 SUCO DE LARANJA"}}));
}

// A workstation repeats the same few actions all evening: each action's statements, its tickets'
// and its trail's included, are prepared at its first use and only run after that.
TEST_F(SaidaProducao, NenhumaAcaoDaMesaPreparaDepoisDoPrimeiroUso) {
    // Four items give one COZINHA and one BAR ticket, which are the first 2 tickets counted at the
    // end.
    const int idConta = trevalo.AbreMesaComItens(mesa(QStringLiteral("1")),
                                                 {item(burguer, "X-BURGUER"), item(suco, "SUCO"),
                                                  item(burguer, "X-BURGUER"), item(suco, "SUCO")});
    ASSERT_GT(idConta, 0);
    const int idMesa2 = mesa(QStringLiteral("2"));
    // A destination for the transfer action. pudim adds no ticket.
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa2, {item(pudim, "PUDIM")}), 0);
    QList<int> itens;
    for (const QVariantList& l :
         consultaLinhas(QStringLiteral("select id from mesas_itens where id_mesa = :pID "
                                       "order by id"),
                        {{"pID", idConta}})) {
        itens << l[0].toInt();
    }
    ASSERT_EQ(itens.size(), 4);
    // The reason passed to the cancellation action, so that the trail code for a reason runs too.
    const RegistroCancelamento motivo{
        QStringLiteral("ANA"), {}, QStringLiteral("CAIXA"), QStringLiteral("Desistência"), {}};
    // One free table for each of the two runs of the opening action.
    QList<int> livres{mesa(QStringLiteral("11")), mesa(QStringLiteral("12"))};

    // Each action runs twice, so every list it draws from has to hold two entries.
    struct Acao {
        const char* nome;
        std::function<bool()> executa;
    };
    const QList<Acao> acoes{
        {"opening a table with items",
         [&] {
             return trevalo.AbreMesaComItens(livres.takeFirst(),
                                             {item(burguer, "X-BURGUER"), item(suco, "SUCO")}) > 0;
         }},
        {"registering items",
         [&] {
             return trevalo.RegistraItensMesa(idConta,
                                              {item(burguer, "X-BURGUER"), item(suco, "SUCO")});
         }},
        {"cancelling a sent item with its reason",
         [&] {
             // takeFirst uses the burguer and then the suco, so the transfers below get the
             // remaining burguer and suco.
             return trevalo.CancelaItemMesa(itens.takeFirst(), idConta, &motivo).resultado ==
                    Cancelado;
         }},
        {"moving a sent item", [&] {
             return trevalo.TransfereItemMesa(itens.takeFirst(), idConta, idMesa2) ==
                    TDmTrevalo::ResultadoTransferencia::Transferido;
         }}};
    for (const Acao& acao : acoes) {
        ASSERT_TRUE(acao.executa()) << acao.nome;
        // Read after the first run, which may prepare statements, so that only the second run is
        // measured.
        const quint64 antes = fb::ContadorIdas().leitura().preparos;
        ASSERT_TRUE(acao.executa()) << acao.nome;
        // A second run of the same action must prepare nothing, so the counter must not move.
        EXPECT_EQ(fb::ContadorIdas().leitura().preparos - antes, 0u) << acao.nome;
    }
    // 2 from the setup, 2 per opening, 2 per registration, and 1 for each of the two cancellations
    // and the two transfers, making 14.
    EXPECT_EQ(ticketsGravados().size(), 2 + 2 * 2 + 2 * 2 + 2 + 2)
        << "every counted action wrote its tickets";
}

} // namespace
