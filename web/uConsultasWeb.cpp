/*
 * Answers the phone's three read-only queries, each in its own read transaction on the given
 * connection, committed once every row has become JSON: the tables with their open accounts, one
 * table's items, and the product search. Each returns a RespostaApi with status 200 and a JSON
 * body, or an ErroApi answer for an unknown table or an invalid search. An open account is a
 * mesas_abertas row with status 0, so a table without one comes back with conta 0 and total 0.
 * Money totals go through ArredondaCasas with 2 places before they are sent.
 */
#include "web/uConsultasWeb.h"

#include "data/uPesquisaProdutos.h"
#include "lib/uFormatacao.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"

#include <QJsonArray>
#include <stdexcept>

// The left join returns every row of mesas, free or not, and column 3 (the open account's id) is
// null exactly for a free table. The grand total adds only open tables' values, each already
// passed through ArredondaCasas, and the sum goes through it once more, so adding, say, 10.10 and
// 20.20 sends 30.3 with no tail of binary digits.
RespostaApi ListaMesasWeb(fb::Conexao& conexao) {
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    // The live items' sum, as the board's refresh stores it: an account another program changed
    // since shows what it holds now.
    fb::Comando c(t, QStringLiteral("select m.id, m.numero_mesa, m.descricao, a.id, a.hora, "
                                    "(select coalesce(sum(i.preco_total), 0) from mesas_itens i "
                                    " where i.id_mesa = a.id and i.cancelado = 'N') "
                                    "from mesas m left join mesas_abertas a "
                                    "on a.id_mesa = m.id and a.status = 0 order by m.id"));
    c.executa();
    QJsonArray mesas;
    double total = 0;
    while (c.proxima()) {
        // The coalesce makes the subquery 0 instead of null both for an account with no live items
        // and for a free table, whose null a.id matches no item.
        const double valor = ArredondaCasas(c.valor(5).toDouble(), 2);
        const bool aberta = !c.valor(3).isNull();
        total += aberta ? valor : 0;
        // Free tables keep the same fields as open ones, with conta 0, an empty hora and total 0,
        // so the phone reads one shape for every table.
        mesas.append(QJsonObject{
            {QStringLiteral("id"), c.valor(0).toInt()},
            {QStringLiteral("numero"), c.valor(1).toString()},
            {QStringLiteral("descricao"), c.valor(2).toString()},
            {QStringLiteral("conta"), aberta ? c.valor(3).toInt() : 0},
            {QStringLiteral("hora"),
             aberta ? c.valor(4).toDateTime().toString(QStringLiteral("hh:mm")) : QString()},
            {QStringLiteral("total"), aberta ? valor : 0.0}});
    }
    // Reached only after every row has been converted; an exception from the statement leaves this
    // line unreached.
    t.commit();
    return {200, QJsonObject{{QStringLiteral("mesas"), mesas},
                             {QStringLiteral("total"), ArredondaCasas(total, 2)}}};
}

// One row gives the table and its open account; an id missing from mesas answers 404. A free table
// answers conta 0, an empty item list and total 0, because the items query runs only for a nonzero
// account. Items come in id order, cancelled ones included but kept out of the total.
RespostaApi ItensMesaWeb(fb::Conexao& conexao, int idMesa) {
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    fb::Comando mesa(t, QStringLiteral("select m.numero_mesa, m.descricao, a.id from mesas m "
                                       "left join mesas_abertas a on a.id_mesa = m.id and "
                                       "a.status = 0 where m.id = :pMesa"));
    mesa.define(QStringLiteral("pMesa"), idMesa);
    mesa.executa();
    if (!mesa.proxima()) {
        return ErroApi(404, QStringLiteral("mesa_inexistente"),
                       QStringLiteral("A mesa %1 não está cadastrada.").arg(idMesa));
    }
    // A free table's null a.id converts to 0 here, the value both the check below and the phone
    // treat as free.
    const int idConta = mesa.valor(2).toInt();
    QJsonObject corpo{{QStringLiteral("id"), idMesa},
                      {QStringLiteral("numero"), mesa.valor(0).toString()},
                      {QStringLiteral("descricao"), mesa.valor(1).toString()},
                      {QStringLiteral("conta"), idConta}};
    QJsonArray itens;
    double total = 0;
    if (idConta != 0) {
        // An addition of a composite sale is known by its line on the kitchen's ticket, printed
        // under its plate.
        fb::Comando c(t, QStringLiteral("select i.id, i.id_produto, i.descricao, i.quant, "
                                        "i.preco_unit, i.preco_total, i.cancelado, p.a_granel, "
                                        "iif(exists(select 1 from producao_ticket_item l "
                                        "where l.id_item = i.id and l.adicional = 'S'), 1, 0) "
                                        "from mesas_itens i "
                                        "left join produtos p on p.id = i.id_produto "
                                        "where i.id_mesa = :pConta order by i.id"));
        c.define(QStringLiteral("pConta"), idConta);
        c.executa();
        while (c.proxima()) {
            // Only 'S' counts as cancelled; such a line stays in the list but adds nothing, so
            // lines of 12.50 and a cancelled 3.00 give total 12.50.
            const bool cancelado = c.valor(6).toString() == QLatin1String("S");
            const double linha = c.valor(5).toDouble();
            total += cancelado ? 0 : linha;
            itens.append(
                QJsonObject{{QStringLiteral("id"), c.valor(0).toInt()},
                            {QStringLiteral("produto"), c.valor(1).toInt()},
                            {QStringLiteral("descricao"), c.valor(2).toString()},
                            {QStringLiteral("quant"), c.valor(3).toDouble()},
                            {QStringLiteral("preco"), c.valor(4).toDouble()},
                            {QStringLiteral("total"), linha},
                            {QStringLiteral("cancelado"), cancelado},
                            {QStringLiteral("granel"), c.valor(7).toString() == QLatin1String("S")},
                            {QStringLiteral("adicional"), c.valor(8).toInt() == 1}});
        }
    }
    t.commit();
    corpo.insert(QStringLiteral("itens"), itens);
    // Lines are summed unrounded and only the final sum is rounded.
    corpo.insert(QStringLiteral("total"), ArredondaCasas(total, 2));
    return {200, corpo};
}

// The search is checked before any database work: text longer than kTamanhoBusca (60) characters,
// or a tipo other than "codigo" or "descricao", answers 400. The lookup's own statement becomes a
// subquery, so only its first kProdutosPorBusca (50) rows are sent, each joined to produtos for
// a_granel and tipoprod.
RespostaApi BuscaProdutosWeb(fb::Conexao& conexao, int idEmpresa, const QString& texto,
                             const QString& tipo, bool composto) {
    if (texto.size() > kTamanhoBusca) {
        return ErroApi(400, QStringLiteral("busca_invalida"),
                       QStringLiteral("Digite no máximo %1 letras.").arg(kTamanhoBusca));
    }
    int tipoPesq = PesqDescricao;
    if (tipo == QLatin1String("codigo")) {
        // For a code search the kind actually used comes from TipoPesquisaEfetivo, which is handed
        // the text as well.
        tipoPesq = TipoPesquisaEfetivo(PesqCodigo, texto);
    } else if (tipo != QLatin1String("descricao")) {
        return ErroApi(400, QStringLiteral("busca_invalida"),
                       QStringLiteral("Escolha a busca por descrição ou por código."));
    }
    dataset::Parametros parametros;
    try {
        // A std::runtime_error from building the parameters becomes a 400 answer carrying its
        // message instead of leaving the request.
        parametros = ParametrosConsultaProdutos(idEmpresa, tipoPesq, texto);
    } catch (const std::runtime_error& e) {
        return ErroApi(400, QStringLiteral("busca_invalida"), QString::fromUtf8(e.what()));
    }
    // The lookup's own statement, its rows joined to what the order needs of each product.
    const QStringList consulta =
        composto ? SqlConsultaProdutosMultiplos(true, tipoPesq) : SqlConsultaProdutos(1, tipoPesq);
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    // In composite mode higher tipoprod values sort first, putting the dishes before the
    // additions, each group by description.
    fb::Comando c(t, QStringLiteral("select first %1 q.id, q.descricao, q.preco_venda, q.unidade, "
                                    "p.a_granel, p.tipoprod from (")
                             .arg(kProdutosPorBusca) +
                         consulta.join(QLatin1Char('\n')) +
                         QStringLiteral(") q join produtos p on p.id = q.id order by %1")
                             .arg(composto ? QStringLiteral("p.tipoprod desc, q.descricao")
                                           : QStringLiteral("q.descricao")));
    for (const auto& [nome, valor] : parametros) {
        c.define(nome, valor);
    }
    c.executa();
    QJsonArray produtos;
    while (c.proxima()) {
        // principal is any nonzero tipoprod, the same test resolve in uPedidoMesa.cpp uses to
        // require the dish as a composite sale's first line.
        produtos.append(
            QJsonObject{{QStringLiteral("id"), c.valor(0).toInt()},
                        {QStringLiteral("descricao"), c.valor(1).toString()},
                        {QStringLiteral("preco"), c.valor(2).toDouble()},
                        {QStringLiteral("unidade"), c.valor(3).toString()},
                        {QStringLiteral("granel"), c.valor(4).toString() == QLatin1String("S")},
                        {QStringLiteral("principal"), c.valor(5).toInt() != 0}});
    }
    t.commit();
    return {200, QJsonObject{{QStringLiteral("produtos"), produtos}}};
}
