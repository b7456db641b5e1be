#pragma once

// The pages of a printed report: texts and rules placed in millimetres of the printable area, a
// table whose column titles head every page, the page number at the foot of each, and the page
// every report is printed on.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

// One column of a report's table: its title, left edge and width in millimetres, alignment.
struct ColunaRelatorio {
    QString titulo;
    double esquerda;
    double largura;
    Qt::Alignment alinhamento;
};

class PaginasRelatorio {
public:
    static constexpr double kLinha = 4.5; // the column titles and each row
    static constexpr double kRodape = 6;  // the footer at the bottom of every page

    // Draws with the painter, whose device's area is one page's printable area; novaPagina moves
    // the device to a fresh page. The table, its titles and the footers are in `pontos` points.
    PaginasRelatorio(QPainter& pintor, QList<ColunaRelatorio> colunas, double pontos,
                     std::function<void()> novaPagina);

    double largura() const { return mLargura; }
    double altura() const { return mAltura; }

    void fonte(double pontos, bool negrito);
    void texto(double esquerda, double topo, double largura, double altura,
               Qt::Alignment alinhamento, const QString& t);
    // A rule across the page.
    void linha(double topo);

    // The column titles at topo over a rule; the table's rows follow below them.
    void cabecalho(double topo);
    // One row of the table, a text per column, each wrapped to its column's width (at words, or
    // anywhere in a word wider than the column) so that no text is cut; the row is as tall as its
    // longest text. When the page has no room for it, on a fresh page under the column titles.
    void linhaTabela(const QStringList& textos);
    // The top of a band of that height below the table, on a fresh page without column titles
    // when this one has no room for it.
    double espaco(double altura);
    // The last page's footer; answers the number of pages drawn.
    int termina();

private:
    void rodape();
    void viraPagina();
    // The lines the text takes in a column of that width, in the painter's font.
    QStringList quebra(const QString& t, double largura) const;

    QPainter& mPintor;
    QList<ColunaRelatorio> mColunas;
    double mPontos;
    std::function<void()> mNovaPagina;
    double mPontosPorMm;
    double mLargura;
    double mAltura;
    double mTopo = 0;
    int mPaginas = 1;
};

// Sets the printer to a report's page: 216 × 279 mm with margins of 10 mm.
void ConfiguraPaginaRelatorio(QPrinter& impressora);

// Sets the printer a report is offered on: the system's default printer; without one, the first
// printer that prints documents (a raw queue, as a kitchen's or the bill's receipt printer is,
// would print the report's bytes as text); without any, the PDF file arquivoPdf in the user's home.
void EscolheImpressoraRelatorio(QPrinter& impressora, const QString& arquivoPdf);

// Shows the report desenha draws in a print preview, from which the user prints it or saves a
// PDF. Under the offscreen platform, where no window can be seen, writes arquivoPdf in the
// temporary folder instead.
void MostraRelatorio(const QString& arquivoPdf,
                     const std::function<void(QPainter&, const std::function<void()>&)>& desenha,
                     QWidget* parent);
