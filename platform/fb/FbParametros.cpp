/*
 * Scans the statement one character at a time. Quoted runs and comments are copied whole, and each
 * ":name" becomes "?" while its name is recorded in order. Inside an executable block, translation
 * stops at the first top-level "as". NomesParametros reuses that scan and drops the repeated
 * names.
 */
#include "platform/fb/FbParametros.h"

namespace fb {

namespace {

// Letters, digits, "_" and "$" make up a name; the first character after ":" must still be a
// letter.
bool ehLetraNome(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Index just past the quoted text or comment starting at i, or i when none starts there.
qsizetype pulaTrecho(const QString& s, qsizetype i) {
    // A doubled quote inside the run is part of it: in 'it''s' the scan steps over "''" and ends
    // after the final quote. An unclosed quote runs to the end of the text.
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < s.size()) {
            if (s[j] == c) {
                if (j + 1 < s.size() && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return s.size();
    }
    // The newline itself is not part of the comment; the main loop copies it.
    if (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1] == QLatin1Char('-')) {
        const qsizetype fim = s.indexOf(QLatin1Char('\n'), i);
        return fim < 0 ? s.size() : fim;
    }
    if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
        const qsizetype fim = s.indexOf(QLatin1String("*/"), i + 2);
        return fim < 0 ? s.size() : fim + 2;
    }
    return i;
}

// Whether the word starts at i, standing alone.
bool comecaPalavra(const QString& s, qsizetype i, QLatin1StringView palavra) {
    // Both neighbours must be non-name characters: in "cast" the "as" is preceded by a letter and
    // does not match.
    const qsizetype fim = i + palavra.size();
    return QStringView(s).mid(i, palavra.size()).compare(palavra, Qt::CaseInsensitive) == 0 &&
           (i == 0 || !ehLetraNome(s[i - 1])) && (fim >= s.size() || !ehLetraNome(s[fim]));
}

// Whitespace is skipped before each word, so "  EXECUTE   BLOCK (" is a block; anything else
// first, a comment included, makes it not one.
bool ehBloco(const QString& s) {
    qsizetype i = 0;
    for (const QLatin1StringView palavra :
         {QLatin1StringView("execute"), QLatin1StringView("block")}) {
        while (i < s.size() && s[i].isSpace()) {
            ++i;
        }
        if (!comecaPalavra(s, i, palavra)) {
            return false;
        }
        i += palavra.size();
    }
    return true;
}

} // namespace

SqlPosicional TraduzParametros(const QString& sql) {
    SqlPosicional r;
    r.sql.reserve(sql.size());
    // An executable block takes its parameters in its heading; after its "as" every ":name" is
    // one of the block's own variables.
    const bool bloco = ehBloco(sql);
    // Parentheses inside quoted runs and comments are never counted, since those runs are skipped
    // before this point.
    int parenteses = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype fimTrecho = pulaTrecho(sql, i);
        if (fimTrecho != i) {
            r.sql += QStringView(sql).mid(i, fimTrecho - i);
            i = fimTrecho;
            continue;
        }
        if (bloco) {
            // In "execute block (v int = :pV) returns (r int) as declare x int; ..." the ":pV"
            // becomes "?", and the first "as" at depth 0 copies the rest as written.
            parenteses += sql[i] == QLatin1Char('(') ? 1 : sql[i] == QLatin1Char(')') ? -1 : 0;
            if (parenteses == 0 && comecaPalavra(sql, i, QLatin1StringView("as"))) {
                r.sql += QStringView(sql).mid(i);
                break;
            }
        }
        // A colon not followed by a letter, as in ":1", is copied as it stands. Example: "id =
        // :pID or pai = :pID" gives "id = ? or pai = ?" with names [pID, pID].
        if (sql[i] == QLatin1Char(':') && i + 1 < sql.size() && sql[i + 1].isLetter()) {
            qsizetype j = i + 1;
            while (j < sql.size() && ehLetraNome(sql[j])) {
                ++j;
            }
            r.nomes << sql.mid(i + 1, j - i - 1);
            r.sql += QLatin1Char('?');
            i = j;
            continue;
        }
        r.sql += sql[i];
        ++i;
    }
    return r;
}

// removeDuplicates compares with case, so ":pA" and ":PA" both stay.
QStringList NomesParametros(const QString& sql) {
    QStringList nomes = TraduzParametros(sql).nomes;
    nomes.removeDuplicates();
    return nomes;
}

} // namespace fb
