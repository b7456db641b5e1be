/*
 * Converts field values into the text shown or edited, and typed text back into values, choosing
 * by the field's type. TextoEdicao reuses TextoExibicao except for numbers, which lose their group
 * separators so that ValorDoTexto can read them back. ValorDoTexto trims the text, treats an
 * untouched input mask as null, parses it by type through the local readers, and throws fb::Erro
 * through invalido when parsing fails; text and memo fields end in ConfereTexto. MascaraEntrada
 * translates a non-numeric field's edit format into a Qt input mask.
 */
#include "ui/dados/uTextoCampo.h"

#include "lib/uFormatacao.h"
#include "platform/fb/FbErro.h"
#include "platform/print/uWindows1252.h"

#include <QDateTime>

using dataset::DefCampo;
using dataset::TipoCampo;

namespace {

// A number mask for editing: the same decimals, no thousands dots, so the text reads back.
QString semMilhares(QString mascara) {
    // Every comma goes, so "#,##0.00" becomes "###0.00".
    return mascara.remove(QLatin1Char(','));
}

// Time masks are written with "nn" or "mm" for the minutes.
QString mascaraHora(QString mascara) {
    // The replacement ignores case, so "hh:NN" also becomes "hh:mm", the minutes letters
    // QTime::toString understands.
    return mascara.replace(QLatin1String("nn"), QLatin1String("mm"), Qt::CaseInsensitive);
}

// Never returns: the pattern's %1 takes the text and the result is thrown as fb::Erro, so each
// reader below can end on a call to it without a return.
[[noreturn]] void invalido(const char* modelo, const QString& texto) {
    throw fb::Erro(QString::fromLatin1(modelo).arg(texto));
}

QDate leData(const QString& texto) {
    // Day and month take one or two digits and the year four, separated by slashes; any other
    // shape, or a day the month lacks, gives an invalid date.
    const QDate data = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
    if (!data.isValid()) {
        invalido("'%1' is not a valid date", texto);
    }
    return data;
}

QTime leHora(const QString& texto) {
    // Seconds are optional: "8:5" fails "h:m:s" and is then read by "h:m" as 08:05.
    for (const QString& formato : {QStringLiteral("h:m:s"), QStringLiteral("h:m")}) {
        const QTime hora = QTime::fromString(texto, formato);
        if (hora.isValid()) {
            return hora;
        }
    }
    invalido("'%1' is not a valid time", texto);
}

// A number as typed, or as the general format shows a very large or small one ("1E15").
double leReal(const QString& texto) {
    const std::optional<double> v = LeNumeroBR(texto, Expoente::Aceito);
    // An empty optional means the text is no number; the message quotes the already trimmed text.
    if (!v) {
        invalido("'%1' is not a valid floating point value", texto);
    }
    return *v;
}

QVariant leInteiro(const QString& texto, TipoCampo tipo) {
    bool ok = false;
    // Inteiro reads through toInt, so a value beyond 32 bits fails instead of wrapping, while
    // Inteiro64 takes the 64-bit range; neither accepts group separators, which TextoEdicao leaves
    // out.
    const QVariant v =
        tipo == TipoCampo::Inteiro ? QVariant(texto.toInt(&ok)) : QVariant(texto.toLongLong(&ok));
    if (!ok) {
        invalido("'%1' is not a valid integer value", texto);
    }
    return v;
}

QVariant leBooleano(const QString& texto) {
    // True is tried first; each name matches whole or by its first letter, ignoring case, so "t",
    // "TRUE", "f" and "False" are all read, including the words TextoExibicao writes.
    for (const bool b : {true, false}) {
        const QString nome = b ? QStringLiteral("True") : QStringLiteral("False");
        if (texto.compare(nome, Qt::CaseInsensitive) == 0 ||
            texto.compare(nome.left(1), Qt::CaseInsensitive) == 0) {
            return b;
        }
    }
    invalido("'%1' is not a valid boolean value", texto);
}

} // namespace

// Integer, 64-bit integer, real and BCD fields count as numeric; dates, times, booleans, texts and
// blobs do not.
bool CampoNumerico(const DefCampo& campo) {
    switch (campo.tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::Inteiro64:
    case TipoCampo::Real:
    case TipoCampo::BCD:
        return true;
    default:
        return false;
    }
}

QString TextoExibicao(const DefCampo& campo, const QVariant& valor) {
    // A null value shows as empty text for every type, before any format is looked at.
    if (valor.isNull()) {
        return {};
    }
    const QString& formato = campo.formatoExibicao;
    switch (campo.tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::Inteiro64:
        // With a display format an integer goes through the number formatter as a double; without
        // one it is written as plain digits.
        return formato.isEmpty() ? QString::number(valor.toLongLong())
                                 : FormatFloatBR(formato, valor.toDouble());
    case TipoCampo::Real:
    case TipoCampo::BCD:
        return formato.isEmpty() ? FloatToStrBR(valor.toDouble())
                                 : FormatFloatBR(formato, valor.toDouble());
    case TipoCampo::Data:
        // Dates and date-times ignore the field's display format and always use the program's
        // formatters.
        return FormataDataBR(valor.toDate());
    case TipoCampo::Hora:
        return formato.isEmpty() ? FormataHoraBR(valor.toTime())
                                 : valor.toTime().toString(mascaraHora(formato));
    case TipoCampo::DataHora:
        return FormataDataHoraBR(valor.toDateTime());
    case TipoCampo::Booleano:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TipoCampo::Blob:
        return QStringLiteral("(BLOB)");
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        break;
    }
    // Texts and memos show their value's string form.
    return valor.toString();
}

QString TextoEdicao(const DefCampo& campo, const QVariant& valor) {
    // Nulls and non-numeric fields edit in the same text they display.
    if (valor.isNull() || !CampoNumerico(campo)) {
        return TextoExibicao(campo, valor);
    }
    if (!campo.formatoEdicao.isEmpty()) {
        return FormatFloatBR(semMilhares(campo.formatoEdicao), valor.toDouble());
    }
    const bool inteiro = campo.tipo == TipoCampo::Inteiro || campo.tipo == TipoCampo::Inteiro64;
    // Without an edit format, integers are plain digits and reals use the general formatter, whose
    // exponent form leReal accepts back.
    return inteiro ? QString::number(valor.toLongLong()) : FloatToStrBR(valor.toDouble());
}

QVariant ValorDoTexto(const DefCampo& campo, const QString& texto) {
    // Only this trimmed copy decides blankness and feeds the typed readers; text fields are
    // checked and kept as passed, surrounding spaces included.
    QString t = texto.trimmed();
    // With an input mask an untouched edit still holds its separators: "  /  /    " loses its
    // spaces to "//", which has only slashes and colons and so counts as blank.
    if (!MascaraEntrada(campo).isEmpty()) {
        t.remove(QLatin1Char(' '));
        if (t.count(QLatin1Char('/')) + t.count(QLatin1Char(':')) == t.size()) {
            t.clear();
        }
    }
    // Blank text is null for every type, text fields included, so an emptied text field stores
    // null rather than an empty string.
    if (t.isEmpty()) {
        return {};
    }
    switch (campo.tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::Inteiro64:
        return leInteiro(t, campo.tipo);
    case TipoCampo::Real:
    case TipoCampo::BCD:
        return leReal(t);
    case TipoCampo::Data:
        return leData(t);
    case TipoCampo::Hora:
        return leHora(t);
    case TipoCampo::DataHora: {
        // A date with no space means midnight; otherwise the part after the first space is the
        // time, trimmed so that extra spaces are allowed.
        const qsizetype espaco = t.indexOf(QLatin1Char(' '));
        return espaco < 0 ? QDateTime(leData(t), QTime(0, 0))
                          : QDateTime(leData(t.left(espaco)), leHora(t.mid(espaco + 1).trimmed()));
    }
    case TipoCampo::Booleano:
        return leBooleano(t);
    case TipoCampo::Blob:
        // Blob fields cannot be typed into; the message names the field.
        throw fb::Erro(QStringLiteral("Campo '%1' não pode ser editado.").arg(campo.nome));
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        break;
    }
    // Only texts and memos reach here.
    ConfereTexto(campo, texto);
    return texto;
}

void ConfereTexto(const DefCampo& campo, const QString& texto) {
    // The characters the code page lacks come back as a string, listed in the message so the user
    // can find and delete them.
    if (const QString fora = ForaDeWindows1252(texto); !fora.isEmpty()) {
        throw fb::Erro(QStringLiteral("O texto tem caracteres que não podem ser gravados: %1\n"
                                      "Apague-os (emojis, símbolos e letras de outros alfabetos) "
                                      "e tente novamente.")
                           .arg(fora));
    }
    // Only Texto fields with a positive size are limited, and memos or a size of 0 take any
    // length; for example, 12 characters typed into a size-10 field throw with 12 and 10.
    if (campo.tipo == TipoCampo::Texto && campo.tamanho > 0 && texto.size() > campo.tamanho) {
        throw fb::Erro(QStringLiteral("O texto tem %1 caracteres; o campo aceita até %2.")
                           .arg(texto.size())
                           .arg(campo.tamanho));
    }
}

QString MascaraEntrada(const DefCampo& campo) {
    // A numeric field's edit format is a number mask used by TextoEdicao, not an input mask, so it
    // gives no mask.
    if (CampoNumerico(campo) || campo.formatoEdicao.isEmpty()) {
        return {};
    }
    // Sections are split on ';': the mask, then a flag, then the blank character; the flag is not
    // read here.
    const QStringList secoes = campo.formatoEdicao.split(QLatin1Char(';'));
    // The same meaning in Qt's letters: required and optional digits swap, letters and
    // alphanumerics take Qt's names; Qt's own mask letters used as literals are escaped.
    const QString letras = QStringLiteral("09LlAaCc#<>");
    const QString letrasQt = QStringLiteral("90AaNnXx#<>");
    const QString especiaisQt = QStringLiteral("AaNnXx90Dd#HhBb><!\\");
    QString mascara;
    // For "!99/99/0000;1; " this section gives "00/00/9999": the leading '!' is dropped, '9'
    // becomes '0', '0' becomes '9', and '/' is neither a mapped letter nor special to Qt, so it
    // stays as it is.
    const QString& origem = secoes.first();
    for (qsizetype i = 0; i < origem.size(); ++i) {
        const QChar c = origem[i];
        // A '!' is dropped only at the start; anywhere else it is a literal and gets escaped,
        // since Qt treats it as special.
        if (c == QLatin1Char('!') && i == 0) {
            continue;
        }
        // A backslash and the character after it are copied as they stand; a trailing lone
        // backslash falls through and is escaped as a literal.
        if (c == QLatin1Char('\\') && i + 1 < origem.size()) {
            mascara += QLatin1Char('\\') + origem[++i];
        } else if (const qsizetype p = letras.indexOf(c); p >= 0) {
            mascara += letrasQt[p];
        } else {
            mascara += especiaisQt.contains(c) ? QLatin1Char('\\') + c : QString(c);
        }
    }
    // The blank is the first character of the third section, " " in the example, giving
    // "00/00/9999; "; with no third section, or an empty one, it is '_'.
    const QString branco =
        secoes.size() > 2 && !secoes[2].isEmpty() ? secoes[2].left(1) : QStringLiteral("_");
    return mascara + QLatin1Char(';') + branco;
}
