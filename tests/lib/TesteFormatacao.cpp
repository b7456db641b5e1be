/*
 * Tests the Brazilian number and date helpers. FloatToStrBR writes a double with a decimal comma
 * and at most 15 significant digits, switching to exponent form at the edges. StrToFloatBR and
 * LeNumeroBR read text back. LeNumeroBR is strict about thousand dots and takes an exponent only
 * with Expoente::Aceito. ArredondaCasas and FormatFloatBR round half away from zero on the
 * number's 15-digit decimal text, and FormatFloatBR applies masks with sections and quoted
 * literals. The round-trip tests check the writer and the readers against each other by comparing
 * texts.
 */
#include "lib/uFormatacao.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

// Lets gtest print a QString in failure messages as quoted text rather than as raw bytes.
static void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// A value and the exact text it must produce; the text also labels the trace.
struct CasoNumero {
    double valor;
    const char* esperado;
};

TEST(FloatToStrBR, FormatoGeral) {
    // 1.0/3 keeps 15 significant digits. 999999999999999.9 rounds at 15 digits to a 16-digit
    // integer, so it is written as "1E15", as 1e15 itself is. On the small side 0.0001 stays plain
    // while 0.00001 becomes "1E-5". -0.0 loses its sign.
    const CasoNumero casos[] = {
        {10.5, "10,5"},
        {10, "10"},
        {0.1, "0,1"},
        {0, "0"},
        {-0.0, "0"},
        {-10.5, "-10,5"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {100.0 / 7, "14,2857142857143"},
        {-100.0 / 7, "-14,2857142857143"},
        {0.1 + 0.2, "0,3"},
        {2.675, "2,675"},
        {12345678.9, "12345678,9"},
        {123456789012345, "123456789012345"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1.23e20, "1,23E20"},
        {-2.5e16, "-2,5E16"},
        {0.0001, "0,0001"},
        {0.00012345, "0,00012345"},
        {0.00001, "1E-5"},
        {-1.5e-7, "-1,5E-7"},
        // The 16th digit is an exact 5: rounded away from zero, not to even.
        {100000000000000.5, "100000000000001"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    // Without the trace a failure inside the loop would only name the EXPECT line, not the case.
    for (const CasoNumero& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(FloatToStrBR(c.valor), c.esperado);
    }
}

// Comma or dot as decimal mark, outer blanks, one sign and an exponent are accepted. Thousand
// separators, a second mark, doubled signs, a bare "e", inf, nan, hex and inner spaces all give no
// value.
TEST(StrToFloatBR, LeVirgulaOuPonto) {
    struct Caso {
        const char* texto;
        std::optional<double> esperado;
    };
    const Caso casos[] = {
        {"10,5", 10.5},     {"10.5", 10.5}, {" -3 ", -3.0}, {"+2", 2.0},   {"1E15", 1e15},
        {"1,5E-7", 1.5e-7}, {",5", 0.5},    {"0", 0.0},     {"", {}},      {"abc", {}},
        {"1.234,5", {}},    {"1,2,3", {}},  {"+-3", {}},    {"--3", {}},   {"1e", {}},
        {"inf", {}},        {"nan", {}},    {"0x10", {}},   {"1 000", {}}, {"R$ 5", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(StrToFloatBR(QString::fromUtf8(c.texto)), c.esperado);
    }
}

// Compares texts, not doubles, so 1/3, which loses digits at 15 places, still round-trips.
TEST(StrToFloatBR, DesfazFloatToStrBR) {
    for (const double valor : {10.5, -0.1, 1.0 / 3, 100.0 / 7, 1e15, 1.5e-7, 123456789012345.0}) {
        const QString texto = FloatToStrBR(valor);
        const std::optional<double> lido = StrToFloatBR(texto);
        ASSERT_TRUE(lido.has_value()) << texto.toStdString();
        EXPECT_EQ(FloatToStrBR(*lido), texto);
    }
}

// What a Brazilian user types: the decimal comma, dots between thousands only, no exponent
// unless asked for; a dot in any other place makes the text no number rather than a wrong one.
TEST(LeNumeroBR, VirgulaDecimalEPontoDeMilhar) {
    // esperado is the result of the default call, comExpoente the result with Expoente::Aceito.
    struct Caso {
        QString texto;
        std::optional<double> esperado;
        std::optional<double> comExpoente;
    };
    // An empty optional, for texts that must read as no number.
    const std::optional<double> nenhum;
    // A dot is read only as a thousand separator followed by exactly three digits: "1.500" is
    // 1500, but "1.5", "1.23", "1.2345", "0.500", "1234.567", ".500" and "1.500." are rejected. An
    // exponent counts only when accepted, and "1E400", beyond a double, is rejected even then.
    const Caso casos[] = {
        {"1,5", 1.5, 1.5},
        {"1,500", 1.5, 1.5},
        {"1.500", 1500, 1500},
        {"1.234.567,89", 1234567.89, 1234567.89},
        {" -3 ", -3, -3},
        {"+2", 2, 2},
        {",5", 0.5, 0.5},
        {"5,", 5, 5},
        {"007", 7, 7},
        {"0", 0, 0},
        {"1.5", nenhum, nenhum},
        {"10.5", nenhum, nenhum},
        {"0.500", nenhum, nenhum},
        {"1234.567", nenhum, nenhum},
        {"1.23", nenhum, nenhum},
        {"1.2345", nenhum, nenhum},
        {"1..500", nenhum, nenhum},
        {".500", nenhum, nenhum},
        {"1.500.", nenhum, nenhum},
        {"1,5,0", nenhum, nenhum},
        {"1 500", nenhum, nenhum},
        {"", nenhum, nenhum},
        {"-", nenhum, nenhum},
        {",", nenhum, nenhum},
        {"+-3", nenhum, nenhum},
        {"1e20", nenhum, 1e20},
        {"1,5E-7", nenhum, 1.5e-7},
        {"1E", nenhum, nenhum},
        {"1E400", nenhum, nenhum},
        {"inf", nenhum, nenhum},
        {"nan", nenhum, nenhum},
        {"0x10", nenhum, nenhum},
        {"R$ 5", nenhum, nenhum},
        // Digits of other scripts are not ours to read.
        {QString(QChar(0x0661)), nenhum, nenhum},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(LeNumeroBR(c.texto), c.esperado);
        EXPECT_EQ(LeNumeroBR(c.texto, Expoente::Aceito), c.comExpoente);
    }
    // Four hundred nines overflow a double and must give no value rather than infinity.
    EXPECT_FALSE(LeNumeroBR(QString(400, u'9')).has_value()) << "beyond a double";
}

// What the general format writes reads back as the same number once the exponent is allowed.
TEST(LeNumeroBR, DesfazFloatToStrBR) {
    // The exponent must be allowed because FloatToStrBR writes "1E15" and "1,5E-7" for some of
    // these values.
    for (const double valor : {10.5, -0.1, 1.0 / 3, 100.0 / 7, 1e15, 1.5e-7, 123456789012345.0}) {
        const QString texto = FloatToStrBR(valor);
        const std::optional<double> lido = LeNumeroBR(texto, Expoente::Aceito);
        ASSERT_TRUE(lido.has_value()) << texto.toStdString();
        EXPECT_EQ(FloatToStrBR(*lido), texto);
    }
}

// Rounding on the decimal text, half away from zero, as the masks show amounts.
TEST(ArredondaCasas, MetadeAfastaDoZeroNoTextoDecimal) {
    struct Caso {
        double valor;
        int casas;
        double esperado;
    };
    // 0.35 * 59.9 is stored just below 20.965, but its 15-digit text ends in ...965, so it rounds
    // up to 20.97. -0.001 rounds to zero. 1e300 passes unchanged. EXPECT_EQ compares exactly, so
    // the result must be the double nearest the rounded decimal.
    const Caso casos[] = {
        {0.35 * 59.9, 2, 20.97}, // 20.964999... in binary
        {2.675, 2, 2.68},        {1.005, 2, 1.01},  {0.005, 2, 0.01},  {0.0049, 2, 0},
        {-0.125, 2, -0.13},      {-0.001, 2, 0},    {20.97, 2, 20.97}, {1234.5, 0, 1235},
        {0.3505, 3, 0.351},      {1e300, 2, 1e300},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(ArredondaCasas(c.valor, c.casas), c.esperado);
        // Rounding first must not change what the two-decimal mask shows, so both routines agree
        // on every tie.
        EXPECT_EQ(FormatFloatBR(QStringLiteral("0.00"), ArredondaCasas(c.valor, 2)),
                  FormatFloatBR(QStringLiteral("0.00"), c.valor));
    }
    // NaN and infinities pass through rounding untouched.
    EXPECT_TRUE(std::isnan(ArredondaCasas(std::nan(""), 2)));
    EXPECT_EQ(ArredondaCasas(-std::numeric_limits<double>::infinity(), 2),
              -std::numeric_limits<double>::infinity());
}

struct CasoMascara {
    const char* mascara;
    double valor;
    const char* esperado;
};

TEST(FormatFloatBR, MascarasDoPrograma) {
    // In the mask ',' asks for grouping, written '.', and '.' marks the decimal comma. '0' forces
    // a digit, while '#' drops it, so "#.##" shows 0.5 as ",5". Literal text such as "R$ " is
    // kept, and the minus goes before all of it. Quotes, single or double, mark literals and are
    // not shown. 999.995 carries into a new group as "1.000,00". An empty mask falls back to the
    // general format.
    const CasoMascara casos[] = {
        {"###,###,###,##0.00", 1234567.891, "1.234.567,89"},
        {"###,###,###,##0.00", 1234567890123.45, "1.234.567.890.123,45"},
        {"###,###,###,##0.00", 0, "0,00"},
        {"###,###,###,##0.00", 0.5, "0,50"},
        {"###,###,###,##0.00", 999.995, "1.000,00"},
        {"###,###,###,##0.00", -1234.5, "-1.234,50"},
        {"0.00", 1234.5, "1234,50"},
        {"0.00", 0.125, "0,13"},
        {"0.00", -0.125, "-0,13"},
        {"0.00", -0.001, "0,00"},
        {"R$ ###,###,##0.00", 5, "R$ 5,00"},
        {"R$ ###,###,##0.00", -5, "-R$ 5,00"},
        {"R$ ###,###,##0.00", 1234.5, "R$ 1.234,50"},
        {"##,##0.00", 12345.678, "12.345,68"},
        {"##,##0.00", 0.07, "0,07"},
        {"###,###,###0.000", 1234.5, "1.234,500"},
        {"###,###,###0.000", 0.25, "0,250"},
        {"###,###,###,###0.000", 1234.5, "1.234,500"},
        {"###,###,###,####0.0000", 1234567.12345, "1.234.567,1235"},
        {"#,##0.000000", 1.5, "1,500000"},
        {"#,##0.000000", 1234.1234567, "1.234,123457"},
        {"0.##", 5, "5"},
        {"0.##", 5.5, "5,5"},
        {"0.##", 5.555, "5,56"},
        {"#.##", 0.5, ",5"},
        {"000", 7, "007"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"\"Total: \"0.00' kg'", 5, "Total: 5,00 kg"},
        {"", 10.5, "10,5"},
    };
    for (const CasoMascara& c : casos) {
        SCOPED_TRACE(std::string(c.mascara) + " " + c.esperado);
        EXPECT_EQ(FormatFloatBR(QString::fromUtf8(c.mascara), c.valor), c.esperado);
    }
}

// Rounding is decided on the number's 15-digit decimal text, not on its binary value: these
// doubles all lie just below the written tie (2.675 is 2.67499999999999982...).
TEST(FormatFloatBR, ArredondaOTextoDecimalDoNumero) {
    // 1.07 * 2.5 is another product that lands just below 2.675 in binary and must still show
    // "2,68".
    const CasoMascara casos[] = {
        {"0.00", 2.675, "2,68"},   {"0.00", 1.005, "1,01"},          {"0.00", 0.285, "0,29"},
        {"0.00", -2.675, "-2,68"}, {"#,##0.00", 1.07 * 2.5, "2,68"}, {"0.000", 1.0005, "1,001"},
    };
    for (const CasoMascara& c : casos) {
        SCOPED_TRACE(std::string(c.mascara) + " " + c.esperado);
        EXPECT_EQ(FormatFloatBR(QString::fromUtf8(c.mascara), c.valor), c.esperado);
    }
}

TEST(FormatFloatBR, SecoesPositivoNegativoZero) {
    // The sections are positive;negative;zero. The negative section is drawn without a minus,
    // giving "(5,00)". The zero section applies when the value rounds to zero at the first
    // section's decimals, so ±0.001 shows "zero". An empty negative section falls back to the
    // first one with a minus, and with no zero section a zero uses the first. A ';' inside quotes
    // does not split sections.
    const CasoMascara casos[] = {
        {"0.00;(0.00);zero", 5, "5,00"},      {"0.00;(0.00);zero", -5, "(5,00)"},
        {"0.00;(0.00);zero", 0, "zero"},      {"0.00;(0.00);zero", 0.001, "zero"},
        {"0.00;(0.00);zero", -0.001, "zero"}, {"0.00;;zero", -5, "-5,00"},
        {"0.00;(0.00)", 0, "0,00"},           {"'a;b' 0", 1, "a;b 1"},
    };
    for (const CasoMascara& c : casos) {
        SCOPED_TRACE(std::string(c.mascara) + " " + c.esperado);
        EXPECT_EQ(FormatFloatBR(QString::fromUtf8(c.mascara), c.valor), c.esperado);
    }
}

TEST(FormataDataHoraBR, DataEHoraBrasileiras) {
    const QDate dia(2024, 3, 5);
    // Day zero is 30/12/1899. Dates are dd/MM/yyyy and times HH:mm:ss, zero-padded.
    EXPECT_EQ(DataZero(), QDate(1899, 12, 30));
    EXPECT_EQ(FormataDataBR(dia), "05/03/2024");
    EXPECT_EQ(FormataDataBR(DataZero()), "30/12/1899");
    EXPECT_EQ(FormataHoraBR(QTime(14, 7, 9)), "14:07:09");
    EXPECT_EQ(FormataHoraBR(QTime(9, 5)), "09:05:00");

    struct Caso {
        QTime hora;
        const char* esperado;
    };
    // An exact midnight or an invalid time leaves the date alone. 500 ms past midnight is not
    // midnight, so it shows "00:00:00", with the milliseconds dropped.
    const Caso casos[] = {
        {QTime(14, 7, 9), "05/03/2024 14:07:09"},
        {QTime(0, 0), "05/03/2024"},
        {QTime(0, 0, 0, 500), "05/03/2024 00:00:00"},
        {QTime(23, 59, 59), "05/03/2024 23:59:59"},
        {QTime(), "05/03/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(FormataDataHoraBR(dia, c.hora), c.esperado);
    }
    // The QDateTime overload follows the same midnight rule.
    EXPECT_EQ(FormataDataHoraBR(QDateTime(dia, QTime(14, 7, 9))), "05/03/2024 14:07:09");
    EXPECT_EQ(FormataDataHoraBR(QDateTime(dia, QTime(0, 0))), "05/03/2024");
}

} // namespace
