/*
 * Tests three text helpers. SomenteNumeros keeps only the ASCII digits. CompletaZerosEsquerda
 * trims and then left-pads with zeros. EhInteiro tells whether text is a 32-bit integer in decimal
 * or hex.
 */
#include "lib/uRotinas.h"

#include <gtest/gtest.h>

namespace {

TEST(SomenteNumeros, GuardaSoOsDigitosNaOrdem) {
    const std::pair<const char*, const char*> casos[] = {
        {"12.345-6/7", "1234567"},
        {"sem digitos", ""},
        {"", ""},
        {"(11) 9 8765-4321", "11987654321"},
        {"R$ 1,50", "150"},
        {"١٢٣", ""}, // digits of other scripts are not "0" to "9"
    };
    for (const auto& [texto, esperado] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(SomenteNumeros(QString::fromUtf8(texto)), QString::fromUtf8(esperado));
    }
}

TEST(CompletaZerosEsquerda, AparaEPreencheAteOTamanho) {
    struct Caso {
        const char* texto;
        int tamanho;
        const char* esperado;
    };
    // Text longer than the size is kept whole, not cut. A size of 0 leaves the text as is, and
    // letters are kept and padded like digits.
    const Caso casos[] = {
        {" 42 ", 6, "000042"}, {"1234567", 6, "1234567"}, {"123456", 6, "123456"},
        {"", 3, "000"},        {"   ", 2, "00"},          {"7", 0, "7"},
        {"A1", 4, "00A1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CompletaZerosEsquerda(QString::fromUtf8(c.texto), c.tamanho), c.esperado);
    }
}

TEST(EhInteiro, DecimalHexadecimalELimitesDe32Bits) {
    // Decimal must fit -2147483648 to 2147483647. Hex takes "$" or "0x" in either case, accepts up
    // to $FFFFFFFF, and may carry a sign before "$". Leading blanks pass, but trailing or inner
    // ones fail.
    const std::pair<const char*, bool> casos[] = {
        {"0", true},
        {"250", true},
        {"+250", true},
        {"-250", true},
        {"007", true},
        {"2147483647", true},
        {"2147483648", false},
        {"-2147483648", true},
        {"-2147483649", false},
        {"99999999999999999999", false},
        {"$1F", true},
        {"$1f", true},
        {"0x1f", true},
        {"0X1F", true},
        {"-$10", true},
        {"$FFFFFFFF", true},
        {"$100000000", false},
        {"$", false},
        {"0x", false},
        {"1F", false},
        {"$1G", false},
        {" 12", true},
        {"12 ", false},
        {"1 2", false},
        {" ", false},
        {"", false},
        {"+", false},
        {"--5", false},
        {"1.0", false},
        {"1,0", false},
        {"1e3", false},
        {"doze", false},
    };
    for (const auto& [texto, esperado] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(EhInteiro(QString::fromUtf8(texto)), esperado);
    }
}

} // namespace
