/*
 * Walks the script one character at a time, copying quoted texts whole and dropping comments. A
 * statement is cut wherever the current terminator appears. A SET TERM statement changes the
 * terminator instead of being returned.
 */
#include "lib/uScriptSql.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& setTerm() {
    // Matches a whole statement that is only SET TERM followed by one token.
    static const QRegularExpression r(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                      QRegularExpression::CaseInsensitiveOption);
    return r;
}

} // namespace

QStringList DivideScriptSql(const QString& script) {
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    QString atual;
    const auto fecha = [&](const QString& texto) {
        const QString c = texto.trimmed();
        if (c.isEmpty()) {
            return;
        }
        const QRegularExpressionMatch m = setTerm().match(c);
        if (m.hasMatch()) {
            // "SET TERM ^ ;" is cut at ';' into "SET TERM ^", so '^' takes over from the next
            // character.
            terminador = m.captured(1);
        } else {
            comandos << c;
        }
    };
    qsizetype i = 0;
    const qsizetype n = script.size();
    while (i < n) {
        const QChar ch = script[i];
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            qsizetype j = i + 1;
            // A doubled quote inside the text is an escaped quote and is stepped over as a pair;
            // an unclosed quote runs to the end of the script.
            while (j < n && !(script[j] == ch && (j + 1 >= n || script[j + 1] != ch))) {
                j += script[j] == ch ? 2 : 1;
            }
            // min keeps the slice inside the script when the closing quote is missing.
            atual += QStringView(script).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (script.mid(i, 2) == QLatin1String("--")) {
            const qsizetype fim = script.indexOf(QLatin1Char('\n'), i);
            // The line break itself is still copied, so the text on either side of the comment
            // stays apart.
            i = fim < 0 ? n : fim;
        } else if (script.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fim = script.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (script.mid(i, terminador.size()) == terminador) {
            fecha(atual);
            atual.clear();
            i += terminador.size();
        } else {
            atual += ch;
            ++i;
        }
    }
    // A last statement without a terminator is still kept.
    fecha(atual);
    return comandos;
}

bool EhComandoEstrutura(const QString& comando) {
    static const QRegularExpression ddl(
        QStringLiteral("^\\s*(CREATE|ALTER|DROP|RECREATE|DECLARE|GRANT|REVOKE|COMMENT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the statement's first word counts, and leading blanks are allowed.
    return ddl.match(comando).hasMatch();
}
