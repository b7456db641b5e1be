// The session's values: every name the windows use is a field of gSessao, and Limpa puts every one
// back where a session starts.
#include "data/uSessaoEmpresa.h"
#include "lib/uSessao.h"

#include <QList>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One session value under test. `altera` writes a non-default value into the global. `inicial`
// reports whether the global again equals its type's default-constructed value.
struct Valor {
    const char* nome;
    std::function<void()> altera; // through the window's name
    std::function<bool()> inicial;
};

// The global is captured by reference, so both lambdas see every later write to it, and `outro` is
// captured by copy. `outro` must differ from `T{}`, or the `ASSERT_FALSE` after `altera` fails for
// that value.
template <typename T> Valor valor(const char* nome, T& global, T outro) {
    return {nome, [&global, outro] { global = outro; }, [&global] { return global == T{}; }};
}

// Shared text for the flag-like fields; any non-empty text differs from their default.
const QString kTexto = QStringLiteral("S");

} // namespace

TEST(Sessao, LimpaVoltaCadaValorAoInicioDaSessao) {
    const QList<Valor> valores{
        valor("gIDEmpresa", gIDEmpresa, 7),
        valor("gIDPerfil", gIDPerfil, 3),
        valor("gTipoUsuario", gTipoUsuario, 1),
        valor("gImpressoraCupom", gImpressoraCupom, QStringLiteral("BALCAO")),
        valor("gNomeApp", gNomeApp, QStringLiteral("controle-mesas")),
        valor("gTipoEmpresa", gTipoEmpresa, 2),
        valor("gIndiceTijolo", gIndiceTijolo, 1.5),
        valor("gIndiceIsopor", gIndiceIsopor, 2.5),
        valor("gIndiceOutros", gIndiceOutros, 3.5),
        valor("gGrupoPadrao", gGrupoPadrao, 4),
        valor("gTipoComissao", gTipoComissao, 2),
        valor("gMargemLucro", gMargemLucro, 30.0),
        valor("gTipoCalcPerc", gTipoCalcPerc, 1),
        valor("gPedEditarCli", gPedEditarCli, kTexto),
        valor("gRazaoSocialEmpresa", gRazaoSocialEmpresa, QStringLiteral("BAR DO PORTO LTDA")),
        valor("gEstoqueNegativo", gEstoqueNegativo, kTexto),
        valor("gConfLancCaixa", gConfLancCaixa, kTexto),
        valor("gPermitirValorNegativo", gPermitirValorNegativo, kTexto),
        valor("gNumPedSeq", gNumPedSeq, kTexto),
        valor("gAtualizarPreco", gAtualizarPreco, kTexto),
        valor("gControlarEstComp", gControlarEstComp, kTexto),
        valor("gDiasAgenda", gDiasAgenda, 15),
        valor("gModeloPedido", gModeloPedido, 2),
        valor("gCodReceita", gCodReceita, QStringLiteral("1234")),
        valor("gVerificaGTIN", gVerificaGTIN, kTexto),
        valor("gGerarGTIN", gGerarGTIN, kTexto),
        valor("gComissaoIntegralSeg", gComissaoIntegralSeg, true),
        valor("gComissaoIntegralTer", gComissaoIntegralTer, true),
        valor("gComissaoIntegralQua", gComissaoIntegralQua, true),
        valor("gComissaoIntegralQui", gComissaoIntegralQui, true),
        valor("gComissaoIntegralSex", gComissaoIntegralSex, true),
        valor("gComissaoIntegralSab", gComissaoIntegralSab, true),
        valor("gComissaoIntegralDom", gComissaoIntegralDom, true),
    };
    // Each value is checked alone. `Limpa` first, so only this value is off its default. The check
    // after `altera` shows the write reached the global, and the second `Limpa` shows the reset
    // clears that same storage.
    for (const Valor& v : valores) {
        SCOPED_TRACE(v.nome);
        gSessao.Limpa();
        v.altera();
        // `ASSERT` rather than `EXPECT`: if `altera` left the global at its default, the reset
        // check below would pass without proving anything.
        ASSERT_FALSE(v.inicial());
        // Limpa clears gSessao: the window's name is the session's field, not a copy.
        gSessao.Limpa();
        EXPECT_TRUE(v.inicial());
    }
    // All of them at once, as a test's fixture leaves them.
    for (const Valor& v : valores) {
        // Every value is changed together, then one `Limpa` must reset them all, so no field's
        // reset depends on the others already being at default.
        v.altera();
    }
    gSessao.Limpa();
    for (const Valor& v : valores) {
        EXPECT_TRUE(v.inicial()) << v.nome;
    }
}

// A separate `TSessao` has its own fields. Writing to `outra` leaves the globals at the 0 that
// `Limpa` just gave them, and `outra.Limpa` resets its own fields the same way.
TEST(Sessao, OutraSessaoNaoTocaADoPrograma) {
    gSessao.Limpa();
    TSessao outra;
    outra.IDEmpresa = 5;
    outra.MargemLucro = 40;
    EXPECT_EQ(gIDEmpresa, 0);
    EXPECT_EQ(gMargemLucro, 0);
    outra.Limpa();
    EXPECT_EQ(outra.IDEmpresa, 0);
    EXPECT_EQ(outra.MargemLucro, 0);
}
