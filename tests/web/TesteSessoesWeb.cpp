// The sessions' tokens and their lifetime, and the hold on repeated failed logins.
#include "web/uSessoesWeb.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(SessoesWeb, TokensSaoLongosAleatoriosEServemSoAoQueFoiAberto) {
    // Expects 43 characters of the URL-safe base64 alphabet with no padding, which is 43 × 6 = 258
    // bits.
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    QSet<QByteArray> vistos;
    // Draws 2000 secrets, each of the expected shape and all different from one another.
    for (int i = 0; i < 2000; ++i) {
        const QByteArray s = SessoesWeb::NovoSegredo();
        ASSERT_TRUE(forma.match(QString::fromLatin1(s)).hasMatch()) << s.toStdString();
        vistos.insert(s);
    }
    EXPECT_EQ(vistos.size(), 2000);

    qint64 agora = 0;
    // Sessions last 1000 units of the clock the lambda returns, so the test moves time by
    // assigning agora.
    SessoesWeb sessoes(1000, [&agora] { return agora; });
    const SessoesWeb::Aberta a = sessoes.abre(7, QStringLiteral("GARCOM"));
    EXPECT_NE(a.token, a.csrf);
    ASSERT_TRUE(sessoes.valida(a.token));
    EXPECT_EQ(sessoes.valida(a.token)->idUsuario, 7);
    EXPECT_EQ(sessoes.valida(a.token)->csrf, a.csrf);
    EXPECT_FALSE(sessoes.valida(a.csrf)) << "the write token is no session";
    // A token with its last character dropped is refused, and so is an empty one.
    EXPECT_FALSE(sessoes.valida(a.token.chopped(1)));
    EXPECT_FALSE(sessoes.valida({}));

    // Use moves the end on; idleness past the duration ends it for good.
    agora = 900;
    EXPECT_TRUE(sessoes.valida(a.token));
    agora = 1800;
    EXPECT_TRUE(sessoes.valida(a.token));
    agora = 2800;
    EXPECT_FALSE(sessoes.valida(a.token));
    // Once ended, the session stays ended.
    agora = 2801;
    EXPECT_FALSE(sessoes.valida(a.token));

    const SessoesWeb::Aberta b = sessoes.abre(8, QStringLiteral("CAIXA"));
    // encerra ends a session at once, without waiting for its end time.
    sessoes.encerra(b.token);
    EXPECT_FALSE(sessoes.valida(b.token));
}

TEST(SessoesWeb, CheioOQueEstaMaisPertoDoFimDaLugar) {
    qint64 agora = 0;
    // The duration is long, so nothing expires and only the number of sessions decides.
    SessoesWeb sessoes(1000000, [&agora] { return agora; });
    const SessoesWeb::Aberta primeira = sessoes.abre(1, QStringLiteral("A"));
    agora = 1;
    const SessoesWeb::Aberta segunda = sessoes.abre(2, QStringLiteral("B"));
    agora = 2;
    // As many users as sessions, each within its own allowance.
    for (qsizetype i = 2; i < SessoesWeb::kMaximo; ++i) {
        // Opens kMaximo − 2 more sessions, each for a different user, which fills the table to
        // exactly kMaximo.
        sessoes.abre(static_cast<int>(i + 1), QStringLiteral("C"));
    }
    // Checking primeira at time 2 moves its end to 1000002, which leaves segunda, ending at
    // 1000001, the nearest to its end.
    EXPECT_TRUE(sessoes.valida(primeira.token)); // used: now the furthest from its end
    // Opening one past the maximum evicts segunda and keeps primeira.
    sessoes.abre(static_cast<int>(SessoesWeb::kMaximo + 1), QStringLiteral("D"));
    EXPECT_TRUE(sessoes.valida(primeira.token));
    EXPECT_FALSE(sessoes.valida(segunda.token));
}

TEST(SessoesWeb, SegredosComparadosPorInteiro) {
    EXPECT_TRUE(SessoesWeb::Iguais("abc", "abc"));
    EXPECT_FALSE(SessoesWeb::Iguais("abc", "abd"));
    // A prefix is not equal, and neither is empty against non-empty.
    EXPECT_FALSE(SessoesWeb::Iguais("abc", "ab"));
    EXPECT_FALSE(SessoesWeb::Iguais({}, "a"));
}

TEST(SessoesWeb, UmUsuarioQueEntraSemPararSoEncerraAsProprias) {
    qint64 agora = 0;
    SessoesWeb sessoes(1000000, [&agora] { return agora; });
    const SessoesWeb::Aberta outro = sessoes.abre(1, QStringLiteral("CAIXA"));
    std::vector<SessoesWeb::Aberta> proprias;
    // One user opens kMaximo + 10 sessions, one clock tick apart.
    for (qsizetype i = 0; i < SessoesWeb::kMaximo + 10; ++i) {
        ++agora;
        proprias.push_back(sessoes.abre(2, QStringLiteral("GARCOM")));
    }
    EXPECT_TRUE(sessoes.valida(outro.token)) << "another user's phone was logged out";
    EXPECT_TRUE(sessoes.valida(proprias.back().token));
    EXPECT_FALSE(sessoes.valida(proprias.front().token));
    int validas = 0;
    for (const SessoesWeb::Aberta& a : proprias) {
        validas += sessoes.valida(a.token) ? 1 : 0;
    }
    // Only the newest kPorUsuario of that user's sessions survive, and the other user's session is
    // untouched.
    EXPECT_EQ(validas, SessoesWeb::kPorUsuario);
}

TEST(LimiteTentativas, SeguraCadaVezMaisAPartirDoMaximoEEsqueceDepoisDaJanela) {
    qint64 agora = 0;
    // Three failures free; then 100, 200, 400, at most 500 after each further one.
    LimiteTentativas limite(3, 10000, 100, 500, [&agora] { return agora; });
    struct Passo {
        qint64 quando;
        bool falha;
        qint64 espera;
    };
    // Failures at 0 and 10 cost nothing; the third, at 20, holds until 120, so 1 remains at 119.
    // Each further failure doubles the hold, to 200 and then 400, capped at 500. At 1719 one unit
    // remains of the hold from 1220. At 11720, 10000 after the last failure at 1720, the count is
    // forgotten, so the failure at 11721 is free again.
    const Passo passos[] = {
        {0, true, 0},     {10, true, 0},    {20, true, 100}, // held from the third
        {119, false, 1},  {120, true, 200}, {320, true, 400},  {720, true, 500}, {1220, true, 500},
        {1719, false, 1}, {1720, false, 0}, {11720, false, 0}, // quiet for the window: forgotten
        {11721, true, 0},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.quando);
        agora = p.quando;
        if (p.falha) {
            limite.falhou("GARCOM");
        }
        EXPECT_EQ(limite.espera("GARCOM"), p.espera);
    }
    // Each name keeps its own count.
    EXPECT_EQ(limite.espera("CAIXA"), 0);

    // A try counted before its outcome gives its count back when it was right; a success
    // forgets the key.
    limite.falhou("GERENTE");
    limite.falhou("GERENTE");
    limite.falhou("GERENTE");
    // desconta gives back one of the three counts, leaving two and no hold. The next failure
    // brings the count back to three and holds again, and acertou then clears the name.
    limite.desconta("GERENTE");
    EXPECT_EQ(limite.espera("GERENTE"), 0);
    limite.falhou("GERENTE");
    EXPECT_GT(limite.espera("GERENTE"), 0);
    limite.acertou("GERENTE");
    EXPECT_EQ(limite.espera("GERENTE"), 0);
}

TEST(LimiteTentativas, MuitosNomesNaoCrescemSemFim) {
    qint64 agora = 0;
    // A single failure is enough to hold, and every time is long enough that nothing expires
    // during the loop.
    LimiteTentativas limite(1, 1000000, 1000000, 1000000, [&agora] { return agora; });
    limite.falhou("ALVO");
    for (qsizetype i = 0; i < LimiteTentativas::kChaves + 10; ++i) {
        ++agora;
        limite.falhou(QStringLiteral("NOME%1").arg(i));
    }
    // After more distinct names than kChaves, the newest name's failure must still hold.
    EXPECT_GT(limite.espera(QStringLiteral("NOME%1").arg(LimiteTentativas::kChaves + 9)), 0);
}

} // namespace
