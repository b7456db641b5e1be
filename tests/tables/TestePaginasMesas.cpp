// The board's pages over the open accounts: how many there are, which accounts each button of
// the page shown holds, the page holding an account, and the page kept within range.
#include "tables/uPaginasMesas.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

TEST(PaginasMesas, ContasPorPaginaEPaginaDeCadaConta) {
    struct Caso {
        qsizetype contas;
        int paginas;
        qsizetype registro;                    // an account
        int pagina;                            // the page holding it
        QList<qsizetype> primeiroEUltimoBotao; // on that page; -1 for a button with no account
    };
    const QList<Caso> casos{
        {0, 1, -1, 0, {-1, -1}},   {1, 1, 0, 0, {0, -1}},    {41, 1, 40, 0, {0, -1}},
        {42, 1, 41, 0, {0, 41}},   {43, 2, 42, 1, {42, -1}}, {43, 2, 41, 0, {0, 41}},
        {84, 2, 83, 1, {42, 83}},  {85, 3, 84, 2, {84, -1}}, {100, 3, 99, 2, {84, -1}},
        {100, 3, 50, 1, {42, 83}}, {100, 3, -1, 0, {0, 41}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.contas << " accounts, account " << c.registro);
        PaginasMesas p(42);
        p.defineContas(c.contas);
        EXPECT_EQ(p.quantidade(), c.paginas);
        EXPECT_EQ(p.paginaDaConta(c.registro), c.pagina);
        p.mostraConta(c.registro);
        EXPECT_EQ(p.pagina(), c.pagina);
        EXPECT_EQ(p.contaDoBotao(0), c.primeiroEUltimoBotao[0]);
        EXPECT_EQ(p.contaDoBotao(41), c.primeiroEUltimoBotao[1]);
        EXPECT_EQ(p.contaDoBotao(-1), -1);
        EXPECT_EQ(p.contaDoBotao(42), -1);
    }
}

TEST(PaginasMesas, PaginaMostradaFicaEntreAPrimeiraEAUltima) {
    PaginasMesas p(42);
    p.defineContas(100);
    EXPECT_FALSE(p.mostraPagina(-1));
    EXPECT_EQ(p.pagina(), 0);
    EXPECT_TRUE(p.mostraPagina(1));
    EXPECT_EQ(p.contaDoBotao(15), 57);
    EXPECT_TRUE(p.mostraPagina(7));
    EXPECT_EQ(p.pagina(), 2);
    EXPECT_FALSE(p.mostraPagina(2));
    EXPECT_EQ(p.contaDoBotao(15), 99);
    EXPECT_EQ(p.contaDoBotao(16), -1);

    // Fewer accounts: the page shown stays while it still exists, else it becomes the last.
    p.defineContas(90);
    EXPECT_EQ(p.pagina(), 2);
    p.defineContas(60);
    EXPECT_EQ(p.pagina(), 1);
    EXPECT_EQ(p.contaDoBotao(17), 59);
    EXPECT_EQ(p.contaDoBotao(18), -1);
    p.defineContas(0);
    EXPECT_EQ(p.pagina(), 0);
    EXPECT_EQ(p.quantidade(), 1);
}

} // namespace
