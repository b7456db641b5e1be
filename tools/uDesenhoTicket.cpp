/*
 * Draws raw printer bytes as an image of the printed strip. interpreta reads the bytes once,
 * tracking bold and the size multipliers, and splits them into lines of runs that share one type.
 * DesenhaTicket sizes the image from those lines, paints each run scaled by its multipliers and
 * draws a dashed line under each line that ends in a cut.
 */
#include "tools/uDesenhoTicket.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPainter>

namespace {

constexpr char kEsc = 0x1B;
constexpr char kGs = 0x1D;
constexpr int kMargem = 16;

// A run of characters printed with the same type.
struct Trecho {
    QString texto;
    bool negrito = false;
    int largura = 1; // character width and height multipliers
    int altura = 1;
};

struct Linha {
    QList<Trecho> trechos;
    bool corte = false;
};

QList<Linha> interpreta(const QByteArray& bytes) {
    // Starts with one empty line so the first character always has a line to go in; a trailing
    // newline leaves an empty last line that still takes one line of height.
    QList<Linha> linhas(1);
    bool negrito = false;
    int largura = 1;
    int altura = 1;
    // A new run opens only when the type changed since the line's last character, so plain "cd"
    // then bold "AB" gives two runs.
    const auto acrescenta = [&](QChar c) {
        QList<Trecho>& t = linhas.last().trechos;
        if (t.isEmpty() || t.last().negrito != negrito || t.last().largura != largura ||
            t.last().altura != altura) {
            t.append({{}, negrito, largura, altura});
        }
        t.last().texto += c;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b == kEsc && i + 1 < bytes.size()) {
            const char comando = bytes[++i];
            // ESC @ goes back to plain single size; ESC E turns bold on for any non-zero byte; ESC
            // t's argument byte is skipped; other ESC commands take no argument here.
            if (comando == '@') {
                negrito = false;
                largura = altura = 1;
            } else if (comando == 'E' && i + 1 < bytes.size()) {
                negrito = bytes[++i] != 0;
            } else if (comando == 't') {
                ++i;
            }
        } else if (b == kGs && i + 1 < bytes.size()) {
            const char comando = bytes[++i];
            if (comando == '!' && i + 1 < bytes.size()) {
                // High nibble is the width and low nibble the height, each plus one: 0x11 gives
                // double width and height, 0x10 double width only.
                const auto tamanho = static_cast<unsigned char>(bytes[++i]);
                largura = (tamanho >> 4) + 1;
                altura = (tamanho & 0x0F) + 1;
            } else if (comando == 'V') {
                // Skips the two bytes after V, then marks the current line as cut and opens a new
                // one.
                i += 2;
                linhas.last().corte = true;
                linhas.append(Linha{});
            }
        } else if (b == '\n') {
            linhas.append(Linha{});
        } else {
            // The tickets' letters lie where Windows-1252 and Latin-1 agree.
            acrescenta(QChar(static_cast<unsigned char>(b)));
        }
    }
    return linhas;
}

} // namespace

QImage DesenhaTicket(const QByteArray& bytes, int colunas) {
    QFont fonte(QStringLiteral("DejaVu Sans Mono"));
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPixelSize(16);
    const QFontMetrics medida(fonte);
    // With a fixed-width font one 'M' gives every character's advance.
    const int coluna = medida.horizontalAdvance(QLatin1Char('M'));
    const int linha = medida.height();
    const QList<Linha> linhas = interpreta(bytes);
    int alturaTotal = 2 * kMargem;
    for (const Linha& l : linhas) {
        // A line is as tall as its tallest run, and at least one text line.
        int maior = 1;
        for (const Trecho& t : l.trechos) {
            maior = std::max(maior, t.altura);
        }
        alturaTotal += maior * linha;
    }
    QImage imagem(colunas * coluna + 2 * kMargem, alturaTotal, QImage::Format_RGB32);
    imagem.fill(QColor(0xFB, 0xFA, 0xF5));
    QPainter p(&imagem);
    p.setPen(Qt::black);
    int y = kMargem;
    for (const Linha& l : linhas) {
        int maior = 1;
        for (const Trecho& t : l.trechos) {
            maior = std::max(maior, t.altura);
        }
        int x = kMargem;
        for (const Trecho& t : l.trechos) {
            QFont f = fonte;
            f.setBold(t.negrito);
            p.setFont(f);
            p.save();
            // The baseline sits at the bottom of the line's box, raised by the descent scaled to
            // this run's height.
            p.translate(x, y + maior * linha - medida.descent() * t.altura);
            p.scale(t.largura, t.altura);
            p.drawText(0, 0, t.texto);
            p.restore();
            x += static_cast<int>(t.texto.size()) * coluna * t.largura;
        }
        y += maior * linha;
        if (l.corte) {
            p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
            p.drawLine(0, y, imagem.width(), y);
            p.setPen(Qt::black);
        }
    }
    return imagem;
}
