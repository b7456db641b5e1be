/*
 * Maps text to Windows-1252 bytes one UTF-16 unit at a time through byteDe. Code points below 0x80
 * and from 0xA0 to 0xFF keep their value as the byte, and 0x80–0x9F is found by searching
 * kFaixa80. ForaDeWindows1252 uses the same lookup to list what would turn into '?', and
 * RemoveAcentos folds accented letters through a fixed table.
 */
#include "platform/print/uWindows1252.h"

#include <QSet>
#include <array>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

// The characters of bytes 0x80 to 0x9F; 0 where the code page defines none.
constexpr std::array<char16_t, 32> kFaixa80{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of the character; none when the code page lacks it.
std::optional<char> byteDe(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return char(c);
    }
    for (std::size_t i = 0; i < kFaixa80.size(); ++i) {
        // Undefined slots hold 0 and are skipped.
        if (kFaixa80[i] != 0 && kFaixa80[i] == c) {
            // The slot index is the byte's offset from 0x80.
            return char(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace

QByteArray ParaWindows1252(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto) {
        // A character outside the BMP arrives as two surrogate units, neither of which is found,
        // so it yields two '?' bytes.
        bytes.append(byteDe(c.unicode()).value_or('?'));
    }
    return bytes;
}

QString ForaDeWindows1252(const QString& texto) {
    QString fora;
    QSet<char32_t> vistos;
    for (const char32_t c : texto.toUcs4()) {
        // Code points above 0xFFFF count as missing without a lookup, so the cast only ever sees
        // BMP values.
        if ((c > 0xFFFF || !byteDe(static_cast<char16_t>(c))) && !vistos.contains(c)) {
            vistos.insert(c);
            fora += QString::fromUcs4(&c, 1);
        }
    }
    return fora;
}

QString RemoveAcentos(QString texto) {
    static const std::initializer_list<std::pair<const char16_t*, char16_t>> tabela{
        {u"áàãâä", u'a'}, {u"ÁÀÃÂÄ", u'A'}, {u"éè", u'e'},    {u"ÉÈ", u'E'},  {u"íì", u'i'},
        {u"ÍÌ", u'I'},    {u"óòöõô", u'o'}, {u"ÓÒÖÕÔ", u'O'}, {u"úùü", u'u'}, {u"ÚÙÜ", u'u'},
        {u"ç", u'c'},     {u"Ç", u'C'},     {u"ñ", u'n'},     {u"Ñ", u'N'}};
    for (const auto& [de, para] : tabela) {
        for (const char16_t* c = de; *c != 0; ++c) {
            texto.replace(QChar(*c), QChar(para));
        }
    }
    return texto;
}
