/*
 * Builds the plain-text bill and ticket of the bill pane from the board's items in
 * DmTrevalo->CdsMesasItens and the products found through DmProdutos, and turns a composed text
 * into the bytes sent to the printer. The whole-table bill either runs a grouped query into
 * CdsMesasItensAgrupa or walks the items grid row by row. Each path sums the line totals in fixed
 * point with four decimal places, and that sum feeds the total line and the extras' lines. Every
 * line ends in CR LF, and the heading takes the table's name from gMesaSelecionada. Composing a
 * whole-table bill moves the current row of CdsMesasItens.
 */
#include "tables/uComposicaoConta.h"

#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "lib/uFormatacao.h"
#include "lib/uPontoFixo.h"
#include "lib/uRelogio.h"
#include "platform/print/uWindows1252.h"
#include "tables/uExtrasConta.h"
#include "tables/uQuadroMesas.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kRegraEstrelas = QStringLiteral("-*").repeated(38);
const QString kRegraEstrelasQuebrada =
    QStringLiteral("-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-**-*-**-*-*-*");
const QString kRegraTracos = QString(89, QLatin1Char('-'));
const QString kCabecalho = QStringLiteral("Produto(s)      |Qtd|     |Vl.unit|        |SubTotal|");
const QString kFaixaItem =
    QStringLiteral("-------------------------------ITEM INDIVIDUAL------------------------------");

// Two decimals in the Brazilian format, for example 3.5 gives "3,50".
QString numero(double valor) {
    return FormatFloatBR(QStringLiteral("0.00"), valor);
}

// The date and the time, the time shown even at midnight.
QString agora() {
    return FormataDataBR(DataAtual()) + QLatin1Char(' ') + FormataHoraBR(HoraAtual());
}

// The bill's heading: two empty lines, the table and the moment between rules, the columns.
QString cabecalhoConta(const QString& regraMeio, bool itemIndividual) {
    // The heading's middle rule is passed in, so the grouped and the item-by-item bills differ
    // only there.
    QString t = kCRLF + kCRLF + kRegraEstrelas + kCRLF + QLatin1Char(' ') + gMesaSelecionada +
                QStringLiteral(":   ") + agora() + kCRLF + regraMeio + kCRLF;
    if (itemIndividual) {
        t += kFaixaItem + kCRLF;
    }
    return t + kCabecalho + kCRLF + kRegraEstrelas;
}

// The quantity, unit price and line total as the ticked boxes ask, then the dash rule.
QString valoresItem(double quant, double precoUnit, double precoTotal, const OpcoesConta& opcoes) {
    // When the subtotal is left out, no CR LF is added, so the dash rule continues on the same
    // line as the last value shown.
    QString t = QStringLiteral("Quantidade: ") + numero(quant);
    if (opcoes.unitario) {
        t += QStringLiteral("  ") + QStringLiteral(" X  R$: ") + numero(precoUnit);
    }
    if (opcoes.subtotal) {
        t += QStringLiteral("  ") + QStringLiteral(" = R$ ") + numero(precoTotal) + kCRLF;
    }
    return t + kRegraTracos;
}

// The unit price is the one the item was sold at: a line total rounded or truncated to cents
// divided by a weight would not give it back.
QString blocoAgrupado(int idProduto, const QString& descricao, double quant, double precoUnit,
                      double precoTotal, const OpcoesConta& opcoes) {
    // The line reads the product id, " - ", the description, then the values on the lines below.
    return QString::number(idProduto) + QStringLiteral(" - ") + descricao + kCRLF +
           valoresItem(quant, precoUnit, precoTotal, opcoes);
}

// The current item of the board when its product is found (the product becomes current).
bool itemComProduto() {
    // Dados_Produto makes the product current in CdsProdutos, which ComposicaoTicketItem reads
    // next, so this check must come before any read of the product's DESCRICAO.
    dataset::ClientDataSet& itens = DmTrevalo->CdsMesasItens;
    return itens.ativo() && !itens.vazio() &&
           DmProdutos->Dados_Produto(itens.inteiro(QStringLiteral("ID_PRODUTO")));
}

// The bill's items total, empty when nothing was composed.
std::optional<qint64> compoeAgrupada(QString& texto, int idConta, const OpcoesConta& opcoes) {
    dataset::ClientDataSet& grupos = DmTrevalo->CdsMesasItensAgrupa;
    // One row per product and unit price of account idConta, leaving out rows whose CANCELADO is
    // "S", with quantity and line total summed and ordered by product id. A false answer leaves
    // texto as the caller passed it.
    const bool temGrupos = grupos.reescreve(
        {QStringLiteral("select mesas_itens.id_mesa, mesas_itens.id_produto, "
                        "mesas_itens.id_produto, produtos.descricao, "
                        "sum(mesas_itens.quant) as quant, "),
         QStringLiteral("mesas_itens.preco_unit, sum(mesas_itens.preco_total) as preco_total, "
                        "mesas_itens.cancelado "),
         QStringLiteral("From mesas_itens inner join produtos on "
                        "(mesas_itens.id_produto = produtos.id)"),
         QStringLiteral("where mesas_itens.id_mesa = :pID"),
         QStringLiteral("and mesas_itens.cancelado <> :pCancelado"),
         QStringLiteral("group by mesas_itens.id_produto,   produtos.descricao,"
                        "mesas_itens.id_mesa, mesas_itens.id_produto, mesas_itens.preco_unit, "
                        "mesas_itens.cancelado "),
         QStringLiteral("order by mesas_itens.id_produto")},
        {{QStringLiteral("pID"), idConta}, {QStringLiteral("pCancelado"), QStringLiteral("S")}});
    if (!temGrupos) {
        return std::nullopt;
    }
    DmTrevalo->CdsMesasItens.primeiro();
    // The heading replaces texto rather than appending to it, so the caller's text is dropped once
    // any group exists.
    texto = cabecalhoConta(kRegraEstrelas, false);
    qint64 total = 0;
    for (grupos.primeiro(); !grupos.eof(); grupos.proximo()) {
        const double precoTotal = grupos.real(QStringLiteral("PRECO_TOTAL"));
        texto +=
            kCRLF + blocoAgrupado(grupos.inteiro(QStringLiteral("ID_PRODUTO")),
                                  grupos.texto(QStringLiteral("DESCRICAO")),
                                  grupos.real(QStringLiteral("QUANT")),
                                  grupos.real(QStringLiteral("PRECO_UNIT")), precoTotal, opcoes);
        // Each line total is turned into ten-thousandths before the sum, so the total is exact.
        // For example, 12.50 and 7.25 give 125000 + 72500 = 197500, which is shown as 19,75.
        total = SomaQuatroCasas(total, QuatroCasas(precoTotal));
    }
    return total;
}

// Walks the items grid as it was last loaded, with no account filter, and answers empty when the
// grid has no rows.
std::optional<qint64> compoeItemAItem(QString& texto, const OpcoesConta& opcoes) {
    dataset::ClientDataSet& itens = DmTrevalo->CdsMesasItens;
    if (!itens.ativo() || itens.vazio()) {
        return std::nullopt;
    }
    texto = cabecalhoConta(kRegraEstrelasQuebrada, false);
    qint64 total = 0;
    for (itens.primeiro(); !itens.eof(); itens.proximo()) {
        // The CR LF comes before the cancel check, so every skipped row still leaves an empty line
        // in the bill.
        texto += kCRLF;
        // Only rows marked "N" are printed and added to the total; any other value is skipped.
        if (itens.texto(QStringLiteral("CANCELADO")) != QLatin1String("N")) {
            continue;
        }
        if (!DmProdutos->Dados_Produto(itens.inteiro(QStringLiteral("ID_PRODUTO")))) {
            // An item whose product is missing gets a line of its own and adds nothing to the
            // total.
            texto += QStringLiteral("Produto não encontrado ") + kCRLF;
            continue;
        }
        const double precoTotal = itens.real(QStringLiteral("PRECO_TOTAL"));
        texto += DmProdutos->CdsProdutos.texto(QStringLiteral("DESCRICAO")) + kCRLF +
                 valoresItem(itens.real(QStringLiteral("QUANT")),
                             itens.real(QStringLiteral("PRECO_UNIT")), precoTotal, opcoes);
        total = SomaQuatroCasas(total, QuatroCasas(precoTotal));
    }
    return total;
}

} // namespace

std::optional<QString> ComposicaoTicketItem(const OpcoesConta& opcoes) {
    if (!itemComProduto()) {
        return std::nullopt;
    }
    const dataset::ClientDataSet& item = DmTrevalo->CdsMesasItens;
    // The description comes from CdsProdutos, which itemComProduto has just made current.
    QString t = QStringLiteral(" MESA ") + gMesaSelecionada + QLatin1Char(':') + agora() + kCRLF +
                numero(item.real(QStringLiteral("QUANT"))) + QStringLiteral("  UN:") +
                DmProdutos->CdsProdutos.texto(QStringLiteral("DESCRICAO"));
    if (opcoes.unitario) {
        t += kCRLF + QStringLiteral("R$ UNIT: ") + numero(item.real(QStringLiteral("PRECO_UNIT")));
    }
    if (opcoes.subtotal) {
        t += kCRLF + QStringLiteral("R$ SUBT:               ") +
             numero(item.real(QStringLiteral("PRECO_TOTAL")));
    }
    return t + kCRLF + QStringLiteral("OBS.:  ");
}

std::optional<QString> ComposicaoContaItem(const OpcoesConta& opcoes) {
    if (!itemComProduto()) {
        return std::nullopt;
    }
    const dataset::ClientDataSet& item = DmTrevalo->CdsMesasItens;
    // Unlike the ticket, this reads DESCRICAO from the item row itself.
    return cabecalhoConta(kRegraEstrelas, true) + kCRLF +
           blocoAgrupado(
               item.inteiro(QStringLiteral("ID_PRODUTO")), item.texto(QStringLiteral("DESCRICAO")),
               item.real(QStringLiteral("QUANT")), item.real(QStringLiteral("PRECO_UNIT")),
               item.real(QStringLiteral("PRECO_TOTAL")), opcoes) +
           kCRLF + QStringLiteral("OBS.:  ");
}

QString ComposicaoContaMesa(const QString& textoAtual, int idConta, bool agrupa,
                            const OpcoesConta& opcoes, const ExtrasConta& extras) {
    QString texto = textoAtual;
    // The total is empty when nothing was composed. In that case the total line still shows 0,00
    // and the extras are left out.
    const std::optional<qint64> total =
        agrupa ? compoeAgrupada(texto, idConta, opcoes) : compoeItemAItem(texto, opcoes);
    if (opcoes.totalGeral) {
        texto += kCRLF + QStringLiteral("VALOR TOTAL DO PEDIDO  -> R$ ") +
                 numero(double(total.value_or(0)) / 10000);
        if (total) {
            texto += LinhasExtrasConta(*total, extras);
        }
    }
    return texto;
}

QByteArray DadosImpressaoConta(const QString& texto) {
    const QString esc(QChar(27));
    // Accents are removed before the conversion to Windows-1252, and the ESC sequences wrap the
    // whole text.
    return ParaWindows1252(esc + QLatin1Char('E') + RemoveAcentos(texto) + esc + QLatin1Char('F') +
                           esc + QLatin1Char('5') + kCRLF);
}
