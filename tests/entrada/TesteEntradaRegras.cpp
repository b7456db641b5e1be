// The rules under every window's fields: which characters the database holds, how typed text
// becomes a value, how the engine's refusals read, and the amounts the fixed point can carry.
#include "lib/uLibrary.h"
#include "lib/uPontoFixo.h"
#include "platform/fb/FbErro.h"
#include "platform/print/uWindows1252.h"
#include "products/uValorComposicao.h"
#include "tables/uRegistroItens.h"
#include "tests/apoio/uBancoTeste.h"
#include "tests/entrada/uEntradasHostis.h"
#include "tests/ui/uImpressaoQt.h"
#include "ui/dados/uTextoCampo.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>

using dataset::DefCampo;
using dataset::TipoCampo;

namespace {

const QString kForaDoCodigo = QStringLiteral("caracteres que não podem ser gravados");
const QString kForaDoTamanho = QStringLiteral("o campo aceita até");

TEST(RegrasEntrada, CaracteresQueOBancoNaoGuarda) {
    const struct {
        QString texto;
        QString fora;
    } casos[]{
        {hostil::kVazio, {}},
        {hostil::kAcentos, {}},
        {hostil::kInjecao, {}},
        {hostil::kEmoji + hostil::kEmoji, QStringLiteral("😀")},
        {hostil::kCJK + QStringLiteral("漢"), hostil::kCJK},
        {hostil::kEmojisLongos, QStringLiteral("😀")},
        // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D name no character in the code page.
        {QString(QChar(0x81)), QString(QChar(0x81))},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ForaDeWindows1252(c.texto), c.fora) << c.texto.left(20).toStdString();
    }
}

// A text field of 20 characters and a whole-number field, as the edits and grid cells read them.
TEST(RegrasEntrada, TextoDigitadoViraValorOuERecusado) {
    const DefCampo texto{QStringLiteral("NUMERO_MESA"), TipoCampo::Texto, 20};
    const DefCampo memo{QStringLiteral("OBS"), TipoCampo::Memo, 0};
    const DefCampo inteiro{QStringLiteral("ID"), TipoCampo::Inteiro};
    const DefCampo real{QStringLiteral("QUANT"), TipoCampo::Real};
    const struct {
        const DefCampo& campo;
        QString digitado;
        QVariant valor;   // when accepted
        QString recusa{}; // a piece of the message when refused
    } casos[]{
        {texto, hostil::kVazio, {}},
        {texto, hostil::kEspacos, {}},
        {texto, hostil::kInjecao.left(20), hostil::kInjecao.left(20)},
        {texto, hostil::kVinteNoves, hostil::kVinteNoves},
        {texto, hostil::kAcentos, hostil::kAcentos},
        {texto, hostil::kInjecao, {}, kForaDoTamanho},
        {texto, hostil::kEmoji, {}, kForaDoCodigo},
        {texto, hostil::kCJK, {}, kForaDoCodigo},
        {memo, hostil::kLongo, hostil::kLongo},
        {memo, hostil::kEmoji, {}, kForaDoCodigo},
        {inteiro, hostil::kNegativo, -1},
        {inteiro, hostil::kLetras, {}, QStringLiteral("'abc' is not a valid integer value")},
        {inteiro, hostil::kVinteNoves, {}, QStringLiteral("is not a valid integer value")},
        {inteiro, hostil::kEmoji, {}, QStringLiteral("is not a valid integer value")},
        {real, hostil::kExpoente, 1e300},
        {real, hostil::kNaoNumero, {}, QStringLiteral("is not a valid floating point value")},
        {real, hostil::kInfinito, {}, QStringLiteral("is not a valid floating point value")},
        {real, QStringLiteral("1e400"), {}, QStringLiteral("is not a valid floating point value")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.campo.nome + QLatin1Char(' ') + c.digitado.left(30)).toStdString());
        try {
            const QVariant v = ValorDoTexto(c.campo, c.digitado);
            EXPECT_TRUE(c.recusa.isEmpty()) << "accepted " << v.toString().left(30).toStdString();
            EXPECT_EQ(v, c.valor);
        } catch (const fb::Erro& e) {
            EXPECT_FALSE(c.recusa.isEmpty()) << e.mensagem().toStdString();
            EXPECT_TRUE(e.mensagem().contains(c.recusa)) << e.mensagem().toStdString();
        }
    }
}

// Values the columns cannot hold, sent as parameters: each is refused in the user's words and no
// row is left behind, whether the engine or the parameter layer refuses it.
TEST(RegrasEntrada, BancoRecusaEmPalavrasDoUsuarioSemGravarNada) {
    BancoTeste banco;
    const QString kCaracteres = QStringLiteral("O texto tem caracteres que o banco de dados não");
    const QString kTexto = QStringLiteral("O texto é maior do que o campo aceita");
    const QString kNumero = QStringLiteral("O número está fora do que o campo aceita");
    const QString mesa = QStringLiteral("insert into mesas (id, numero_mesa) values (:pID, :pNum)");
    const QString conta = QStringLiteral("insert into mesas_abertas (id, id_mesa, status, valor) "
                                         "values (1, 1, 0, :pValor)");
    const struct {
        const char* nome;
        const QString& sql;
        dataset::Parametros parametros;
        const QString& mensagem;
    } casos[]{
        {"emoji", mesa, {{"pID", 1}, {"pNum", hostil::kEmoji}}, kCaracteres},
        {"ideogram", mesa, {{"pID", 1}, {"pNum", hostil::kCJK}}, kCaracteres},
        {"undefined byte", mesa, {{"pID", 1}, {"pNum", QString(QChar(0x9D))}}, kCaracteres},
        {"one over the size", mesa, {{"pID", 1}, {"pNum", QString(21, 'X')}}, kTexto},
        {"10,000 emojis", mesa, {{"pID", 1}, {"pNum", hostil::kEmojisLongos}}, kTexto},
        // 80,000 bytes: the length once wrapped to 14,464 on its way to the engine.
        {"20,000 emojis", mesa, {{"pID", 1}, {"pNum", hostil::kEmojisLongos.repeated(2)}}, kTexto},
        {"65,540 letters", mesa, {{"pID", 1}, {"pNum", QString(65540, 'A')}}, kTexto},
        {"identifier beyond 32 bits", mesa, {{"pID", 99999999999LL}, {"pNum", "1"}}, kNumero},
        {"not a number", conta, {{"pValor", std::nan("")}}, kNumero},
        {"infinity", conta, {{"pValor", std::numeric_limits<double>::infinity()}}, kNumero},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            ExecutaComando(c.sql, c.parametros);
            ADD_FAILURE() << "written";
        } catch (const fb::Erro& e) {
            EXPECT_TRUE(TextoErroBanco(e).startsWith(c.mensagem))
                << TextoErroBanco(e).toStdString() << " / " << e.mensagem().toStdString();
        }
    }
    EXPECT_EQ(ConsultaValor("select (select count(*) from mesas) + "
                            "(select count(*) from mesas_abertas) from rdb$database")
                  .toInt(),
              0);
    // What the code page holds goes in and comes back unchanged.
    ExecutaComando(mesa, {{"pID", 2}, {"pNum", hostil::kAcentos}});
    EXPECT_EQ(ConsultaValor("select numero_mesa from mesas where id = 2"), hostil::kAcentos);
}

TEST(RegrasEntrada, PontoFixoRecusaOQueNaoCabe) {
    const struct {
        double valor;
        std::optional<qint64> decimos;
    } casos[]{
        {1.23456, 12346},
        {-0.00005, -1},
        {9.2e14, qint64(9.2e18)},
        {1e15, std::nullopt},
        {-1e300, std::nullopt},
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        if (c.decimos) {
            EXPECT_EQ(QuatroCasas(c.valor), *c.decimos);
        } else {
            EXPECT_THROW(QuatroCasas(c.valor), std::overflow_error);
        }
    }
    EXPECT_THROW(SomaQuatroCasas(std::numeric_limits<qint64>::max(), 1), std::overflow_error);
    EXPECT_DOUBLE_EQ(ValorComposicao(2.5, 1.23456), 3.0865);
    // Each factor fits; their product does not.
    EXPECT_THROW(ValorComposicao(9e14, 100), std::overflow_error);
    EXPECT_THROW(ValorComposicao(1e300, 2), std::overflow_error);
}

// The quantity box of the simple registration window and the weight box of the composite one:
// the value taken, or that the text is refused.
TEST(RegrasEntrada, QuantidadeEPesoDigitados) {
    const struct {
        QString texto;
        std::optional<double> quantidade; // a product sold by the unit
        std::optional<double> peso;       // grams in the composite window, in kilograms
    } casos[]{
        {hostil::kVazio, std::nullopt, std::nullopt},
        {hostil::kEspacos, std::nullopt, std::nullopt},
        {hostil::kLetras, std::nullopt, std::nullopt},
        {QStringLiteral("1,5"), 1.5, std::nullopt},
        {QStringLiteral("350"), 350, 0.35},
        {QStringLiteral("0"), 0, 0},
        {hostil::kNegativo, -1, std::nullopt},
        {hostil::kExpoente, std::nullopt, std::nullopt},
        {hostil::kVinteNoves, std::nullopt, std::nullopt},
        {hostil::kNaoNumero, std::nullopt, std::nullopt},
        {hostil::kInfinito, std::nullopt, std::nullopt},
        {QStringLiteral("-inf"), std::nullopt, std::nullopt},
        {hostil::kInjecao, std::nullopt, std::nullopt},
        {hostil::kEmoji, std::nullopt, std::nullopt},
        {hostil::kLongo, std::nullopt, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.left(30).toStdString());
        const QuantidadeLida quantidade = QuantidadeDigitada(c.texto, false);
        EXPECT_EQ(quantidade.quant, c.quantidade);
        EXPECT_EQ(quantidade.recusa.isEmpty(), c.quantidade || c.texto.trimmed().isEmpty());
        const QuantidadeLida peso = PesoDigitado(c.texto);
        EXPECT_EQ(peso.quant, c.peso);
        EXPECT_EQ(peso.recusa.isEmpty(), c.peso.has_value());
    }
}

} // namespace
