// "Enviar": the order written once on its table by the board's routines, the board's messages for
// a table opened or closed meanwhile, and hostile bodies that must write nothing.
#include "platform/fb/FbComando.h"
#include "tests/web/uAmbienteWeb.h"
#include "web/uPedidoMesa.h"

#include <QJsonArray>
#include <QRandomGenerator>

namespace {

class EnvioMesa : public AmbienteWeb {
protected:
    // Each test signs in once through entra() before any request, and every request below is sent
    // with that same session.
    void SetUp() override {
        AmbienteWeb::SetUp();
        sessao = entra();
    }
    // Builds the body with exactly the four fields chave, mesa, conta and itens. In these tests
    // conta 0 opens a free table, and an open account's id adds to that account.
    QJsonObject pedido(const QString& chave, int idMesa, int idConta, const QJsonArray& itens) {
        return {{"chave", chave}, {"mesa", idMesa}, {"conta", idConta}, {"itens", itens}};
    }
    // Two units of cerveja. The price the first test expects, 8.5, makes this order's total 2 ×
    // 8.5 = 17, the figure later checks use for a single cerveja2 order.
    QJsonObject cerveja2(const QString& chave, int idMesa, int idConta = 0) {
        return pedido(chave, idMesa, idConta,
                      QJsonArray{QJsonObject{{"produto", cerveja}, {"quant", 2}}});
    }
    // Selects the id of the table's account with status 0 through contar. Callers treat a positive
    // result as an open account, as ASSERT_GT does right after the first order.
    int contaAberta(int idMesa) {
        return contar("select id from mesas_abertas where id_mesa = :p and status = 0",
                      {{"p", idMesa}});
    }
    Sessao sessao;
};

TEST_F(EnvioMesa, AbreMesaLivreComItemPesoEPratoComposto) {
    // One free table and one order mixing a unit item, an item sold by weight and a composite
    // plate. The plate is listed first inside "composto", followed by its additions; one of those
    // additions is itself sold by weight.
    const RespostaHttp r = envia(
        pedido("abre-12-composto-01", mesa12, 0,
               QJsonArray{QJsonObject{{"produto", cerveja}, {"quant", 2}},
                          QJsonObject{{"produto", picanha}, {"gramas", 350}},
                          QJsonObject{{"composto", QJsonArray{QJsonObject{{"produto", prato}},
                                                              QJsonObject{{"produto", ovo}},
                                                              QJsonObject{{"produto", salada},
                                                                          {"gramas", 200}}}}}}),
        sessao);
    ASSERT_EQ(r.status, 200) << r.corpo.toStdString();
    const int conta = contaAberta(mesa12);
    ASSERT_GT(conta, 0);
    // The answer carries the id of the account the order opened, and it must match the id the
    // database shows as open for mesa12.
    EXPECT_EQ(corpo(r).value("conta").toInt(), conta);
    EXPECT_FALSE(corpo(r).value("repetido").toBool());

    struct Linha {
        QString descricao;
        double quant, preco, total;
    };
    // Rows in the order they were sent, with the composite expanded as plate then additions. The
    // description is stored cut to twenty characters ("PRATO EXECUTIVO DO D"), while the ticket
    // test sees the full name. Weight becomes a fraction of a kilo: 350 g → 0.35 × 89.9 = 31.465,
    // stored as 31.46; 200 g → 0.2 × 59.9 = 11.98.
    const QList<Linha> esperadas = {
        {"CERVEJA LATA", 2, 8.5, 17},        {"PICANHA NA CHAPA AO ALHO", 0.35, 89.9, 31.46},
        {"PRATO EXECUTIVO DO D", 1, 32, 32}, {"OVO FRITO", 1, 3, 3},
        {"SALADA A PESO", 0.2, 59.9, 11.98},
    };
    // A read transaction on the test's own connection, separate from the one the service wrote
    // through, so it sees only committed rows.
    fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Leitura);
    fb::Comando c(t, "select descricao, quant, preco_unit, preco_total, cancelado from mesas_itens "
                     "where id_mesa = :p order by id");
    // mesas_itens.id_mesa is matched against the account id from mesas_abertas, not against the
    // table id mesa12.
    c.define("p", conta);
    c.executa();
    for (const Linha& l : esperadas) {
        ASSERT_TRUE(c.proxima());
        EXPECT_EQ(c.valor(0).toString(), l.descricao);
        EXPECT_DOUBLE_EQ(c.valor(1).toDouble(), l.quant);
        EXPECT_DOUBLE_EQ(c.valor(2).toDouble(), l.preco);
        EXPECT_DOUBLE_EQ(c.valor(3).toDouble(), l.total);
        EXPECT_EQ(c.valor(4).toString(), "N");
    }
    // No extra rows: the composite wrote exactly its three lines and nothing else.
    EXPECT_FALSE(c.proxima());
    // The account's value is the sum of the line totals: 17 + 31.46 + 32 + 3 + 11.98 = 95.44. The
    // answer reports the same total.
    EXPECT_DOUBLE_EQ(
        ConsultaValor("select valor from mesas_abertas where id = :p", {{"p", conta}}).toDouble(),
        95.44);
    EXPECT_DOUBLE_EQ(corpo(r).value("total").toDouble(), 95.44);
    // The order is recorded once in mesas_pedidos_web, against this account and user id 1.
    EXPECT_EQ(contar("select count(*) from mesas_pedidos_web where id_conta = :p and "
                     "id_usuario = 1",
                     {{"p", conta}}),
              1);
}

// The kitchen's and the bar's tickets of one order: a composite plate's additions print under
// the plate in its sector, whatever sector they have of their own.
TEST_F(EnvioMesa, PratoCompostoNoTicketDoSetorDoPratoComAsAdicoesSobEle) {
    // Creates a production sector and links each listed product to it, before the order is sent.
    const auto setor = [](int id, const QString& nome, const QList<int>& produtos) {
        ExecutaComando(
            QStringLiteral("insert into producao_setor (id, nome) values (:pID, :pNome)"),
            {{"pID", id}, {"pNome", nome}});
        for (const int produto : produtos) {
            ExecutaComando(QStringLiteral("insert into producao_setor_produto (id_produto, "
                                          "id_setor) values (:pProduto, :pSetor)"),
                           {{"pProduto", produto}, {"pSetor", id}});
        }
    };
    setor(1, QStringLiteral("COZINHA"), {prato, picanha});
    // salada is put in BAR and ovo in no sector. Both must still print under COZINHA, the plate's
    // sector, because they are additions of the composite.
    setor(2, QStringLiteral("BAR"), {cerveja, salada});
    const RespostaHttp r =
        envia(pedido("tickets-12-composto", mesa12, 0,
                     QJsonArray{QJsonObject{{"composto", QJsonArray{QJsonObject{{"produto", prato}},
                                                                    QJsonObject{{"produto", ovo}},
                                                                    QJsonObject{{"produto", salada},
                                                                                {"gramas", 200}}}}},
                                QJsonObject{{"produto", cerveja}, {"quant", 2}},
                                QJsonObject{{"produto", picanha}, {"gramas", 350}}}),
              sessao);
    ASSERT_EQ(r.status, 200) << r.corpo.toStdString();
    QStringList linhas;
    fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Leitura);
    // Ordered by ticket and then by line, so the kitchen ticket, opened by the first item, comes
    // before the bar ticket.
    fb::Comando c(t, "select s.nome, i.adicional, i.quant, i.descricao from producao_ticket_item i "
                     "join producao_ticket k on k.id = i.id_ticket join producao_setor s on "
                     "s.id = k.id_setor order by k.id, i.ordem");
    c.executa();
    while (c.proxima()) {
        // One line per ticket row. Additions (adicional = 'S') get a "+ " prefix, and the quantity
        // prints as a plain number, so 0.2 stays "0.2" and 1 prints "1". Example: "COZINHA + 0.2
        // SALADA A PESO".
        linhas << QStringLiteral("%1 %2%3 %4")
                      .arg(c.valor(0).toString(),
                           c.valor(1).toString() == QLatin1String("S") ? "+ " : "")
                      .arg(c.valor(2).toDouble())
                      .arg(c.valor(3).toString());
    }
    // picanha, sent after the cerveja, still lands in the kitchen ticket, after the plate. The bar
    // ticket holds only the cerveja.
    EXPECT_EQ(linhas, QStringList({"COZINHA 1 PRATO EXECUTIVO DO DIA COMPLETO",
                                   "COZINHA + 1 OVO FRITO", "COZINHA + 0.2 SALADA A PESO",
                                   "COZINHA 0.35 PICANHA NA CHAPA AO ALHO", "BAR 2 CERVEJA LATA"}))
        << linhas.join('\n').toStdString();
}

TEST_F(EnvioMesa, AcrescentaNaContaAbertaEAsMensagensDoQuadro) {
    // The first order opens the table. The second names the opened account and adds to it, so the
    // value becomes 17 + 17 = 34.
    ASSERT_EQ(envia(cerveja2("primeiro-pedido-001", mesa12), sessao).status, 200);
    const int conta = contaAberta(mesa12);
    ASSERT_EQ(envia(cerveja2("segundo-pedido-0002", mesa12, conta), sessao).status, 200);
    EXPECT_DOUBLE_EQ(
        ConsultaValor("select valor from mesas_abertas where id = :p", {{"p", conta}}).toDouble(),
        34);
    // Baseline row count. Every refusal below must leave it unchanged.
    const int antes = linhasGravadas();

    struct Caso {
        const char* nome;
        QJsonObject pedido;
        int status;
        QString erro, mensagem;
    };
    // The phone saw the table free, but it is open: the board's message.
    const Caso mesaJaAberta{"mesa ja aberta", cerveja2("terceiro-pedido-003", mesa12), 409,
                            "mesa_aberta", TDmTrevalo::kMensagemMesaJaAberta};
    // The phone sent to an account of another table.
    const Caso outraMesa{"conta de outra mesa", cerveja2("quarto-pedido-00004", mesa13, conta), 409,
                         "mesa_fechada", TDmTrevalo::kMensagemMesaNaoAberta};
    // Both refusals answer 409 with the board's own message text, compared against the TDmTrevalo
    // constants, and write nothing.
    for (const Caso& c : {mesaJaAberta, outraMesa}) {
        SCOPED_TRACE(c.nome);
        const RespostaHttp r = envia(c.pedido, sessao);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(corpo(r).value("erro").toString(), c.erro);
        EXPECT_EQ(corpo(r).value("mensagem").toString(), c.mensagem);
        EXPECT_EQ(linhasGravadas(), antes);
    }

    // The cashier closed the account while the phone showed it.
    ExecutaComando("update mesas_abertas set status = 3 where id = :p", {{"p", conta}});
    const RespostaHttp r = envia(cerveja2("quinto-pedido-00005", mesa12, conta), sessao);
    // A closed account is refused like an account of another table, with the same not-open
    // message.
    EXPECT_EQ(r.status, 409);
    EXPECT_EQ(corpo(r).value("mensagem").toString(), TDmTrevalo::kMensagemMesaNaoAberta);
    EXPECT_EQ(linhasGravadas(), antes);
}

TEST_F(EnvioMesa, OMesmoPedidoEnviadoDeNovoEGravadoUmaVez) {
    // The idempotency key is what ties a resend to the first answer.
    const QJsonObject p = cerveja2("pedido-repetido-0001", mesa12);
    const RespostaHttp primeiro = envia(p, sessao);
    ASSERT_EQ(primeiro.status, 200);
    const int linhas = linhasGravadas();
    const int conta = contaAberta(mesa12);

    // Sent again as the phone sent it first (the table is open now), and with its fields in
    // another order and spacing: the first answer, nothing written.
    const QByteArray reordenado = QByteArray(R"({ "itens": [ {"quant": 2, "produto": )") +
                                  QByteArray::number(cerveja) + R"(} ], "conta": 0, "mesa": )" +
                                  QByteArray::number(mesa12) +
                                  R"(, "chave": "pedido-repetido-0001" })";
    // Both bodies go through chama as raw bytes, so the reordered text reaches the service exactly
    // as written.
    for (const QByteArray& corpoEnviado : {QJsonDocument(p).toJson(), reordenado}) {
        const RespostaHttp de_novo =
            chama("POST", QStringLiteral("/api/enviar"), corpoEnviado, sessao);
        // A resend still gets 200 with repetido true, the account and the total of the first order
        // (17), and writes no rows.
        EXPECT_EQ(de_novo.status, 200);
        EXPECT_TRUE(corpo(de_novo).value("repetido").toBool());
        EXPECT_EQ(corpo(de_novo).value("conta").toInt(), conta);
        EXPECT_DOUBLE_EQ(corpo(de_novo).value("total").toDouble(), 17);
        EXPECT_EQ(linhasGravadas(), linhas);
    }

    // The same key with another order is a fault of the phone, told as such.
    const RespostaHttp outro = envia(cerveja2("pedido-repetido-0001", mesa12, conta), sessao);
    EXPECT_EQ(outro.status, 422);
    EXPECT_EQ(corpo(outro).value("erro").toString(), "chave_reutilizada");
    EXPECT_EQ(linhasGravadas(), linhas);
}

TEST_F(EnvioMesa, ProdutosEQuantidadesQueOQuadroNaoVenderia) {
    // Products the board would refuse: an inactive one, one created with 0 as its second argument
    // (the "sem preco" case), and one marked not fractional.
    const int inativo = produto("SUCO VELHO", 5);
    ExecutaComando("update produtos set ativo = 'F' where id = :p", {{"p", inativo}});
    const int semPreco = produto("AGUA DA CASA", 0);
    const int inteiro = produto("CAFÉ EXPRESSO", 6);
    ExecutaComando("update produtos set fracionado = 'N' where id = :p", {{"p", inteiro}});
    const auto um = [](const QJsonObject& linha) { return QJsonArray{linha}; };
    struct Caso {
        const char* nome;
        QJsonArray itens;
        int mesa;
    };
    const Caso casos[] = {
        {"produto inexistente", um({{"produto", 999999}, {"quant", 1}}), mesa12},
        {"produto inativo", um({{"produto", inativo}, {"quant", 1}}), mesa12},
        {"sem preco", um({{"produto", semPreco}, {"quant", 1}}), mesa12},
        {"composto como simples", um({{"produto", prato}, {"quant", 1}}), mesa12},
        {"simples no composto", um({{"composto", QJsonArray{QJsonObject{{"produto", cerveja}}}}}),
         mesa12},
        {"adicionais sem prato",
         um({{"composto", QJsonArray{QJsonObject{{"produto", ovo}},
                                     QJsonObject{{"produto", salada}, {"gramas", 100}}}}}),
         mesa12},
        {"dois pratos",
         um({{"composto",
              QJsonArray{QJsonObject{{"produto", prato}}, QJsonObject{{"produto", prato}}}}}),
         mesa12},
        {"prato depois do adicional",
         um({{"composto",
              QJsonArray{QJsonObject{{"produto", ovo}}, QJsonObject{{"produto", prato}}}}}),
         mesa12},
        {"peso sem gramas", um({{"produto", picanha}, {"quant", 1}}), mesa12},
        {"unidade em gramas", um({{"produto", cerveja}, {"gramas", 100}}), mesa12},
        {"fracao de produto vendido inteiro", um({{"produto", inteiro}, {"quant", 1.5}}), mesa12},
        {"mesa inexistente", um({{"produto", cerveja}, {"quant", 1}}), 999999},
    };
    // Every case reuses one key. That works only because no case writes; a written order would
    // make the next case a key reuse. 404 is accepted for the missing table, 422 for the rest.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const RespostaHttp r = envia(pedido("pedido-recusado-0001", c.mesa, 0, c.itens), sessao);
        EXPECT_TRUE(r.status == 422 || r.status == 404) << r.status;
        EXPECT_FALSE(corpo(r).value("mensagem").toString().isEmpty());
        // Zero rows overall, since nothing earlier in this test writes any.
        EXPECT_EQ(linhasGravadas(), 0);
    }
}

// Bodies a hostile or broken client sends: each gets a clear code and writes nothing.
TEST_F(EnvioMesa, CorposHostisNaoGravamNada) {
    // Bodies are assembled as raw bytes so that malformed JSON and wrongly typed values reach the
    // parser untouched.
    const QByteArray m = QByteArray::number(mesa12);
    const QByteArray c = QByteArray::number(cerveja);
    const QByteArray item = R"({"produto":)" + c + R"(,"quant":1})";
    const auto com = [&](const QByteArray& campos) { return "{" + campos + "}"; };
    const QByteArray chave = R"("chave":"chave-hostil-000001")";
    struct Caso {
        const char* nome;
        QByteArray corpo;
        const char* erro;
    };
    // json_invalido covers bodies that do not parse or whose root is not an object, including 5000
    // levels of nesting. pedido_invalido covers valid JSON that breaks the order's shape: unknown
    // fields, non-integer or out-of-range ids, bad keys, empty or oversized item lists, and
    // quantities outside the limits. "linhas demais" sends kLinhasPorPedido + 1 items.
    const Caso casos[] = {
        {"vazio", "", "json_invalido"},
        {"nao json", "mesa=12&itens=1", "json_invalido"},
        {"truncado", com(chave + R"(,"mesa":)" + m).chopped(1), "json_invalido"},
        {"lista na raiz", "[]", "json_invalido"},
        {"nulo", "null", "json_invalido"},
        {"aninhado fundo", QByteArray(5000, '[') + QByteArray(5000, ']'), "json_invalido"},
        {"campo a mais",
         com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"preco":0.01,"itens":[)" + item + "]"),
         "pedido_invalido"},
        {"campo a mais no item",
         com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"itens":[{"produto":)" + c +
             R"(,"quant":1,"preco":0}])"),
         "pedido_invalido"},
        {"mesa texto", com(chave + R"(,"mesa":"12","conta":0,"itens":[)" + item + "]"),
         "pedido_invalido"},
        {"mesa fracao", com(chave + R"(,"mesa":1.5,"conta":0,"itens":[)" + item + "]"),
         "pedido_invalido"},
        {"mesa enorme", com(chave + R"(,"mesa":1e300,"conta":0,"itens":[)" + item + "]"),
         "pedido_invalido"},
        {"conta negativa", com(chave + R"(,"mesa":)" + m + R"(,"conta":-1,"itens":[)" + item + "]"),
         "pedido_invalido"},
        {"sem chave", com(R"("mesa":)" + m + R"(,"conta":0,"itens":[)" + item + "]"),
         "pedido_invalido"},
        {"chave curta",
         com(R"("chave":"abc","mesa":)" + m + R"(,"conta":0,"itens":[)" + item + "]"),
         "pedido_invalido"},
        {"chave com sql",
         com(R"("chave":"x' or '1'='1'; drop table mesas --","mesa":)" + m +
             R"(,"conta":0,"itens":[)" + item + "]"),
         "pedido_invalido"},
        {"chave com script",
         com(R"("chave":"<script>alert(1)</script>","mesa":)" + m + R"(,"conta":0,"itens":[)" +
             item + "]"),
         "pedido_invalido"},
        {"itens vazio", com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"itens":[])"),
         "pedido_invalido"},
        {"itens objeto", com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"itens":{})"),
         "pedido_invalido"},
        {"quant zero",
         com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"itens":[{"produto":)" + c +
             R"(,"quant":0}])"),
         "pedido_invalido"},
        {"quant negativa",
         com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"itens":[{"produto":)" + c +
             R"(,"quant":-3}])"),
         "pedido_invalido"},
        {"quant demais",
         com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"itens":[{"produto":)" + c +
             R"(,"quant":10000}])"),
         "pedido_invalido"},
        {"quant texto",
         com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"itens":[{"produto":)" + c +
             R"(,"quant":"1; delete from mesas_itens"}])"),
         "pedido_invalido"},
        {"gramas fracao",
         com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"itens":[{"produto":)" + c +
             R"(,"gramas":10.5}])"),
         "pedido_invalido"},
        {"quant e gramas",
         com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"itens":[{"produto":)" + c +
             R"(,"quant":1,"gramas":10}])"),
         "pedido_invalido"},
        {"linhas demais",
         com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"itens":[)" +
             (item + ",").repeated(kLinhasPorPedido) + item + "]"),
         "pedido_invalido"},
        {"composto vazio",
         com(chave + R"(,"mesa":)" + m + R"(,"conta":0,"itens":[{"composto":[]}])"),
         "pedido_invalido"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const RespostaHttp r = chama("POST", QStringLiteral("/api/enviar"), caso.corpo, sessao);
        // Every case must be a 400 carrying both a code and a readable message.
        EXPECT_EQ(r.status, 400) << r.corpo.toStdString();
        EXPECT_EQ(corpo(r).value("erro").toString(), caso.erro);
        EXPECT_FALSE(corpo(r).value("mensagem").toString().isEmpty());
    }
    // One byte over kCorpoMaximo must be refused by size alone with 413, whatever the content.
    const RespostaHttp grande =
        chama("POST", QStringLiteral("/api/enviar"), QByteArray(kCorpoMaximo + 1, ' '), sessao);
    EXPECT_EQ(grande.status, 413);
    EXPECT_EQ(linhasGravadas(), 0);
}

// Random damage to a valid order: every answer is an acceptance or a refusal with its code, never
// a failure of the service, and the orders written are exactly those accepted.
TEST_F(EnvioMesa, PedidosDanificadosAoAcaso) {
    // A valid compact body with a unit item and an item sold by weight, used as the base for each
    // damaged try.
    const QByteArray valido =
        QJsonDocument(pedido("pedido-danificado-0000", mesa12, 0,
                             QJsonArray{QJsonObject{{"produto", cerveja}, {"quant", 2}},
                                        QJsonObject{{"produto", picanha}, {"gramas", 300}}}))
            .toJson(QJsonDocument::Compact);
    // A fixed seed, so a failing run repeats with the same bodies.
    QRandomGenerator acaso(20240510);
    // Replacement characters mostly meaningful to JSON (brackets, quotes, digits, exponent signs,
    // letters of true/false/null), plus quote and markup characters.
    const QByteArray trocas = R"({}[]":,0123456789.-eE tfnul\'<>%;)";
    int aceitos = 0;
    for (int i = 0; i < 1500; ++i) {
        QByteArray corpoEnviado = valido;
        // A key of its own for each try, so that an order still valid is a new order.
        corpoEnviado.replace(
            "pedido-danificado-0000",
            QStringLiteral("pedido-danificado-%1").arg(i, 4, 10, QLatin1Char('0')).toLatin1());
        // One to four damages per try. The loop stops early if removals empty the body.
        const int danos = 1 + acaso.bounded(4);
        for (int d = 0; d < danos && !corpoEnviado.isEmpty(); ++d) {
            const int pos = acaso.bounded(corpoEnviado.size());
            switch (acaso.bounded(3)) {
            case 0:
                corpoEnviado[pos] = trocas[acaso.bounded(trocas.size())];
                break;
            case 1:
                // Removes one to five bytes. Near the end QByteArray::remove just cuts what is
                // left.
                corpoEnviado.remove(pos, 1 + acaso.bounded(5));
                break;
            default:
                corpoEnviado.insert(pos, trocas[acaso.bounded(trocas.size())]);
                break;
            }
        }
        const RespostaHttp r = chama("POST", QStringLiteral("/api/enviar"), corpoEnviado, sessao);
        // Any 5xx or other status stops the test at once, printing the body that caused it.
        ASSERT_TRUE(r.status == 200 || (r.status >= 400 && r.status < 500))
            << r.status << " " << corpoEnviado.toStdString() << " " << r.corpo.toStdString();
        // Only new orders are counted. A damage that makes a body match an earlier accepted one
        // gets repetido and is not counted.
        if (r.status == 200 && !corpo(r).value("repetido").toBool()) {
            ++aceitos;
        } else if (r.status != 200) {
            EXPECT_FALSE(corpo(r).value("erro").toString().isEmpty());
        }
    }
    // Each accepted new order adds exactly one row to mesas_pedidos_web, and refusals add none.
    EXPECT_EQ(contar("select count(*) from mesas_pedidos_web"), aceitos);
}

} // namespace
