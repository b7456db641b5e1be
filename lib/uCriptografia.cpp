/*
 * Scrambles a text character by character, each low byte XORed with the key.
 */
#include "lib/uCriptografia.h"

QString CriptografaTexto(const QString& texto, quint8 chave) {
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        resultado.append(QChar(static_cast<char16_t>((c.unicode() & 0xFF) ^ chave)));
    }
    return resultado;
}
