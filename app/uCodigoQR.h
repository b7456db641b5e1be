#pragma once

// A QR code of a text, as the modules libqrencode computes and as a picture to show.
#include <QImage>
#include <QString>
#include <vector>

struct MatrizQR {
    int lado = 0;             // modules per side; 0 when the text could not be encoded
    std::vector<bool> escuro; // row by row
    bool modulo(int x, int y) const {
        return escuro[static_cast<size_t>(y) * static_cast<size_t>(lado) + static_cast<size_t>(x)];
    }
};

// Medium error correction, the text as 8-bit bytes (UTF-8).
MatrizQR CodificaQR(const QString& texto);
// Black modules on white with the standard four-module quiet zone, each module pontos pixels.
QImage ImagemQR(const MatrizQR& matriz, int pontos);
