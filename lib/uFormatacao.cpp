/*
 * Converts doubles to Brazilian text, with a comma before the decimals and dots between thousands,
 * and reads such text back. decimal15 turns a finite double into a Decimal of at most 15
 * significant digits; FloatToStrBR writes it plain or in exponent form, and FormatFloatBR picks a
 * mask section, rounds to its places and has aplica walk the mask through percorre. StrToFloatBR
 * and LeNumeroBR build an ASCII number for from_chars.
 */
#include "lib/uFormatacao.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// A finite number in decimal: 0.digitos × 10^expoente.
struct Decimal {
    bool negativo = false;
    std::string digitos; // no leading or trailing zeros; empty for zero
    int expoente = 0;

    bool zero() const { return digitos.empty(); }

    // The digit at the given place, counting 0 for the first digit after the point.
    char digito(int casa) const {
        // With 1.25 held as digits 125 and exponent 1, place 0 is i = 1, '2', and place -1 is i =
        // 0, '1'; places outside the digits read as '0'.
        const int i = expoente + casa;
        return i >= 0 && i < static_cast<int>(digitos.size()) ? digitos[i] : '0';
    }
};

void tiraZerosFinais(Decimal& d) {
    while (!d.digitos.empty() && d.digitos.back() == '0') {
        d.digitos.pop_back();
    }
    if (d.digitos.empty()) {
        d.expoente = 0;
    }
}

// Keeps the first `manter` digits, rounding half away from zero.
void arredonda(Decimal& d, int manter) {
    if (manter < static_cast<int>(d.digitos.size())) {
        // A negative count keeps nothing and never rounds up: 0.006 (digits 6, exponent -2) to one
        // place keeps -1 digits and gives zero, while 0.06 keeps 0 digits, rounds up on the 6 and
        // becomes 0.1.
        const bool sobe = manter >= 0 && d.digitos[manter] >= '5';
        d.digitos.resize(std::max(manter, 0));
        if (sobe) {
            int i = manter - 1;
            while (i >= 0 && d.digitos[i] == '9') {
                d.digitos[i--] = '0';
            }
            if (i >= 0) {
                ++d.digitos[i];
            } else {
                // The carry ran past the first digit: 0.9996 kept to three digits becomes digits 1
                // with exponent 1.
                d.digitos.insert(0, 1, '1');
                ++d.expoente;
            }
        }
    }
    tiraZerosFinais(d);
}

Decimal decimal15(double valor) {
    char texto[32];
    // Seventeen digits after the point give 18 significant digits, e.g. 1.25000000000000000e+00;
    // the exponent plus one turns d.ddd form into 0.ddd form.
    const auto fim = std::to_chars(texto, texto + sizeof texto, std::fabs(valor),
                                   std::chars_format::scientific, 17)
                         .ptr;
    const std::string_view escrito(texto, fim - texto); // "d.ddddddddddddddddde+XX"
    const auto e = escrito.find('e');
    Decimal d;
    d.negativo = std::signbit(valor);
    d.digitos = std::string(1, escrito[0]) + std::string(escrito.substr(2, e - 2));
    d.expoente = std::stoi(std::string(escrito.substr(e + 1))) + 1;
    d.digitos.erase(0, d.digitos.find_first_not_of('0')); // only zero has a leading zero
    arredonda(d, 15);
    return d;
}

QString digitos(const Decimal& d, int de, int ate) {
    QString texto;
    for (int casa = de; casa < ate; ++casa) {
        texto.append(QLatin1Char(d.digito(casa)));
    }
    return texto;
}

QString especial(double valor) {
    if (std::isnan(valor)) {
        return QStringLiteral("NAN");
    }
    return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// How one section of a mask shows a number.
struct Secao {
    int casas = 0;         // digit places after the point
    int minimoCasas = 0;   // those up to the last '0', always shown
    int minimoInteiro = 0; // digit places from the first '0' before the point, always shown
    bool milhar = false;
};

// Calls literal(c) for each character copied as it stands, marca(c) for each of '0', '#', '.'
// and ',' outside quotes.
template <typename Literal, typename Marca>
void percorre(const QString& secao, Literal literal, Marca marca) {
    QChar aspas;
    for (const QChar c : secao) {
        if (!aspas.isNull()) {
            if (c == aspas) {
                aspas = QChar();
            } else {
                literal(c);
            }
        } else if (c == u'"' || c == u'\'') {
            aspas = c;
        } else if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            marca(c);
        } else {
            literal(c);
        }
    }
}

Secao analisa(const QString& texto) {
    Secao secao;
    bool aposPonto = false;
    bool zeroVisto = false;
    percorre(
        texto, [](QChar) {},
        [&](QChar c) {
            if (c == u'.') {
                aposPonto = true;
            } else if (c == u',') {
                secao.milhar = true;
            } else if (aposPonto) {
                ++secao.casas;
                if (c == u'0') {
                    secao.minimoCasas = secao.casas;
                }
            } else {
                // Every '0' or '#' from the first '0' on counts, so #,##0.00 gives 1 and 00# gives
                // 3.
                zeroVisto = zeroVisto || c == u'0';
                secao.minimoInteiro += zeroVisto ? 1 : 0;
            }
        });
    return secao;
}

// Splits a mask at the ';' outside quotes.
QStringList secoes(const QString& mascara) {
    // Starts with one empty part, so a mask with no ';' gives one section; quotes stay in the
    // parts for analisa and aplica.
    QStringList partes(1);
    QChar aspas;
    for (const QChar c : mascara) {
        if (aspas.isNull() && c == u';') {
            partes.append(QString());
            continue;
        }
        if (c == aspas) {
            aspas = QChar();
        } else if (aspas.isNull() && (c == u'"' || c == u'\'')) {
            aspas = c;
        }
        partes.last().append(c);
    }
    return partes;
}

QString aplica(const QString& texto, const Decimal& d, bool comSinal) {
    const Secao secao = analisa(texto);
    // Places -exponent to -1 are the integer digits, none for a value below 1; padding never
    // shortens, so 0.5 with #,##0.00 gets 0.
    QString inteiro = digitos(d, -std::max(d.expoente, 0), 0);
    inteiro = inteiro.rightJustified(secao.minimoInteiro, u'0');
    if (secao.milhar) {
        for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3) {
            inteiro.insert(i, u'.');
        }
    }
    QString fracao = digitos(d, 0, secao.casas);
    // Trailing zeros past the mask's last '0' go: 1.50 with 0.## gives 5.
    while (fracao.size() > secao.minimoCasas && fracao.endsWith(u'0')) {
        fracao.chop(1);
    }

    QString saida = comSinal ? QStringLiteral("-") : QString();
    bool inteiroEscrito = false;
    bool aposPonto = false;
    qsizetype casa = 0;
    // The integer is written once, at the first digit mark or the point, so literals before it
    // come first: R$ ### writes R$ and then the digits.
    const auto escreveInteiro = [&] {
        if (!inteiroEscrito) {
            saida += inteiro;
            inteiroEscrito = true;
        }
    };
    percorre(
        texto, [&](QChar c) { saida += c; },
        [&](QChar c) {
            if (c == u'.' && !aposPonto) {
                aposPonto = true;
                escreveInteiro();
                // No comma when no fraction digit remains, so the mask 0. shows no decimals.
                if (!fracao.isEmpty()) {
                    saida += u',';
                }
            } else if ((c == u'0' || c == u'#') && !aposPonto) {
                escreveInteiro();
            } else if ((c == u'0' || c == u'#') && casa < fracao.size()) {
                saida += fracao[casa++];
            }
        });
    return saida;
}

} // namespace

QString FloatToStrBR(double valor) {
    if (!std::isfinite(valor)) {
        return especial(valor);
    }
    const Decimal d = decimal15(valor);
    if (d.zero()) {
        return QStringLiteral("0");
    }
    QString texto = d.negativo ? QStringLiteral("-") : QString();
    const int total = static_cast<int>(d.digitos.size());
    // 0.00001 has exponent -4 and gives 1E-5, 0.0001 has -3 and stays 0,0001, and 1e15 has 16 and
    // gives 1E15.
    if (d.expoente > 15 || d.expoente < -3) {
        texto += QLatin1Char(d.digitos[0]);
        if (total > 1) {
            texto += u',' + QString::fromLatin1(d.digitos.substr(1));
        }
        return texto + u'E' + QString::number(d.expoente - 1);
    }
    texto += d.expoente > 0 ? digitos(d, -d.expoente, 0) : QStringLiteral("0");
    if (total > d.expoente) {
        // 0.05 has digits 5 and exponent -1, so places 0 and 1 give 0,05.
        texto += u',' + digitos(d, 0, total - d.expoente);
    }
    return texto;
}

std::optional<double> StrToFloatBR(const QString& texto) {
    QString limpo = texto.trimmed();
    limpo.replace(u',', u'.');
    if (limpo.startsWith(u'+') && !limpo.startsWith(u"+-")) {
        limpo.remove(0, 1); // from_chars takes no '+' of its own
    }
    const bool valido =
        !limpo.isEmpty() && limpo.count(u'.') <= 1 &&
        std::all_of(limpo.cbegin(), limpo.cend(), [](QChar c) {
            // The filter also keeps out words such as inf and nan that from_chars would read.
            return c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c.toUpper() == u'E';
        });
    if (!valido) {
        return std::nullopt;
    }
    const std::string ascii = limpo.toStdString();
    double valor = 0;
    const auto [fim, erro] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), valor);
    // An out-of-range text such as 1e999 is an error for from_chars, and so gives no value.
    if (erro != std::errc() || fim != ascii.data() + ascii.size()) {
        return std::nullopt;
    }
    return valor;
}

namespace {

bool digitoAscii(const QString& texto, qsizetype i) {
    return i < texto.size() && texto[i].unicode() >= u'0' && texto[i].unicode() <= u'9';
}

// Copies the digits from position i on, answering how many.
qsizetype copiaDigitos(const QString& texto, qsizetype& i, std::string& ascii) {
    const qsizetype inicio = i;
    while (digitoAscii(texto, i)) {
        ascii += static_cast<char>(texto[i++].unicode());
    }
    return i - inicio;
}

std::optional<double> converte(const std::string& ascii) {
    double valor = 0;
    const auto [fim, erro] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), valor);
    if (erro != std::errc() || fim != ascii.data() + ascii.size() || !std::isfinite(valor)) {
        return std::nullopt;
    }
    return valor;
}

} // namespace

std::optional<double> LeNumeroBR(const QString& texto, Expoente expoente) {
    const QString t = texto.trimmed();
    std::string ascii; // the number as from_chars reads it
    qsizetype i = 0;
    // A '+' is dropped and a '-' copied, as from_chars takes only the latter.
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-') {
            ascii += '-';
        }
        ++i;
    }
    // The whole part: a first group of digits, then groups of three after each dot. Grouped
    // thousands never begin with zero: "0.500" is no number, rather than five hundred.
    const std::size_t inicio = ascii.size();
    qsizetype digitos = copiaDigitos(t, i, ascii);
    const bool agrupado = i < t.size() && t[i] == u'.';
    // 1.234,5 gives 1234.5, while 1234.567 fails on its first group of four digits.
    if (agrupado && (digitos == 0 || digitos > 3 || ascii[inicio] == '0')) {
        return std::nullopt;
    }
    while (i < t.size() && t[i] == u'.') {
        ++i;
        const qsizetype grupo = copiaDigitos(t, i, ascii);
        // 1.23 fails: every group after a dot has exactly three digits.
        if (grupo != 3) {
            return std::nullopt;
        }
        digitos += grupo;
    }
    if (i < t.size() && t[i] == u',') {
        ++i;
        ascii += '.';
        digitos += copiaDigitos(t, i, ascii);
    }
    // A sign or comma with no digit, such as -, alone, is no number.
    if (digitos == 0) {
        return std::nullopt;
    }
    // With the exponent refused, 1E3 leaves its 'E' unread and fails below.
    if (expoente == Expoente::Aceito && i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        ++i;
        ascii += 'e';
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            ascii += static_cast<char>(t[i++].unicode());
        }
        if (copiaDigitos(t, i, ascii) == 0) {
            return std::nullopt;
        }
    }
    if (i != t.size()) {
        return std::nullopt;
    }
    return converte(ascii);
}

double ArredondaCasas(double valor, int casas) {
    if (!std::isfinite(valor)) {
        return valor;
    }
    Decimal d = decimal15(valor);
    // Rounding works on the 15-digit decimal, not on the binary value: 2.675 is held slightly
    // below, yet its digits are 2675 with exponent 1, three are kept and the result is 2.68.
    arredonda(d, d.expoente + casas);
    if (d.zero()) {
        return 0;
    }
    // The rounded digits are read back by from_chars as the nearest double; a failure returns the
    // input unchanged.
    const std::string texto =
        (d.negativo ? "-0." : "0.") + d.digitos + 'e' + std::to_string(d.expoente);
    return converte(texto).value_or(valor);
}

QString FormatFloatBR(const QString& mascara, double valor) {
    if (mascara.isEmpty()) {
        return FloatToStrBR(valor);
    }
    if (!std::isfinite(valor)) {
        return especial(valor);
    }
    const QStringList partes = secoes(mascara);
    const auto temSecao = [&](int i) { return partes.size() > i && !partes[i].isEmpty(); };

    Decimal d = decimal15(valor);
    int usada = 0;
    // A zero value takes the third section when there is one, else the first; a negative one takes
    // the second when present.
    if (d.zero()) {
        usada = temSecao(2) ? 2 : 0;
    } else if (d.negativo && temSecao(1)) {
        usada = 1;
    }
    arredonda(d, d.expoente + analisa(partes[usada]).casas);
    // -0.004 with #,##0.00;(#,##0.00);"zero" first takes the second section, rounds to zero and so
    // shows zero.
    if (d.zero() && temSecao(2)) {
        usada = 2;
    }
    // Only the first section writes a '-', and never for a value rounded to zero; the second shows
    // the sign by its own literals.
    return aplica(partes[usada], d, d.negativo && !d.zero() && usada == 0);
}

QDate DataZero() {
    return QDate(1899, 12, 30);
}

QString FormataDataBR(const QDate& data) {
    return data.toString(u"dd/MM/yyyy");
}

QString FormataHoraBR(const QTime& hora) {
    return hora.toString(u"hh:mm:ss");
}

QString FormataDataHoraBR(const QDate& data, const QTime& hora) {
    // An invalid time or midnight shows the date alone.
    if (!hora.isValid() || hora.msecsSinceStartOfDay() == 0) {
        return FormataDataBR(data);
    }
    return FormataDataBR(data) + u' ' + FormataHoraBR(hora);
}

QString FormataDataHoraBR(const QDateTime& dataHora) {
    return FormataDataHoraBR(dataHora.date(), dataHora.time());
}
