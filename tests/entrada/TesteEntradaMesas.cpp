// Hostile text in the table-service windows: the quantity of the simple registration, the weight
// of the composite one and the board's bill pane. A quantity that is not one is refused and
// nothing is written; a bill whose amounts the fixed point cannot carry says so.
#include "tables/uFrmAbreRegistra.h"
#include "tables/uFrmAbreRegistra_multiplos.h"
#include "tables/uFrmMovMesas.h"
#include "tests/entrada/uDigitacao.h"
#include "tests/entrada/uEntradasHostis.h"
#include "tests/tables/uAmbienteQuadro.h"
#include "tests/tables/uProgramaMesas.h"
#include "tests/tables/uVendaMesas.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using Dialogos::Resposta;

namespace {

const QString kTodosOsDados = QStringLiteral("É necessários informar todos os dados!!!");
const QString kQuantidade = QStringLiteral("não é uma quantidade válida");
const QString kPesoInvalido = QStringLiteral("Valor inválido - Deseja digitar outro Peso?");
const QString kNaoIncluido = QStringLiteral("O Produto não foi incluído");
const QString kQuantidadeMaxima = QStringLiteral("A quantidade máxima de um lançamento é 9.999.");
const QString kPesoMaximo = QStringLiteral("O peso máximo de um lançamento é 99.999 gramas");

class EntradaAtendimento : public AmbienteVenda {
protected:
    static int itens() { return ConsultaValor("select count(*) from mesas_itens").toInt(); }
};

// One row per text typed into the quantity box, for a product sold by the unit and for one sold
// by weight (grams); the expected quantity stored, or the message of the refusal.
TEST_F(EntradaAtendimento, QuantidadeDoRegistroSimples) {
    const int idMesa = mesa("7", "MESA SETE");
    const int suco = produtoAVenda("SUCO", 6, "N");
    const int queijo = produtoAVenda("QUEIJO", 40, "S");
    const struct {
        int produto;
        QString digitado;
        std::optional<double> quant;
        QString recusa{};
    } casos[]{
        {suco, hostil::kVazio, {}, kTodosOsDados},
        {suco, hostil::kEspacos, {}, kTodosOsDados},
        {suco, hostil::kLetras, {}, kQuantidade},
        {suco, hostil::kLongo, {}, kQuantidade},
        {suco, hostil::kNegativo, {}, kTodosOsDados},
        {suco, hostil::kNaoNumero, {}, kQuantidade},
        {suco, hostil::kInfinito, {}, kQuantidade},
        {suco, hostil::kAspa, {}, kQuantidade},
        {suco, hostil::kComentario, {}, kQuantidade},
        {suco, hostil::kBloco, {}, kQuantidade},
        {suco, hostil::kInjecao, {}, kQuantidade},
        {suco, hostil::kEmoji, {}, kQuantidade},
        {suco, hostil::kCJK, {}, kQuantidade},
        {suco, QStringLiteral("2,5"), 2.5},
        {suco, hostil::kExpoente, {}, kQuantidade},
        {suco, hostil::kVinteNoves, {}, kQuantidadeMaxima},
        {queijo, hostil::kNegativo, {}, kTodosOsDados},
        {queijo, hostil::kNaoNumero, {}, kQuantidade},
        {queijo, QStringLiteral("350"), 0.35},
        {queijo, hostil::kVinteNoves, {}, kPesoMaximo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.left(30).toStdString());
        roteiro.limpa();
        const int antes = itens();
        TFrmAbreRegistra janela;
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        const int linha = janela.ComboMesa->findText("MESA SETE");
        janela.ComboMesa->setCurrentIndex(linha);
        emit janela.ComboMesa->activated(linha);
        lookupEscolhe(c.produto);
        QTest::mouseClick(janela.SpeedButton1, Qt::LeftButton);
        Digita(janela.DbQuant, c.digitado);
        if (c.quant) {
            roteiro.responde(Resposta::Sim);
        }
        QTest::mouseClick(janela.Frame->BtnConfirmar, Qt::LeftButton);
        if (!c.quant) {
            ASSERT_EQ(roteiro.textos().size(), 1) << roteiro.textos().join('|').toStdString();
            EXPECT_TRUE(roteiro.textos().first().contains(c.recusa))
                << roteiro.textos().first().toStdString();
            EXPECT_TRUE(janela.isVisible());
            EXPECT_EQ(itens(), antes) << "nothing written";
            continue;
        }
        EXPECT_EQ(roteiro.textos(), QStringList{kConfirma});
        EXPECT_FALSE(janela.isVisible());
        EXPECT_EQ(ConsultaValor("select quant from mesas_itens order by id desc rows 1").toDouble(),
                  *c.quant);
        ExecutaComando("delete from mesas_itens");
        ExecutaComando("delete from mesas_abertas where id_mesa = :p", {{"p", idMesa}});
    }
}

// One row per text answered in the weight box: a whole, non-negative number of grams up to the
// maximum is taken; anything else asks again, and No leaves the product out.
TEST_F(EntradaAtendimento, PesoDoRegistroComposto) {
    mesa("8", "MESA OITO");
    const int queijo = produtoAVenda("QUEIJO", 40, "S");
    const QString kPesoMaximoPergunta = kPesoMaximo + " - Deseja digitar outro Peso?";
    const struct {
        QString digitado;
        std::optional<double> quant;
        QString pergunta = kPesoInvalido;
    } casos[]{
        {hostil::kVazio, {}},
        {hostil::kEspacos, {}},
        {hostil::kLetras, {}},
        {hostil::kLongo, {}},
        {hostil::kNegativo, {}},
        {hostil::kExpoente, {}},
        {hostil::kVinteNoves, {}, kPesoMaximoPergunta},
        {hostil::kNaoNumero, {}},
        {hostil::kInjecao, {}},
        {hostil::kEmoji, {}},
        {hostil::kCJK, {}},
        {QStringLiteral("0"), 0},
        {QStringLiteral("350"), 0.35},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.left(30).toStdString());
        roteiro.limpa();
        TFrmAbreRegistra_multiplos janela;
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        multiploEscolhe({queijo});
        roteiro.responde(Resposta(c.digitado));
        if (!c.quant) {
            roteiro.responde(Resposta::Nao);
        }
        QTest::mouseClick(janela.BtnIncluir, Qt::LeftButton);
        if (!c.quant) {
            EXPECT_EQ(roteiro.textos(),
                      (QStringList{"Insira o peso em GRAMAS:", c.pergunta, kNaoIncluido}));
            EXPECT_TRUE(janela.ProdutosSelecionados->toPlainText().isEmpty());
            continue;
        }
        EXPECT_EQ(roteiro.textos(), QStringList{"Insira o peso em GRAMAS:"});
        const dataset::ClientDataSet& escolhidos = janela.CdsAuxiliar2;
        ASSERT_EQ(escolhidos.quantidade(), 1);
        EXPECT_EQ(escolhidos.valor(0, escolhidos.indiceCampo("QUANT")).toDouble(), *c.quant);
    }
    EXPECT_EQ(itens(), 0);
}

// The bill pane takes any text in capitals, and a bill whose amounts are beyond the fixed point
// is refused in words instead of showing a wrapped total.
TEST_F(EntradaAtendimento, PainelDaContaNoQuadro) {
    const int conta = mesaAberta("9");
    const int id = item(conta, 1e300, QStringLiteral("N"), produtoAVenda("CARO", 1, "N"));
    ExecutaComando("update mesas_itens set quant = 1e300, preco_unit = 1 where id = :p",
                   {{"p", id}});
    TFrmMovMesas quadro;
    quadro.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&quadro));
    for (const QString& t : {hostil::kEmoji, hostil::kCJK, hostil::kInjecao, hostil::kLongo}) {
        quadro.Memo1->clear();
        quadro.Memo1->setFocus();
        QApplication::clipboard()->setText(t);
        QTest::keyClick(quadro.Memo1, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(quadro.Memo1->toPlainText(), t.toUpper());
    }
    QTest::mouseClick(quadro.Mesas[0], Qt::LeftButton);
    roteiro.limpa();
    quadro.AdicionaTodos1->trigger();
    ASSERT_EQ(roteiro.textos().size(), 1);
    EXPECT_TRUE(roteiro.textos().first().contains("passa do limite dos cálculos em dinheiro"));
    EXPECT_FALSE(quadro.Memo1->toPlainText().contains("VALOR TOTAL DO PEDIDO"));
}

} // namespace
