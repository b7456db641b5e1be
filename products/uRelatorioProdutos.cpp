#include "products/uRelatorioProdutos.h"

#include "platform/dataset/ClientDataSet.h"
#include "ui/dados/uTextoCampo.h"

#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// One column of the report: its title, field, left edge and width in millimetres, alignment.
struct Coluna {
    QString titulo;
    QString campo;
    double esquerda;
    double largura;
    Qt::Alignment alinhamento;
};

const QList<Coluna>& colunas() {
    static const QList<Coluna> c = {
        {QStringLiteral("Código"), QStringLiteral("ID"), 0, 16, Qt::AlignRight},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 19, 92, Qt::AlignLeft},
        {QStringLiteral("Und."), QStringLiteral("UNIDADE"), 112, 10, Qt::AlignLeft},
        {QStringLiteral("Estoque"), QStringLiteral("QUANTIDADE"), 122, 24, Qt::AlignRight},
        {QStringLiteral("CST"), QStringLiteral("CST_INTERNO"), 149, 9, Qt::AlignLeft},
        {QStringLiteral("ICMS"), QStringLiteral("ALIQUOTA_ICMS"), 158, 13, Qt::AlignRight},
        {QStringLiteral("Preço Venda"), QStringLiteral("PRECO_VENDA"), 172, 24, Qt::AlignRight},
    };
    return c;
}

// Draws on one device, in millimetres of its printable area.
class Pagina {
public:
    explicit Pagina(QPainter& pintor)
        : mPintor(pintor)
        , mPontosPorMm(pintor.device()->logicalDpiY() / 25.4)
        , mLargura(pintor.device()->width() / mPontosPorMm)
        , mAltura(pintor.device()->height() / mPontosPorMm) {}

    double largura() const { return mLargura; }
    double altura() const { return mAltura; }

    void fonte(double pontos, bool negrito) {
        QFont f = mPintor.font();
        f.setPointSizeF(pontos);
        f.setBold(negrito);
        mPintor.setFont(f);
    }
    void texto(double esquerda, double topo, double largura, double altura,
               Qt::Alignment alinhamento, const QString& t) {
        mPintor.drawText(QRectF(esquerda * mPontosPorMm, topo * mPontosPorMm,
                                largura * mPontosPorMm, altura * mPontosPorMm),
                         static_cast<int>(alinhamento | Qt::AlignVCenter), t);
    }
    void linha(double topo) {
        mPintor.drawLine(QPointF(0, topo * mPontosPorMm),
                         QPointF(mLargura * mPontosPorMm, topo * mPontosPorMm));
    }

private:
    QPainter& mPintor;
    double mPontosPorMm;
    double mLargura;
    double mAltura;
};

constexpr double kTitulo = 10; // the title's band, on the first page
constexpr double kLinha = 4.5; // the page header and each row
constexpr double kRodape = 6;  // the footer at the bottom of every page

double cabecalho(Pagina& p, double topo) {
    p.fonte(9, true);
    for (const Coluna& c : colunas()) {
        p.texto(c.esquerda, topo, c.largura, kLinha, c.alinhamento, c.titulo);
    }
    p.linha(topo + kLinha);
    p.fonte(9, false);
    return topo + kLinha + 1;
}

void rodape(Pagina& p, int numero) {
    p.fonte(9, false);
    p.linha(p.altura() - kRodape);
    p.texto(0, p.altura() - kRodape, p.largura(), kRodape, Qt::AlignRight,
            QStringLiteral("Página: %1").arg(numero));
}

} // namespace

void ConfiguraPaginaRelatorioProdutos(QPrinter& impressora) {
    impressora.setPageLayout(
        QPageLayout(QPageSize(QSizeF(216, 279), QPageSize::Millimeter, {}, QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

int DesenhaRelatorioProdutos(QPainter& pintor, dataset::ClientDataSet& lista,
                             const std::function<void()>& novaPagina) {
    while (lista.haMaisRegistros()) {
        lista.buscaMais();
    }
    Pagina p(pintor);
    p.fonte(14, true);
    p.texto(0, 0, p.largura(), kTitulo, Qt::AlignHCenter,
            QStringLiteral("Relatorio de Produtos e Estoque"));
    int paginas = 1;
    double topo = cabecalho(p, kTitulo);
    QList<qsizetype> indices;
    for (const Coluna& c : colunas()) {
        indices << lista.indiceCampo(c.campo);
    }
    for (qsizetype registro = 0; registro < lista.quantidade(); ++registro) {
        if (topo + kLinha > p.altura() - kRodape) {
            rodape(p, paginas);
            novaPagina();
            ++paginas;
            topo = cabecalho(p, 0);
        }
        for (qsizetype i = 0; i < colunas().size(); ++i) {
            const Coluna& c = colunas()[i];
            const QVariant valor = lista.valor(registro, indices[i]);
            p.texto(c.esquerda, topo, c.largura, kLinha, c.alinhamento,
                    TextoExibicao(lista.campos()[indices[i]], valor));
        }
        topo += kLinha;
    }
    rodape(p, paginas);
    return paginas;
}

void MostraRelatorioProdutos(dataset::ClientDataSet& lista, QWidget* parent) {
    QPrinter impressora(QPrinter::HighResolution);
    ConfiguraPaginaRelatorioProdutos(impressora);
    const auto imprime = [&lista](QPrinter* destino) {
        QPainter pintor(destino);
        DesenhaRelatorioProdutos(pintor, lista, [destino] { destino->newPage(); });
    };
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(QDir::temp().filePath(QStringLiteral("RelProdutos.pdf")));
        imprime(&impressora);
        return;
    }
    QPrintPreviewDialog previa(&impressora, parent);
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa, imprime);
    previa.exec();
}
