#include "tables/uRelatorioCancelamentos.h"

#include "lib/uFormatacao.h"
#include "lib/uRelogio.h"
#include "products/uRelatorioProdutos.h"
#include "tables/uTextoHistorico.h"
#include "ui/uDialogos.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// One column: the index of its text in TextosHistorico, left edge and width in millimetres.
struct Coluna {
    int texto;
    double esquerda;
    double largura;
    Qt::Alignment alinhamento;
};

// Moment, table, description, quantity, amount, user, authorised by, workstation, reason.
const QList<Coluna> kColunas{
    {0, 0, 30, Qt::AlignLeft},   {-1, 31, 10, Qt::AlignRight}, {3, 43, 42, Qt::AlignLeft},
    {4, 86, 14, Qt::AlignRight}, {5, 101, 16, Qt::AlignRight}, {6, 119, 18, Qt::AlignLeft},
    {7, 138, 18, Qt::AlignLeft}, {8, 157, 16, Qt::AlignLeft},  {9, 174, 22, Qt::AlignLeft},
};
const QStringList kTitulos{
    QStringLiteral("Data/Hora"), QStringLiteral("Mesa"),    QStringLiteral("Descrição"),
    QStringLiteral("Quant."),    QStringLiteral("Valor"),   QStringLiteral("Usuário"),
    QStringLiteral("Autorizou"), QStringLiteral("Estação"), QStringLiteral("Motivo")};

constexpr double kTitulo = 16; // the title's band, on the first page
constexpr double kLinha = 4.5;
constexpr double kRodape = 6;

// Draws on the device in millimetres of its printable area.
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

double cabecalho(Pagina& p, double topo) {
    p.fonte(7, true);
    for (qsizetype i = 0; i < kColunas.size(); ++i) {
        const Coluna& c = kColunas[i];
        p.texto(c.esquerda, topo, c.largura, kLinha, c.alinhamento, kTitulos[i]);
    }
    p.linha(topo + kLinha);
    p.fonte(7, false);
    return topo + kLinha + 1;
}

void rodape(Pagina& p, int numero) {
    p.fonte(7, false);
    p.linha(p.altura() - kRodape);
    p.texto(0, p.altura() - kRodape, p.largura(), kRodape, Qt::AlignRight,
            QStringLiteral("Página: %1").arg(numero));
}

std::optional<QDate> leData(const QString& rotulo) {
    const std::optional<QString> texto = Dialogos::InputBox(
        QStringLiteral("Relatório de Cancelamentos"), rotulo, FormataDataBR(DataAtual()));
    if (!texto) {
        return std::nullopt;
    }
    const QDate data = QDate::fromString(texto->trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        Dialogos::MostraAviso(QStringLiteral("Data inválida: \"%1\". Informe a data como "
                                             "dd/mm/aaaa.")
                                  .arg(texto->trimmed()));
        return std::nullopt;
    }
    return data;
}

} // namespace

int DesenhaRelatorioCancelamentos(QPainter& pintor, const QList<EventoMesa>& cancelamentos,
                                  const QDate& de, const QDate& ate,
                                  const std::function<void()>& novaPagina) {
    Pagina p(pintor);
    p.fonte(14, true);
    p.texto(0, 0, p.largura(), 9, Qt::AlignHCenter, QStringLiteral("Relatório de Cancelamentos"));
    p.fonte(9, false);
    p.texto(0, 9, p.largura(), 6, Qt::AlignHCenter,
            QStringLiteral("Período: %1 a %2").arg(FormataDataBR(de), FormataDataBR(ate)));
    int paginas = 1;
    double topo = cabecalho(p, kTitulo);
    double total = 0;
    for (const EventoMesa& e : cancelamentos) {
        if (topo + kLinha > p.altura() - kRodape) {
            rodape(p, paginas);
            novaPagina();
            ++paginas;
            topo = cabecalho(p, 0);
        }
        const QStringList textos = TextosHistorico(e);
        for (const Coluna& c : kColunas) {
            p.texto(c.esquerda, topo, c.largura, kLinha, c.alinhamento,
                    c.texto < 0 ? e.numeroMesa : textos[c.texto]);
        }
        total += e.precoTotal;
        topo += kLinha;
    }
    if (topo + 2 * kLinha > p.altura() - kRodape) {
        rodape(p, paginas);
        novaPagina();
        ++paginas;
        topo = 0;
    }
    p.linha(topo + 1);
    p.fonte(8, true);
    p.texto(0, topo + 2, p.largura(), kLinha, Qt::AlignLeft,
            QStringLiteral("%1 itens cancelados, R$ %2")
                .arg(cancelamentos.size())
                .arg(FormatFloatBR(QStringLiteral("###,###,##0.00"), total)));
    rodape(p, paginas);
    return paginas;
}

void MostraRelatorioCancelamentos(const QDate& de, const QDate& ate, QWidget* parent) {
    const QList<EventoMesa> cancelamentos = CancelamentosPeriodo(de, ate);
    QPrinter impressora(QPrinter::HighResolution);
    ConfiguraPaginaRelatorioProdutos(impressora);
    const auto imprime = [&](QPrinter* destino) {
        QPainter pintor(destino);
        DesenhaRelatorioCancelamentos(pintor, cancelamentos, de, ate,
                                      [destino] { destino->newPage(); });
    };
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(QDir::temp().filePath(QStringLiteral("RelCancelamentos.pdf")));
        imprime(&impressora);
        return;
    }
    QPrintPreviewDialog previa(&impressora, parent);
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa, imprime);
    previa.exec();
}

void PerguntaRelatorioCancelamentos(QWidget* parent) {
    const std::optional<QDate> de = leData(QStringLiteral("Data inicial (dd/mm/aaaa):"));
    if (!de) {
        return;
    }
    const std::optional<QDate> ate = leData(QStringLiteral("Data final (dd/mm/aaaa):"));
    if (!ate) {
        return;
    }
    if (*ate < *de) {
        Dialogos::MostraAviso(QStringLiteral("A data final é anterior à data inicial."));
        return;
    }
    MostraRelatorioCancelamentos(*de, *ate, parent);
}
