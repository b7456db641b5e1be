// TruncaDecimais and FatorMargem.
#include "lib/uProdutos.h"

#include <QList>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct CasoTrunca {
    int casas;
    double valor;
    double esperado;
};

} // namespace

TEST(TruncaDecimais, CortaSemArredondar) {
    const QList<CasoTrunca> casos{
        {2, 12.3456, 12.34},
        {2, -1.999, -1.99},
        {2, 14.285714285714286, 14.28},
        {3, 14.285714285714286, 14.285},
        {4, 14.285714285714286, 14.2857},
        {0, 12.99, 12},
        {0, -12.99, -12},
        {2, 12.3, 12.3},
        {2, 13, 13},
        {2, 0, 0},
        {2, 0.01, 0.01},
        {1, 0.99, 0.9},
        {-1, 7.8, 7},
        // A value seen to 15 significant digits: 2.675 is 2.67499999999999982 in binary.
        {3, 2.675, 2.675},
        {2, 2.675, 2.67},
        {2, 1.005, 1},
        // Past four places the answer is rounded to four.
        {6, 1.23456789, 1.2346},
        {6, 1.23454, 1.2345},
        // Whole values of 16 digits and more come back as they are.
        {2, 1e15, 1e15},
        {2, 123456789012.987, 123456789012.98},
        // Below 0.0001 the general form has an exponent.
        {2, 0.00001, 0},
        {4, -0.00009, 0},
        {5, 0.000079, 0.0001},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so a cut such as 14.28 need not match
    // its decimal literal bit for bit; the streamed message names the failing case.
    for (const CasoTrunca& c : casos) {
        EXPECT_DOUBLE_EQ(TruncaDecimais(c.casas, c.valor), c.esperado)
            << "casas " << c.casas << " valor " << c.valor;
    }
}

// NaN and infinity come back unchanged and are not cut.
TEST(TruncaDecimais, ValoresNaoFinitosVoltamComoEstao) {
    EXPECT_TRUE(std::isnan(TruncaDecimais(2, std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(TruncaDecimais(2, std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}

struct CasoFator {
    const char* tipo;
    double percentual;
    double esperado;
};

// "P" adds the percent (30 gives 1.3) and "N" subtracts it (30 gives 0.7, 150 gives -0.5, with no
// floor at zero); the match is case-sensitive and exact, so "p", "n", "", "PN" and "X" all give 0.
TEST(FatorMargem, AcrescimoReducaoOuZero) {
    const QList<CasoFator> casos{
        {"P", 30, 1.3}, {"P", 0, 1},   {"P", 100, 2},    {"P", -10, 0.9}, {"N", 30, 0.7},
        {"N", 0, 1},    {"N", 100, 0}, {"N", 150, -0.5}, {"p", 30, 0},    {"n", 30, 0},
        {"", 30, 0},    {"PN", 30, 0}, {"X", 30, 0},
    };
    for (const CasoFator& c : casos) {
        EXPECT_DOUBLE_EQ(FatorMargem(c.tipo, c.percentual), c.esperado)
            << c.tipo << ' ' << c.percentual;
    }
}
