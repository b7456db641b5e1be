/*
 * Encodes a text into a QR module matrix with libqrencode and paints that matrix into a picture;
 * CodificaQR's result is what ImagemQR takes.
 */
#include "app/uCodigoQR.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace {

constexpr int kMargem = 4;

struct LiberaQR {
    void operator()(QRcode* c) const { QRcode_free(c); }
};

} // namespace

MatrizQR CodificaQR(const QString& texto) {
    const QByteArray bytes = texto.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the bytes; the deleter frees
    // the code on every return path.
    const std::unique_ptr<QRcode, LiberaQR> codigo(QRcode_encodeData(
        static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()),
        0, QR_ECLEVEL_M));
    MatrizQR m;
    // On a failed encoding the matrix keeps side 0, and ImagemQR then paints only the white
    // margin.
    if (!codigo) {
        return m;
    }
    m.lado = codigo->width;
    m.escuro.resize(static_cast<size_t>(m.lado) * static_cast<size_t>(m.lado));
    for (size_t i = 0; i < m.escuro.size(); ++i) {
        m.escuro[i] = (codigo->data[i] & 1) != 0; // the low bit: a dark module
    }
    return m;
}

QImage ImagemQR(const MatrizQR& matriz, int pontos) {
    // Side in pixels: for a 21-module code at 8 points, (21 + 2 * 4) * 8 = 232.
    const int lado = (matriz.lado + 2 * kMargem) * pontos;
    QImage imagem(lado, lado, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    for (int y = 0; y < matriz.lado; ++y) {
        for (int x = 0; x < matriz.lado; ++x) {
            if (matriz.modulo(x, y)) {
                p.fillRect((x + kMargem) * pontos, (y + kMargem) * pontos, pontos, pontos,
                           Qt::black);
            }
        }
    }
    return imagem;
}
