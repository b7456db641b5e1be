/*
 * Paints the login banner into a pixmap of the requested size. It draws a diagonal dark-red to
 * orange gradient, then a white plate with two vertical lines as cutlery at fixed x positions. A
 * bold title and a wrapped subtitle sit to their right, placed around the vertical middle.
 */
#include "session/uBannerLogin.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap BannerLogin(const QSize& tamanho) {
    // A QPixmap built from a size starts with undefined contents; the gradient fill over the whole
    // rectangle comes first so that every pixel gets painted.
    QPixmap p(tamanho);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, tamanho.width(), tamanho.height());
    fundo.setColorAt(0, QColor(120, 20, 20));
    fundo.setColorAt(1, QColor(200, 90, 30));
    g.fillRect(p.rect(), fundo);

    // A plate and cutlery on the left.
    const int centroY = tamanho.height() / 2;
    g.setPen(QPen(Qt::white, 4));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QPoint(80, centroY), 42, 42);
    g.drawEllipse(QPoint(80, centroY), 28, 28);
    g.drawLine(20, centroY - 40, 20, centroY + 45);
    g.drawLine(140, centroY - 40, 140, centroY + 45);

    g.setPen(Qt::white);
    QFont titulo(QStringLiteral("Arial"));
    titulo.setPixelSize(34);
    titulo.setBold(true);
    g.setFont(titulo);
    // The text column starts at x 170, past the right cutlery line at 140, and keeps a 10-pixel
    // right margin. For the 481-wide banner it is 301 pixels wide.
    const QRect texto(170, 0, tamanho.width() - 180, tamanho.height());
    g.drawText(QRect(texto.left(), centroY - 55, texto.width(), 50),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Controle de Mesas"));
    QFont sub(QStringLiteral("Arial"));
    sub.setPixelSize(15);
    g.setFont(sub);
    g.drawText(QRect(texto.left(), centroY + 5, texto.width(), 50),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Comanda eletrônica para bares e restaurantes"));
    return p;
}
