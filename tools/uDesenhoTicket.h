#pragma once

// A picture of what a receipt printer makes of raw bytes: the text in a fixed-width font on a
// paper strip, bold and double size where the bytes turn them on, the cut as a dashed line.
#include <QByteArray>
#include <QImage>

QImage DesenhaTicket(const QByteArray& bytes, int colunas = 42);
