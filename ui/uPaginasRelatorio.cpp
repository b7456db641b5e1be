#include "ui/uPaginasRelatorio.h"

#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <utility>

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
    mTopo = topo + kLinha + 1;
}

void PaginasRelatorio::linhaTabela(const QStringList& textos) {
    if (mTopo + kLinha > mAltura - kRodape) {
        viraPagina();
        cabecalho(0);
    }
    for (qsizetype i = 0; i < mColunas.size(); ++i) {
        const ColunaRelatorio& c = mColunas[i];
        texto(c.esquerda, mTopo, c.largura, kLinha, c.alinhamento, textos.value(i));
    }
    mTopo += kLinha;
}

double PaginasRelatorio::espaco(double altura) {
    if (mTopo + altura > mAltura - kRodape) {
        viraPagina();
        mTopo = 0;
    }
    return mTopo;
}

int PaginasRelatorio::termina() {
    rodape();
    return mPaginas;
}

void PaginasRelatorio::rodape() {
    fonte(mPontos, false);
    linha(mAltura - kRodape);
    texto(0, mAltura - kRodape, mLargura, kRodape, Qt::AlignRight,
          QStringLiteral("Página: %1").arg(mPaginas));
}

void PaginasRelatorio::viraPagina() {
    rodape();
    mNovaPagina();
    ++mPaginas;
}

void ConfiguraPaginaRelatorio(QPrinter& impressora) {
    impressora.setPageLayout(
        QPageLayout(QPageSize(QSizeF(216, 279), QPageSize::Millimeter, {}, QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

void MostraRelatorio(const QString& arquivoPdf,
                     const std::function<void(QPainter&, const std::function<void()>&)>& desenha,
                     QWidget* parent) {
    QPrinter impressora(QPrinter::HighResolution);
    ConfiguraPaginaRelatorio(impressora);
    const auto imprime = [&desenha](QPrinter* destino) {
        QPainter pintor(destino);
        desenha(pintor, [destino] { destino->newPage(); });
    };
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(QDir::temp().filePath(arquivoPdf));
        imprime(&impressora);
        return;
    }
    QPrintPreviewDialog previa(&impressora, parent);
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa, imprime);
    previa.exec();
}
