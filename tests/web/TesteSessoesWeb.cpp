// The sessions' tokens and their lifetime, and the hold on repeated failed logins.
#include "web/uSessoesWeb.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(SessoesWeb, TokensSaoLongosAleatoriosEServemSoAoQueFoiAberto) {
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    QSet<QByteArray> vistos;
    for (int i = 0; i < 2000; ++i) {
        const QByteArray s = SessoesWeb::NovoSegredo();
        ASSERT_TRUE(forma.match(QString::fromLatin1(s)).hasMatch()) << s.toStdString();
        vistos.insert(s);
    }
    EXPECT_EQ(vistos.size(), 2000);

    qint64 agora = 0;
    SessoesWeb sessoes(1000, [&agora] { return agora; });
    const SessoesWeb::Aberta a = sessoes.abre(7, QStringLiteral("GARCOM"));
    EXPECT_NE(a.token, a.csrf);
    ASSERT_TRUE(sessoes.valida(a.token));
    EXPECT_EQ(sessoes.valida(a.token)->idUsuario, 7);
    EXPECT_EQ(sessoes.valida(a.token)->csrf, a.csrf);
    EXPECT_FALSE(sessoes.valida(a.csrf)) << "the write token is no session";
    EXPECT_FALSE(sessoes.valida(a.token.chopped(1)));
    EXPECT_FALSE(sessoes.valida({}));

    // Use moves the end on; idleness past the duration ends it for good.
    agora = 900;
    EXPECT_TRUE(sessoes.valida(a.token));
    agora = 1800;
    EXPECT_TRUE(sessoes.valida(a.token));
    agora = 2800;
    EXPECT_FALSE(sessoes.valida(a.token));
    agora = 2801;
    EXPECT_FALSE(sessoes.valida(a.token));

    const SessoesWeb::Aberta b = sessoes.abre(8, QStringLiteral("CAIXA"));
    sessoes.encerra(b.token);
    EXPECT_FALSE(sessoes.valida(b.token));
}

TEST(SessoesWeb, CheioOQueEstaMaisPertoDoFimDaLugar) {
    qint64 agora = 0;
    SessoesWeb sessoes(1000000, [&agora] { return agora; });
    const SessoesWeb::Aberta primeira = sessoes.abre(1, QStringLiteral("A"));
    agora = 1;
    const SessoesWeb::Aberta segunda = sessoes.abre(2, QStringLiteral("B"));
    agora = 2;
    for (qsizetype i = 2; i < SessoesWeb::kMaximo; ++i) {
        sessoes.abre(3, QStringLiteral("C"));
    }
    EXPECT_TRUE(sessoes.valida(primeira.token)); // used: now the furthest from its end
    sessoes.abre(4, QStringLiteral("D"));
    EXPECT_TRUE(sessoes.valida(primeira.token));
    EXPECT_FALSE(sessoes.valida(segunda.token));
}

TEST(SessoesWeb, SegredosComparadosPorInteiro) {
    EXPECT_TRUE(SessoesWeb::Iguais("abc", "abc"));
    EXPECT_FALSE(SessoesWeb::Iguais("abc", "abd"));
    EXPECT_FALSE(SessoesWeb::Iguais("abc", "ab"));
    EXPECT_FALSE(SessoesWeb::Iguais({}, "a"));
}

TEST(LimiteTentativas, SeguraAChaveAteAJanelaPassar) {
    qint64 agora = 0;
    LimiteTentativas limite(3, 1000, [&agora] { return agora; });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(limite.espera("GARCOM"), 0);
        limite.falhou("GARCOM");
        agora += 100;
    }
    EXPECT_EQ(limite.espera("GARCOM"), 700);
    EXPECT_EQ(limite.espera("CAIXA"), 0);
    agora = 1000;
    EXPECT_EQ(limite.espera("GARCOM"), 0);

    // Failures spread wider than the window never add up to a hold.
    for (int i = 0; i < 6; ++i) {
        limite.falhou("CAIXA");
        agora += 600;
    }
    EXPECT_EQ(limite.espera("CAIXA"), 0);

    limite.falhou("GERENTE");
    limite.falhou("GERENTE");
    limite.acertou("GERENTE");
    limite.falhou("GERENTE");
    EXPECT_EQ(limite.espera("GERENTE"), 0);
}

TEST(LimiteTentativas, MuitosNomesNaoCrescemSemFim) {
    qint64 agora = 0;
    LimiteTentativas limite(1, 1000000, [&agora] { return agora; });
    limite.falhou("ALVO");
    for (qsizetype i = 0; i < LimiteTentativas::kChaves + 10; ++i) {
        ++agora;
        limite.falhou(QStringLiteral("NOME%1").arg(i));
    }
    EXPECT_GT(limite.espera(QStringLiteral("NOME%1").arg(LimiteTentativas::kChaves + 9)), 0);
}

} // namespace
