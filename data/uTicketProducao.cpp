/*
 * Builds the raw bytes of a kitchen production ticket. A Texto turns each piece of text into
 * Windows-1252 bytes, folding accents first when the sector's printer lacks that table.
 * BytesTicketProducao appends control sequences and text lines in one fixed order, starting with a
 * reset and ending with a paper feed and, if asked, the cut. QuantidadeTicket formats each line's
 * quantity.
 */
#include "data/uTicketProducao.h"

#include "lib/uFormatacao.h"
#include "platform/print/uWindows1252.h"

#include <cmath>

namespace {

constexpr char kEsc = 0x1B;
constexpr char kGs = 0x1D;
// Width of the dashed ruler printed above and below the item lines.
constexpr int kColunas = 42;

// The size is passed explicitly, so a zero byte, as in the cut and the switch-off commands, stays
// in the array instead of ending it.
QByteArray comando(std::initializer_list<char> bytes) {
    return {bytes.begin(), static_cast<qsizetype>(bytes.size())};
}

const QByteArray kInicia = comando({kEsc, '@'});
const QByteArray kTabelaWindows1252 = comando({kEsc, 't', 16});
const QByteArray kNegritoGrandeLiga = comando({kEsc, 'E', 1, kGs, '!', 0x11});
// Also closes the tall heading of a reprint, so one sequence ends both heading styles.
const QByteArray kNegritoGrandeDesliga = comando({kGs, '!', 0, kEsc, 'E', 0});
// Double height only: a heading too long for double width still takes one line.
const QByteArray kNegritoAltoLiga = comando({kEsc, 'E', 1, kGs, '!', 0x01});
const QByteArray kNegritoLiga = comando({kEsc, 'E', 1});
const QByteArray kNegritoDesliga = comando({kEsc, 'E', 0});
// Feeds the paper past the cutter and cuts it, leaving a point uncut.
const QByteArray kCorta = comando({kGs, 'V', 66, 0});

// The ticket's text in the bytes its sector's printer reads.
class Texto {
public:
    explicit Texto(bool semAcentos)
        : mSemAcentos(semAcentos) {}
    // With semAcentos the text is folded before it is encoded, so the printer never gets an
    // accented letter.
    QByteArray operator()(const QString& texto) const {
        return ParaWindows1252(mSemAcentos ? RemoveAcentos(texto) : texto);
    }
    QByteArray linha(const QString& texto) const { return (*this)(texto) + '\n'; }
    // The style is switched off before the newline, so the next line starts in normal type.
    QByteArray destaque(const QString& texto) const {
        return kNegritoGrandeLiga + (*this)(texto) + kNegritoGrandeDesliga + '\n';
    }

private:
    bool mSemAcentos;
};

} // namespace

// Only an exact whole number loses its decimals: 2.0 gives "2". A value that is merely close, such
// as 1.0000001, takes the three-place branch instead.
QString QuantidadeTicket(double pQuant) {
    if (pQuant == std::trunc(pQuant)) {
        return QString::number(static_cast<qlonglong>(pQuant));
    }
    return FormatFloatBR(QStringLiteral("0.000"), pQuant);
}

QByteArray BytesTicketProducao(const TicketProducao& pTicket) {
    const Texto texto(pTicket.semAcentos);
    const QString regua(kColunas, QLatin1Char('-'));
    // The reset comes first, so a style left on by an earlier job does not reach this ticket.
    QByteArray b = kInicia;
    // The table is selected only when accents are kept. Folded text needs no table.
    if (!pTicket.semAcentos) {
        b += kTabelaWindows1252;
    }
    if (pTicket.reimpressao) {
        // Maybe the first copy to reach the kitchen (the one before stopped halfway, or never
        // came out): the cook checks rather than throws it away as a repeat.
        b += kNegritoAltoLiga + texto(QStringLiteral("REIMPRESSÃO - CONFIRA SE JÁ FOI FEITO")) +
             kNegritoGrandeDesliga + '\n';
    }
    // Only the sector name is bold; the ticket number follows on the same line in normal type.
    b += kNegritoLiga + texto(pTicket.setor) + kNegritoDesliga +
         texto.linha(QStringLiteral("  PEDIDO %1").arg(pTicket.id));
    b += texto.destaque(QStringLiteral("MESA ") + pTicket.numeroMesa);
    // Only 'C' adds a heading. Sales and transfers print none.
    if (pTicket.tipo == QLatin1Char('C')) {
        b += texto.destaque(QStringLiteral("CANCELADO"));
    }
    if (!pTicket.garcom.isEmpty()) {
        b += texto.linha(QStringLiteral("GARÇOM: ") + pTicket.garcom);
    }
    b += texto.linha(FormataDataBR(pTicket.criadoEm.date()) + QLatin1Char(' ') +
                     FormataHoraBR(pTicket.criadoEm.time()));
    if (!pTicket.nota.isEmpty()) {
        // Here the bold-off comes after the newline, unlike destaque.
        b += kNegritoLiga + texto.linha(pTicket.nota) + kNegritoDesliga;
    }
    b += texto.linha(regua);
    for (const TicketProducao::Linha& l : pTicket.linhas) {
        const QString quant = QuantidadeTicket(l.quant);
        const QString cancelado = l.cancelado ? QStringLiteral(" (CANCELADO)") : QString();
        // An addition omits its quantity when it formats as "1": quantity 1 gives "    + Bacon",
        // quantity 2 gives "    + 2 Bacon". Products always show their quantity and print in bold.
        if (l.adicional) {
            b += texto.linha(QStringLiteral("    + ") +
                             (quant == QLatin1String("1") ? QString() : quant + QLatin1Char(' ')) +
                             l.descricao + cancelado);
        } else {
            b += kNegritoLiga + texto.linha(quant + QLatin1Char(' ') + l.descricao + cancelado) +
                 kNegritoDesliga;
        }
    }
    // Three empty lines follow the closing ruler, before any cut.
    b += texto.linha(regua) + QByteArray("\n\n\n");
    if (pTicket.cortaPapel) {
        b += kCorta;
    }
    return b;
}
