/*
 * Lays out a report page by page in millimetres. PaginasRelatorio converts each position through
 * mPontosPorMm and keeps the next free top in mTopo. When a row or band won't fit above the
 * footer, it finishes the page with its footer and calls novaPagina. Callers use cabecalho,
 * linhaTabela and espaco, then call termina once. The free functions choose a printer or a PDF
 * file, set the page format, and send the drawing callback to a preview dialog or straight to a
 * PDF.
 */
#include "ui/uPaginasRelatorio.h"

#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <utility>

// mPontosPorMm is declared before mLargura and mAltura, so it is ready when they divide by it.
// Example: at 1200 dpi it is 1200 / 25.4 ≈ 47.24 device units per millimetre.
PaginasRelatorio::PaginasRelatorio(QPainter& pintor, QList<ColunaRelatorio> colunas, double pontos,
                                   std::function<void()> novaPagina)
    : mPintor(pintor)
    , mColunas(std::move(colunas))
    , mPontos(pontos)
    , mNovaPagina(std::move(novaPagina))
    , mPontosPorMm(pintor.device()->logicalDpiY() / 25.4)
    , mLargura(pintor.device()->width() / mPontosPorMm)
    , mAltura(pintor.device()->height() / mPontosPorMm) {}

void PaginasRelatorio::fonte(double pontos, bool negrito) {
    QFont f = mPintor.font();
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    mPintor.setFont(f);
}

void PaginasRelatorio::texto(double esquerda, double topo, double largura, double altura,
                             Qt::Alignment alinhamento, const QString& t) {
    // AlignVCenter is always added, so text sits vertically centred in its band.
    mPintor.drawText(QRectF(esquerda * mPontosPorMm, topo * mPontosPorMm, largura * mPontosPorMm,
                            altura * mPontosPorMm),
                     static_cast<int>(alinhamento | Qt::AlignVCenter), t);
}

void PaginasRelatorio::linha(double topo) {
    mPintor.drawLine(QPointF(0, topo * mPontosPorMm),
                     QPointF(mLargura * mPontosPorMm, topo * mPontosPorMm));
}

void PaginasRelatorio::cabecalho(double topo) {
    fonte(mPontos, true);
    for (const ColunaRelatorio& c : std::as_const(mColunas)) {
        texto(c.esquerda, topo, c.largura, kLinha, c.alinhamento, c.titulo);
    }
    linha(topo + kLinha);
    fonte(mPontos, false);
    // Example: titles at topo 0 leave the first row at 0 + 4.5 + 1 = 5.5 mm.
    mTopo = topo + kLinha + 1;
}

void PaginasRelatorio::linhaTabela(const QStringList& textos) {
    QList<QStringList> celulas;
    qsizetype linhas = 1;
    for (qsizetype i = 0; i < mColunas.size(); ++i) {
        // Every column is wrapped before anything is drawn, so the row's full height is known
        // first. For example, three lines give 13.5 mm.
        celulas << quebra(textos.value(i), mColunas[i].largura);
        linhas = std::max(linhas, celulas.constLast().size());
    }
    const double altura = static_cast<double>(linhas) * kLinha;
    // Example: on a 259 mm tall area, a row fits while its bottom is at 253 mm or less. Otherwise
    // it moves to a new page under repeated titles.
    if (mTopo + altura > mAltura - kRodape) {
        viraPagina();
        cabecalho(0);
    }
    for (qsizetype i = 0; i < mColunas.size(); ++i) {
        const ColunaRelatorio& c = mColunas[i];
        for (qsizetype l = 0; l < celulas[i].size(); ++l) {
            texto(c.esquerda, mTopo + static_cast<double>(l) * kLinha, c.largura, kLinha,
                  c.alinhamento, celulas[i][l]);
        }
    }
    mTopo += altura;
}

// Lines are cut from t at the positions the layout chose, with widths in device units.
QStringList PaginasRelatorio::quebra(const QString& t, double largura) const {
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout leiaute(t, mPintor.font(), mPintor.device());
    leiaute.setTextOption(opcao);
    QStringList linhas;
    leiaute.beginLayout();
    for (QTextLine l = leiaute.createLine(); l.isValid(); l = leiaute.createLine()) {
        l.setLineWidth(largura * mPontosPorMm);
        // Trimming drops the spaces left at the ends of wrapped lines.
        linhas << t.mid(l.textStart(), l.textLength()).trimmed();
    }
    leiaute.endLayout();
    // Empty text still yields one line, so the row keeps at least one line's height.
    if (linhas.isEmpty()) {
        linhas << QString();
    }
    return linhas;
}

// Unlike linhaTabela, a page break here restarts at 0 with no column titles.
double PaginasRelatorio::espaco(double altura) {
    if (mTopo + altura > mAltura - kRodape) {
        viraPagina();
        mTopo = 0;
    }
    return mTopo;
}

// No new page is started here. mPaginas starts at 1, so it equals the number of pages drawn.
int PaginasRelatorio::termina() {
    rodape();
    return mPaginas;
}

void PaginasRelatorio::rodape() {
    fonte(mPontos, false);
    // The rule and the right-aligned page number share the bottom 6 mm band.
    linha(mAltura - kRodape);
    texto(0, mAltura - kRodape, mLargura, kRodape, Qt::AlignRight,
          QStringLiteral("Página: %1").arg(mPaginas));
}

// The footer is drawn on the current page before novaPagina moves on, and the counter advances
// after.
void PaginasRelatorio::viraPagina() {
    rodape();
    mNovaPagina();
    ++mPaginas;
}

void ConfiguraPaginaRelatorio(QPrinter& impressora) {
    // ExactMatch stops the 216 × 279 mm size from being snapped to a nearby standard size.
    impressora.setPageLayout(
        QPageLayout(QPageSize(QSizeF(216, 279), QPageSize::Millimeter, {}, QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

void EscolheImpressoraRelatorio(QPrinter& impressora, const QString& arquivoPdf) {
    QPrinterInfo escolhida = QPrinterInfo::defaultPrinter();
    if (escolhida.isNull()) {
        const QList<QPrinterInfo> impressoras = QPrinterInfo::availablePrinters();
        const auto documentos =
            std::find_if(impressoras.cbegin(), impressoras.cend(), [](const QPrinterInfo& i) {
                // Skips queues whose make and model read "Local Raw Printer".
                return i.makeAndModel() != QLatin1String("Local Raw Printer");
            });
        if (documentos != impressoras.cend()) {
            escolhida = *documentos;
        }
    }
    if (escolhida.isNull()) {
        // With no usable printer, output goes to a PDF in the user's home folder.
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(QDir::home().filePath(arquivoPdf));
    } else {
        impressora.setPrinterName(escolhida.printerName());
    }
}

void MostraRelatorio(const QString& arquivoPdf,
                     const std::function<void(QPainter&, const std::function<void()>&)>& desenha,
                     QWidget* parent) {
    QPrinter impressora(QPrinter::HighResolution);
    // Under the offscreen platform, output always goes to a PDF in the temporary folder, with no
    // dialog.
    const bool invisivel = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (invisivel) {
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(QDir::temp().filePath(arquivoPdf));
    } else {
        EscolheImpressoraRelatorio(impressora, arquivoPdf);
    }
    // The report's page last, over the chosen printer's own.
    ConfiguraPaginaRelatorio(impressora);
    // Each call gets a fresh painter, which finishes the document when it goes out of scope. The
    // preview may call this again on every refresh, so desenha must redraw from the start each
    // time.
    const auto imprime = [&desenha](QPrinter* destino) {
        QPainter pintor(destino);
        desenha(pintor, [destino] { destino->newPage(); });
    };
    if (invisivel) {
        imprime(&impressora);
        return;
    }
    QPrintPreviewDialog previa(&impressora, parent);
    // The connection lives only as long as the dialog.
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa, imprime);
    previa.exec();
}
