/*
 * Character-by-character text checks with no locale: digit filtering, left zero padding, and a
 * hand-written parser that EhInteiro uses to check sign, base prefix and 32-bit range.
 */
#include "lib/uRotinas.h"

#include <cstdint>

namespace {

// The value of a decimal or hexadecimal digit; -1 for any other character.
int valorDigito(QChar c) {
    // Lowering first lets 'A' to 'F' count the same as 'a' to 'f'.
    const char16_t u = c.toLower().unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    return -1;
}

} // namespace

QString SomenteNumeros(const QString& texto) {
    QString digitos;
    for (const QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digitos.append(c);
        }
    }
    return digitos;
}

QString CompletaZerosEsquerda(const QString& texto, int tamanho) {
    const QString limpo = texto.trimmed();
    return limpo.size() >= tamanho ? limpo : limpo.rightJustified(tamanho, QLatin1Char('0'));
}

bool EhInteiro(const QString& texto) {
    qsizetype i = 0;
    // Only spaces are skipped, not tabs, and none are allowed after the digits.
    while (i < texto.size() && texto[i] == QLatin1Char(' ')) {
        ++i;
    }
    bool negativo = false;
    if (i < texto.size() && (texto[i] == QLatin1Char('+') || texto[i] == QLatin1Char('-'))) {
        negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (texto.mid(i, 1) == QLatin1String("$")) {
        base = 16;
        i += 1;
    } else if (texto.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    // An empty text, a lone sign or a bare "$" or "0x" has no digits and is refused.
    if (i == texto.size()) {
        return false;
    }
    // Hexadecimal may use all 32 bits; decimal stops at the signed range.
    const std::uint64_t limite = base == 16 ? 0xFFFFFFFFu : (negativo ? 2147483648u : 2147483647u);
    std::uint64_t valor = 0;
    for (; i < texto.size(); ++i) {
        const int digito = valorDigito(texto[i]);
        // A hex letter in a decimal number, such as "1A", fails here because digito ≥ base.
        if (digito < 0 || digito >= base) {
            return false;
        }
        // valor stays at most limite before each step, so valor × 16 + 15 always fits in 64 bits
        // ahead of the check.
        valor = valor * base + static_cast<std::uint64_t>(digito);
        if (valor > limite) {
            return false;
        }
    }
    return true;
}
