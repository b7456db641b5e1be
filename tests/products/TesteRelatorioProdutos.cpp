// The product report: the pages drawn from the lookup's list, its page, and "Imprimir" writing it.
#include "products/uFrmProdutos.h"
#include "products/uRelatorioProdutos.h"
#include "tests/products/TesteConsultaAmbiente.h"
#include "ui/uPaginasRelatorio.h"

#include <QFile>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextItem>

namespace {

// A device of one printable area (196 × 259 mm at 300 dots an inch) that keeps every text drawn
// on it, page by page.
class Gravador : public QPaintDevice {
public:
    // One text run as the engine received it: its string, the point handed to drawTextItem and its
    // advance width, which together let the tests check centring and right alignment.
    struct Texto {
        QString texto;
        QPointF ponto;
        double largura;
    };
    static constexpr int kDpi = 300;
    // Millimetres to dots in integer arithmetic, 196 × 300 × 10 / 254 = 588000 / 254, truncated to
    // 2314; the height works the same way, 777000 / 254 giving 3059.
    static constexpr int kLargura = 196 * kDpi * 10 / 254;
    static constexpr int kAltura = 259 * kDpi * 10 / 254;

    // Starts with one empty page, so text drawn before any page break lands on page 1; each text
    // is appended to the last page, so novaPagina must be called at every break.
    QList<QList<Texto>> paginas{{}};

    void novaPagina() { paginas.emplaceBack(); }
    // The engine is mutable because this override is const; it keeps a reference back to this
    // recorder.
    QPaintEngine* paintEngine() const override { return &mMotor; }

protected:
    // Reporting both the dot size and the millimetre size gives a consistent 300 dpi, the
    // resolution QPainter uses to scale point-sized fonts on this device.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return kLargura;
        case PdmHeight:
            return kAltura;
        case PdmWidthMM:
            return 196;
        case PdmHeightMM:
            return 259;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kDpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    // Declares every feature, so QPainter passes its drawing straight to these overrides; only
    // text is recorded, and lines, paths, polygons and pixmaps are dropped.
    class Motor : public QPaintEngine {
    public:
        explicit Motor(Gravador& g)
            : QPaintEngine(AllFeatures)
            , mGravador(g) {}
        bool begin(QPaintDevice* /*device*/) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& /*estado*/) override {}
        void drawPixmap(const QRectF& /*r*/, const QPixmap& /*pm*/, const QRectF& /*sr*/) override {
        }
        void drawPath(const QPainterPath& /*caminho*/) override {}
        void drawLines(const QLineF* /*linhas*/, int /*n*/) override {}
        void drawPolygon(const QPointF* /*pontos*/, int /*n*/, PolygonDrawMode /*modo*/) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            mGravador.paginas.last().append({item.text(), p, item.width()});
        }
        Type type() const override { return User; }

    private:
        Gravador& mGravador;
    };
    mutable Motor mMotor{*this};
};

// Adds 60 products and fills price, ICMS rate, CST and stock on the first, so that row has every
// report column filled; it then opens the product window so its lookup list is loaded.
class RelatorioProdutos : public AmbienteConsulta {
protected:
    void SetUp() override {
        AmbienteConsulta::SetUp();
        // Zero-padded numbers keep text order equal to insertion order, e.g. i = 7 gives "PRODUTO
        // 007".
        for (int i = 1; i <= 60; ++i) {
            ids << grava({QStringLiteral("PRODUTO %1").arg(i, 3, 10, QLatin1Char('0'))});
        }
        ExecutaComando("update produtos set preco_venda = 1500.5, aliquota_icms = 18, "
                       "cst_interno = '060' where id = :p",
                       {{"p", ids.first()}});
        // A stock of 1234.5 for company 1, which the report prints with three decimals as
        // "1.234,500".
        ExecutaComando("insert into estoque (id, idempresa, idproduto, quantidade) values (1, 1, "
                       ":p, 1234.5)",
                       {{"p", ids.first()}});
        janela = std::make_unique<TFrmProdutos>();
        abre(*janela);
    }

    // Keeps only the strings of one page, in drawing order.
    static QStringList textos(const QList<Gravador::Texto>& pagina) {
        QStringList t;
        for (const Gravador::Texto& texto : pagina) {
            t << texto.texto;
        }
        return t;
    }

    QList<int> ids;
    std::unique_ptr<TFrmProdutos> janela;
};

// Column titles in order, expected after the title on page 1 and at the top of page 2.
const QStringList kCabecalho = {"Código", "Descrição", "Und.",       "Estoque",
                                "CST",    "ICMS",      "Preço Venda"};

TEST_F(RelatorioProdutos, PaginasComTituloCabecalhoLinhasERodape) {
    ASSERT_EQ(janela->CdsConsulta.quantidade(), 60);
    Gravador gravador;
    QPainter pintor(&gravador);
    // The callback runs at each page break and opens a new recorded page, so the count returned
    // must equal the recorded pages.
    const int paginas =
        DesenhaRelatorioProdutos(pintor, janela->CdsConsulta, [&] { gravador.novaPagina(); });
    pintor.end();
    ASSERT_EQ(paginas, 2);
    ASSERT_EQ(gravador.paginas.size(), 2);

    const QStringList primeira = textos(gravador.paginas[0]);
    // Title, 7 headers, the 7 fields of the first row and the footer make 16 texts, so more than
    // 16 means at least one further row.
    ASSERT_GT(primeira.size(), 16);
    EXPECT_EQ(primeira.first(), "Relatorio de Produtos e Estoque");
    EXPECT_EQ(primeira.mid(1, 7), kCabecalho);
    // Rates and prices take two decimals with Brazilian separators: 18 gives "18,00" and 1500.5
    // gives "1.500,50".
    EXPECT_EQ(primeira.mid(8, 7), QStringList({QString::number(ids.first()), "PRODUTO 001", "UN",
                                               "1.234,500", "060", "18,00", "1.500,50"}));
    EXPECT_EQ(primeira.last(), "Página: 1");
    const QStringList segunda = textos(gravador.paginas[1]);
    EXPECT_EQ(segunda.mid(0, 7), kCabecalho);
    EXPECT_EQ(segunda.last(), "Página: 2");

    // Every row once, in the list's order, across the two pages.
    const QStringList descricoes = (primeira + segunda).filter(QStringLiteral("PRODUTO "));
    ASSERT_EQ(descricoes.size(), 60);
    EXPECT_EQ(descricoes.last(), "PRODUTO 060");

    // The title centred, the page number against the right margin.
    const Gravador::Texto& titulo = gravador.paginas[0].first();
    // The title's midpoint must lie within 2 dots of half the width, 2314 / 2 = 1157.
    EXPECT_NEAR(titulo.ponto.x() + titulo.largura / 2, Gravador::kLargura / 2.0, 2);
    const Gravador::Texto& numero = gravador.paginas[1].last();
    // The right end of the page number must lie within 2 dots of the full width of 2314.
    EXPECT_NEAR(numero.ponto.x() + numero.largura, Gravador::kLargura, 2);
}

// The lookup reads a long result a screenful at a time; the report holds all of it.
TEST_F(RelatorioProdutos, ResultadoLongoSaiInteiroMesmoOQueAindaNaoFoiLido) {
    // 240 more products bring the total to 300.
    for (int i = 61; i <= 300; ++i) {
        grava({QStringLiteral("PRODUTO %1").arg(i, 3, 10, QLatin1Char('0'))});
    }
    // Searching again makes the lookup reread, holding only the part it has fetched so far.
    QTest::mouseClick(janela->SbLocalizar, Qt::LeftButton);
    ASSERT_LT(janela->CdsConsulta.quantidade(), 300) << "the list is no longer read on demand";
    Gravador gravador;
    QPainter pintor(&gravador);
    const int paginas =
        DesenhaRelatorioProdutos(pintor, janela->CdsConsulta, [&] { gravador.novaPagina(); });
    pintor.end();
    QStringList descricoes;
    for (const QList<Gravador::Texto>& pagina : std::as_const(gravador.paginas)) {
        descricoes << textos(pagina).filter(QStringLiteral("PRODUTO "));
    }
    ASSERT_EQ(descricoes.size(), 300);
    // Descriptions must come in insertion order, with none missing or repeated.
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(descricoes[i], QStringLiteral("PRODUTO %1").arg(i + 1, 3, 10, QLatin1Char('0')));
    }
    EXPECT_EQ(paginas, gravador.paginas.size());
    EXPECT_EQ(textos(gravador.paginas.last()).last(), QStringLiteral("Página: %1").arg(paginas));
    // Before drawing, the lookup held fewer than 300 rows; afterwards its grid shows all 300, so
    // drawing the report fetched the rest into the lookup itself.
    EXPECT_EQ(janela->GridDados->model()->rowCount(), 300);
}

TEST_F(RelatorioProdutos, PaginaDe216Por279ComMargensDe10) {
    QPrinter impressora;
    ConfiguraPaginaRelatorio(impressora);
    const QPageLayout pagina = impressora.pageLayout();
    EXPECT_EQ(pagina.orientation(), QPageLayout::Portrait);
    const QRectF inteira = pagina.fullRect(QPageLayout::Millimeter);
    EXPECT_NEAR(inteira.width(), 216, 0.01);
    EXPECT_NEAR(inteira.height(), 279, 0.01);
    const QMarginsF margens = pagina.margins(QPageLayout::Millimeter);
    // Each of the four margins must be within 0.1 mm of 10.
    for (double m : {margens.left(), margens.top(), margens.right(), margens.bottom()}) {
        EXPECT_NEAR(m, 10, 0.1);
    }
}

TEST_F(RelatorioProdutos, ImprimirGravaOPdfDoRelatorio) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // The button writes RelProdutos.pdf under the temporary path; pointing TMPDIR at the fresh
    // directory for the click alone puts the file where the test can find it.
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(pasta.path()));
    QTest::mouseClick(janela->BtnImprimir, Qt::LeftButton);
    qputenv("TMPDIR", antes);
    // No dialog may appear while printing.
    EXPECT_TRUE(roteiro.mostrados().isEmpty());

    QFile pdf(pasta.filePath(QStringLiteral("RelProdutos.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character, so binary PDF data can still be searched as text.
    const QString conteudo = QString::fromLatin1(pdf.readAll());
    EXPECT_TRUE(conteudo.startsWith(QLatin1String("%PDF")));
    // Two pages of 216 × 279 mm in whole points, not the nearby Letter size (612 × 792).
    const QRegularExpression pagina(QStringLiteral("/Type /Page\\b"));
    // The \b keeps "/Type /Pages" from counting as a page.
    EXPECT_EQ(conteudo.count(pagina), 2);
    const QRegularExpression caixa(QStringLiteral("/MediaBox \\[0 0 (\\S+) (\\S+)\\]"));
    const QRegularExpressionMatch medida = caixa.match(conteudo);
    ASSERT_TRUE(medida.hasMatch());
    // 216 / 25.4 × 72 ≈ 612.28 and 279 / 25.4 × 72 ≈ 790.87; a tolerance of 0.5 rejects Letter's
    // 792 height.
    EXPECT_NEAR(medida.captured(1).toDouble(), 216 / 25.4 * 72, 0.5);
    EXPECT_NEAR(medida.captured(2).toDouble(), 279 / 25.4 * 72, 0.5);
}

} // namespace
