// Fuzzes the number formatter: general float-to-text, its reader and the display masks.
//
// A number made as k / 10^casas (k of at most 15 digits) has a decimal text known exactly, so
// every program mask and the general format are compared with texts worked out here in decimal
// digits. Any other double (all bit patterns) is checked by shape and by how far the text read
// back lies from it. The reader is compared with the C library's strtod on random text.
#include "fuzz/uFalhaFuzz.h"
#include "lib/uFormatacao.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <string>

namespace {

// A display mask of the program and how it shows a number.
struct Mascara {
    const char* texto;
    const char* prefixo; // copied before the digits
    int decimais;
    bool milhar;
};

const Mascara kMascaras[] = {
    {"0.00", "", 2, false},
    {"0.000", "", 3, false},
    {"0.", "", 0, false},
    {"##,##0.00", "", 2, true},
    {"###,###,###,##0.00", "", 2, true},
    {"R$ ###,###,##0.00", "R$ ", 2, true},
    {"###,###,###,####0.0000", "", 4, true},
    {"###,###,###,#####0.00000", "", 5, true},
};

// The sections "positive;negative;zero" of a mask, with the negative in brackets.
const QString kMascaraSecoes = QStringLiteral("#,##0.00;(#,##0.00);\"zero\"");

// The exact decimal k / 10^casas as digit strings.
struct Exato {
    bool negativo = false;
    std::string inteiro; // without leading zeros; empty for 0
    std::string fracao;  // exactly casas digits
};

Exato exato(std::int64_t k, int casas) {
    std::string d = std::to_string(k < 0 ? -k : k);
    d.insert(0, std::max(0, casas + 1 - static_cast<int>(d.size())), '0');
    Exato e;
    e.negativo = k < 0;
    e.inteiro = d.substr(0, d.size() - casas);
    e.inteiro.erase(0, e.inteiro.find_first_not_of('0'));
    e.fracao = d.substr(d.size() - casas);
    return e;
}

// Adds one unit in the last place of a string of digits.
void somaUm(std::string& digitos) {
    int i = static_cast<int>(digitos.size()) - 1;
    while (i >= 0 && digitos[i] == '9') {
        digitos[i--] = '0';
    }
    if (i >= 0) {
        ++digitos[i];
    } else {
        digitos.insert(0, 1, '1');
    }
}

// The exact decimal rounded half away from zero to `decimais` places: the digits of the
// integer part (at least one) and of the fraction (exactly `decimais`).
std::pair<std::string, std::string> arredondado(const Exato& e, int decimais) {
    std::string fracao = e.fracao;
    fracao.resize(std::max<std::size_t>(fracao.size(), decimais), '0');
    std::string numero = e.inteiro + fracao.substr(0, decimais);
    const bool sobe = static_cast<int>(fracao.size()) > decimais && fracao[decimais] >= '5';
    numero.insert(0, decimais + 1, '0');
    if (sobe) {
        somaUm(numero);
    }
    std::string inteiro = numero.substr(0, numero.size() - decimais);
    inteiro.erase(0, std::min(inteiro.find_first_not_of('0'), inteiro.size() - 1));
    return {inteiro, numero.substr(numero.size() - decimais)};
}

std::string comMilhares(std::string inteiro) {
    for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3) {
        inteiro.insert(i, 1, '.');
    }
    return inteiro;
}

std::string esperadoMascara(const Exato& e, const Mascara& m) {
    const auto [inteiro, fracao] = arredondado(e, m.decimais);
    const bool zero = inteiro == "0" && fracao.find_first_not_of('0') == std::string::npos;
    return std::string(e.negativo && !zero ? "-" : "") + m.prefixo +
           (m.milhar ? comMilhares(inteiro) : inteiro) + (fracao.empty() ? "" : "," + fracao);
}

std::string esperadoSecoes(const Exato& e) {
    const auto [inteiro, fracao] = arredondado(e, 2);
    if (inteiro == "0" && fracao == "00") {
        return "zero";
    }
    const std::string numero = comMilhares(inteiro) + "," + fracao;
    return e.negativo ? "(" + numero + ")" : numero;
}

// The general format of the exact decimal: plain, or in exponent form below 0.0001.
std::string esperadoGeral(const Exato& e) {
    std::string fracao = e.fracao;
    fracao.erase(fracao.find_last_not_of('0') + 1);
    const std::string sinal = e.negativo ? "-" : "";
    if (e.inteiro.empty() && fracao.empty()) {
        return "0";
    }
    const std::size_t primeiro = fracao.find_first_not_of('0');
    if (!e.inteiro.empty() || primeiro < 4) {
        return sinal + (e.inteiro.empty() ? "0" : e.inteiro) + (fracao.empty() ? "" : "," + fracao);
    }
    const std::string resto = fracao.substr(primeiro + 1);
    return sinal + fracao[primeiro] + (resto.empty() ? "" : "," + resto) + "E-" +
           std::to_string(primeiro + 1);
}

QString q(const std::string& texto) {
    return QString::fromStdString(texto);
}

// The number a text of the formatter stands for, read by the C library.
double lido(QString texto, const QString& prefixo) {
    const bool negativo = texto.startsWith(u'-');
    texto = texto.mid(negativo ? 1 : 0).mid(prefixo.size());
    texto.remove(u'.').replace(u',', u'.');
    const double valor = std::strtod(texto.toLatin1().constData(), nullptr);
    return negativo ? -valor : valor;
}

// How far 15 significant digits may lie from the number they were taken from.
double folga15(double valor) {
    return std::fabs(valor) * 5.1e-15 + std::numeric_limits<double>::denorm_min();
}

void verificaGeral(double valor) {
    const QString texto = FloatToStrBR(valor);
    if (!std::isfinite(valor)) {
        const char* esperado = std::isnan(valor) ? "NAN" : valor < 0 ? "-INF" : "INF";
        if (texto != QLatin1String(esperado)) {
            Falha("FloatToStrBR of a non-finite number", texto);
        }
        return;
    }
    static const QRegularExpression forma(QStringLiteral(
        "^-?(0|[1-9][0-9]*)(,[0-9]*[1-9])?$|^-?[1-9](,[0-9]*[1-9])?E-?[1-9][0-9]*$"));
    QString digitos = texto.section(u'E', 0, 0).remove(u'-').remove(u',');
    while (digitos.startsWith(u'0')) {
        digitos.remove(0, 1);
    }
    if (!forma.match(texto).hasMatch() || digitos.size() > 15) {
        Falha("FloatToStrBR shape", texto);
    }
    const auto volta = StrToFloatBR(texto);
    if (!volta || std::fabs(*volta - valor) > folga15(valor) || FloatToStrBR(*volta) != texto) {
        Falha("FloatToStrBR read back", texto + QStringLiteral(" of %1").arg(valor, 0, 'g', 17));
    }
    if (FormatFloatBR(QString(), valor) != texto) {
        Falha("an empty mask gives the general format", texto);
    }
}

void verificaMascarasPorForma(double valor) {
    for (const Mascara& m : kMascaras) {
        const QString texto = FormatFloatBR(QString::fromLatin1(m.texto), valor);
        if (!std::isfinite(valor)) {
            continue;
        }
        const QString prefixo = QString::fromLatin1(m.prefixo);
        const QString inteiro = m.milhar ? QStringLiteral("(0|[1-9][0-9]{0,2}(\\.[0-9]{3})*)")
                                         : QStringLiteral("(0|[1-9][0-9]*)");
        const QString fracao =
            m.decimais > 0 ? QStringLiteral(",[0-9]{%1}").arg(m.decimais) : QString();
        const QRegularExpression forma(QLatin1String("^-?") + QRegularExpression::escape(prefixo) +
                                       inteiro + fracao + QLatin1Char('$'));
        const double volta = lido(texto, prefixo);
        const double folga = 0.5 * std::pow(10.0, -m.decimais) * (1 + 1e-12) + folga15(valor);
        if (!forma.match(texto).hasMatch() || std::fabs(volta - valor) > folga ||
            (texto.startsWith(u'-') && volta == 0)) {
            Falha("mask shape and value", QStringLiteral("%1 with %2 gave %3")
                                              .arg(valor, 0, 'g', 17)
                                              .arg(QString::fromLatin1(m.texto), texto));
        }
    }
}

void verificaExato(std::int64_t k, int casas) {
    static const double kPotencias[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const double valor = static_cast<double>(k) / kPotencias[casas];
    const Exato e = exato(k, casas);
    const auto compara = [&](const QString& obtido, const std::string& esperado,
                             const QString& mascara) {
        if (obtido != q(esperado)) {
            Falha("exact decimal", QStringLiteral("%1 / 10^%2 with [%3]: got %4, expected %5")
                                       .arg(k)
                                       .arg(casas)
                                       .arg(mascara, obtido, q(esperado)));
        }
    };
    compara(FloatToStrBR(valor), esperadoGeral(e), QString());
    for (const Mascara& m : kMascaras) {
        const QString mascara = QString::fromLatin1(m.texto);
        compara(FormatFloatBR(mascara, valor), esperadoMascara(e, m), mascara);
    }
    compara(FormatFloatBR(kMascaraSecoes, valor), esperadoSecoes(e), kMascaraSecoes);
}

// Any mask: no fault, and no more text than the mask and the digits of the number can make.
// A mask of one section (taken from it without quotes and ';', when not empty) shows -x as '-' and
// what it shows for x, but for a value that rounds to zero, which shows alike; the same mask as
// negative section shows -x as x; a zero section answers whether the value rounds to zero.
void verificaMascaraQualquer(const QString& mascara, double valor) {
    const QString texto = FormatFloatBR(mascara, valor);
    if (texto.size() > mascara.size() + 420) {
        Falha("output of an arbitrary mask", mascara + QStringLiteral(" -> ") + texto);
    }
    QString m = mascara;
    m.remove(QRegularExpression(QStringLiteral("[;\"'\\x01]")));
    if (m.isEmpty()) {
        return; // the general format
    }
    const double x = std::fabs(valor);
    const QString positivo = FormatFloatBR(m, x);
    const QString negativo = FormatFloatBR(m, -x);
    const bool zero =
        FormatFloatBR(m + u';' + m + QStringLiteral(";\"\x01\""), x) == QStringLiteral("\x01");
    if (negativo != (zero ? positivo : u'-' + positivo) ||
        FormatFloatBR(m + u';' + m, -x) != positivo) {
        Falha("sign of an arbitrary mask", QStringLiteral("[%1] with %2: %3 and %4")
                                               .arg(m)
                                               .arg(x, 0, 'g', 17)
                                               .arg(positivo, negativo));
    }
}

bool soCaracteresDeNumero(const std::string& texto) {
    return std::all_of(texto.begin(), texto.end(), [](char c) {
        return std::strchr("0123456789.+-eE", c) != nullptr && c != '\0';
    });
}

// The reader against strtod: what one reads the other reads alike, to the same double.
void verificaLeitura(const QString& texto) {
    const auto valor = StrToFloatBR(texto);
    QString limpo = texto.trimmed().replace(u',', u'.');
    if (limpo.startsWith(u'+') && !limpo.startsWith(QLatin1String("+-"))) {
        limpo.remove(0, 1);
    }
    const std::string ascii = limpo.toStdString();
    errno = 0;
    char* fim = nullptr;
    const double c = std::strtod(ascii.c_str(), &fim);
    const bool cLeu = !ascii.empty() && fim == ascii.c_str() + ascii.size() && errno == 0 &&
                      soCaracteresDeNumero(ascii) &&
                      std::count(ascii.begin(), ascii.end(), '.') <= 1 && !limpo.startsWith(u'+');
    if (valor && (!std::isfinite(*valor) || fim != ascii.c_str() + ascii.size() || *valor != c)) {
        Falha("StrToFloatBR read what strtod reads otherwise", texto);
    }
    if (!valor && cLeu && std::isnormal(c)) {
        Falha("StrToFloatBR refused a number", texto);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    FuzzedDataProvider fdp(dados, tamanho);
    switch (fdp.ConsumeIntegralInRange(0, 3)) {
    case 0: {
        const auto k =
            fdp.ConsumeIntegralInRange<std::int64_t>(-999'999'999'999'999, 999'999'999'999'999);
        verificaExato(k, fdp.ConsumeIntegralInRange(0, 6));
        break;
    }
    case 1: {
        const auto valor = std::bit_cast<double>(fdp.ConsumeIntegral<std::uint64_t>());
        verificaGeral(valor);
        verificaMascarasPorForma(valor);
        break;
    }
    case 2: {
        const double valor = std::ldexp(
            static_cast<double>(fdp.ConsumeIntegralInRange<std::int64_t>(-(1LL << 53), 1LL << 53)),
            fdp.ConsumeIntegralInRange(-80, 40));
        verificaGeral(valor);
        verificaMascarasPorForma(valor);
        verificaMascaraQualquer(QString::fromStdString(fdp.ConsumeRandomLengthString(64)), valor);
        break;
    }
    default:
        verificaLeitura(QString::fromStdString(fdp.ConsumeRandomLengthString(48)));
        break;
    }
    return 0;
}
