/*
 * Draws the product report from a lookup's list. It first reads any rows still pending, writes a
 * centred title on the first page, and then draws the column heading and one table line per row
 * through PaginasRelatorio, which calls novaPagina to start each further page.
 * MostraRelatorioProdutos hands this drawing to MostraRelatorio under the name "RelProdutos.pdf".
 */
#include "products/uRelatorioProdutos.h"

#include "platform/dataset/ClientDataSet.h"
#include "ui/dados/uTextoCampo.h"
#include "ui/uPaginasRelatorio.h"

namespace {

// The report's table: one column per field of the list, in millimetres.
const QList<ColunaRelatorio>& colunas() {
    // Each entry gives the heading, left edge, width and alignment. For example, Descrição starts
    // at 19 and is 92 wide, so it ends at 111, just before Und. at 112.
    static const QList<ColunaRelatorio> c = {
        {QStringLiteral("Código"), 0, 16, Qt::AlignRight},
        {QStringLiteral("Descrição"), 19, 92, Qt::AlignLeft},
        {QStringLiteral("Und."), 112, 10, Qt::AlignLeft},
        {QStringLiteral("Estoque"), 122, 24, Qt::AlignRight},
        {QStringLiteral("CST"), 149, 9, Qt::AlignLeft},
        {QStringLiteral("ICMS"), 158, 13, Qt::AlignRight},
        {QStringLiteral("Preço Venda"), 172, 24, Qt::AlignRight},
    };
    return c;
}
// The field each column shows.
const QStringList& campos() {
    // Listed in the same order as colunas(): the nth field fills the nth column.
    static const QStringList c = {
        QStringLiteral("ID"),          QStringLiteral("DESCRICAO"),
        QStringLiteral("UNIDADE"),     QStringLiteral("QUANTIDADE"),
        QStringLiteral("CST_INTERNO"), QStringLiteral("ALIQUOTA_ICMS"),
        QStringLiteral("PRECO_VENDA"),
    };
    return c;
}

constexpr double kTitulo = 10; // the title's band, on the first page

} // namespace

int DesenhaRelatorioProdutos(QPainter& pintor, dataset::ClientDataSet& lista,
                             const std::function<void()>& novaPagina) {
    // Reads the remaining packets so the report holds every row, not only those the grid has
    // loaded so far.
    while (lista.haMaisRegistros()) {
        lista.buscaMais();
    }
    PaginasRelatorio p(pintor, colunas(), 9, novaPagina);
    p.fonte(14, true);
    p.texto(0, 0, p.largura(), kTitulo, Qt::AlignHCenter,
            QStringLiteral("Relatorio de Produtos e Estoque"));
    p.cabecalho(kTitulo);
    QList<qsizetype> indices;
    for (const QString& campo : campos()) {
        // Field positions are resolved once, before the rows are drawn.
        indices << lista.indiceCampo(campo);
    }
    for (qsizetype registro = 0; registro < lista.quantidade(); ++registro) {
        QStringList textos;
        for (const qsizetype i : std::as_const(indices)) {
            // Each value goes through its field's display text, so the report shows values
            // formatted as the field defines.
            textos << TextoExibicao(lista.campos()[i], lista.valor(registro, i));
        }
        p.linhaTabela(textos);
    }
    return p.termina();
}

void MostraRelatorioProdutos(dataset::ClientDataSet& lista, QWidget* parent) {
    MostraRelatorio(
        QStringLiteral("RelProdutos.pdf"),
        [&lista](QPainter& pintor, const std::function<void()>& novaPagina) {
            DesenhaRelatorioProdutos(pintor, lista, novaPagina);
        },
        parent);
}
