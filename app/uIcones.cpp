/*
 * Draws the tool bar icons in code: desenha gives each drawing a transparent, antialiased 48-pixel
 * pixmap and wraps it in a QIcon, and each public function supplies its shapes in that 48 by 48
 * space.
 */
#include "app/uIcones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Icones {

namespace {

constexpr int kLado = 48;

template <class Desenho> QIcon desenha(Desenho&& desenho) {
    QPixmap p(kLado, kLado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    desenho(g);
    return QIcon(p);
}

const QColor kMadeira(150, 92, 40);
const QColor kVerde(34, 139, 34);
const QColor kVermelho(190, 30, 30);

} // namespace

QIcon CadastroMesas() {
    return desenha([](QPainter& g) {
        g.setPen(Qt::NoPen);
        g.setBrush(kMadeira);
        g.drawRoundedRect(QRectF(4, 14, 40, 7), 2, 2); // top
        g.drawRect(QRectF(9, 21, 5, 22));              // legs
        g.drawRect(QRectF(34, 21, 5, 22));
        g.setBrush(kVerde);
        g.drawEllipse(QPointF(38, 9), 7, 7); // the "+" of a new table
        g.setPen(QPen(Qt::white, 2.5));
        g.drawLine(QPointF(38, 5), QPointF(38, 13));
        g.drawLine(QPointF(34, 9), QPointF(42, 9));
    });
}

QIcon MovimentoMesas() {
    return desenha([](QPainter& g) {
        g.setPen(QPen(Qt::black, 1));
        for (int linha = 0; linha < 3; ++linha) {
            for (int coluna = 0; coluna < 3; ++coluna) {
                // Diagonal alternation: the four corners and the centre are red, the other four
                // green.
                const bool aberta = (linha + coluna) % 2 == 0;
                g.setBrush(aberta ? kVermelho : kVerde);
                // Cells 12 pixels wide every 14 pixels, starting at 4, 18 and 32 and ending at 44,
                // with 2-pixel gaps.
                g.drawRoundedRect(QRectF(4 + coluna * 14, 4 + linha * 14, 12, 12), 2, 2);
            }
        }
    });
}

QIcon Sair() {
    return desenha([](QPainter& g) {
        g.setPen(QPen(kMadeira.darker(), 2));
        g.setBrush(kMadeira);
        g.drawRect(QRectF(6, 4, 22, 40)); // the door
        g.setBrush(Qt::yellow);
        g.drawEllipse(QPointF(23, 25), 2, 2);
        QPainterPath seta;
        // The shaft runs from x 30 to 38 between y 20 and 28, and the head points to x 46 at y 24.
        seta.moveTo(30, 20);
        seta.lineTo(38, 20);
        seta.lineTo(38, 14);
        seta.lineTo(46, 24);
        seta.lineTo(38, 34);
        seta.lineTo(38, 28);
        seta.lineTo(30, 28);
        seta.closeSubpath();
        // No outline on the arrow, unlike the door.
        g.setPen(Qt::NoPen);
        g.setBrush(kVermelho);
        g.drawPath(seta);
    });
}

} // namespace Icones
