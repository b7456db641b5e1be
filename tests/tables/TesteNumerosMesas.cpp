// Numbers in the table service as a Brazilian waiter types and reads them, whatever the locale of
// the machine: quantities and weights typed in both registration windows, their maximum, line
// totals stored in cents, and the formats of the board's items.
#include "tables/uFrmAbreRegistra.h"
#include "tables/uFrmAbreRegistra_multiplos.h"
#include "tables/uFrmMovMesas.h"
#include "tests/tables/uAmbienteQuadro.h"
#include "tests/tables/uProgramaMesas.h"
#include "tests/tables/uQuadroMesas.h"
#include "tests/tables/uVendaMesas.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/dados/uTextoCampo.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using Dialogos::Resposta;

namespace {

const QString kInvalida = QStringLiteral("não é uma quantidade válida. Digite um número, como 2 "
                                         "ou 1,5.");
const QString kQuantidadeMaxima = QStringLiteral("A quantidade máxima de um lançamento é 9.999.");
const QString kPesoMaximo = QStringLiteral("O peso máximo de um lançamento é 99.999 gramas.");
const QString kPesoInvalido = QStringLiteral("Valor inválido - Deseja digitar outro Peso?");

// The machines the program meets: a bare one, an American one and a Brazilian one.
const QList<QLocale> kLocais{QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                             QLocale(QLocale::Portuguese, QLocale::Brazil)};

class NumerosMesas : public AmbienteVenda {
protected:
    // What the simple window did with a typed quantity, opening a table with the product: the
    // quantity stored, or the warning shown with the window left open and nothing written. The
    // confirmation is answered when the quantity is expected to be taken.
    struct Registro {
        std::optional<double> quant;
        QString aviso;
    };
    Registro registraSimples(const QString& mesa, int produto, const QString& digitado,
                             bool aceita) {
        roteiro.limpa();
        TFrmAbreRegistra janela;
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
        escolheMesa(janela.ComboMesa, mesa);
        lookupEscolhe(produto);
        QTest::mouseClick(janela.SpeedButton1, Qt::LeftButton);
        janela.DbQuant->setFocus();
        QTest::keyClicks(janela.DbQuant, digitado);
        if (aceita) {
            roteiro.responde(Resposta::Sim);
        }
        QTest::mouseClick(janela.Frame->BtnConfirmar, Qt::LeftButton);
        if (janela.isVisible()) {
            EXPECT_EQ(roteiro.textos().size(), 1) << roteiro.textos().join('|').toStdString();
            QTest::mouseClick(janela.Frame->BtnCancelar, Qt::LeftButton);
            EXPECT_EQ(itens(), 0) << "nothing written";
            return {std::nullopt, roteiro.textos().value(0)};
        }
        EXPECT_EQ(roteiro.textos(), QStringList{kConfirma});
        const Registro r{ConsultaValor("select quant from mesas_itens").toDouble(), {}};
        ExecutaComando("delete from mesas_itens");
        ExecutaComando("delete from mesas_abertas");
        return r;
    }

    // The composite window's list after including the product with the weight answered, and the
    // texts of the boxes shown after the input box; a weight refused is not typed again.
    std::pair<QString, QStringList> incluiComposto(int produto, const QString& gramas,
                                                   bool aceita) {
        roteiro.limpa();
        TFrmAbreRegistra_multiplos janela;
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
        multiploEscolhe({produto});
        roteiro.responde(Resposta(gramas));
        if (!aceita) {
            roteiro.responde(Resposta::Nao);
        }
        QTest::mouseClick(janela.BtnIncluir, Qt::LeftButton);
        return {janela.ProdutosSelecionados->toPlainText(), roteiro.textos().mid(1)};
    }

    static int itens() { return ConsultaValor("select count(*) from mesas_itens").toInt(); }
    // How many lines of the account hold exactly that total.
    static int linhasComTotal(int idConta, double total) {
        return ConsultaValor("select count(*) from mesas_itens where id_mesa = :p and "
                             "preco_total = :v",
                             {{"p", idConta}, {"v", total}})
            .toInt();
    }
    static double totalDoItem(int id) {
        return ConsultaValor("select preco_total from mesas_itens where id = :p", {{"p", id}})
            .toDouble();
    }
};

// The same keys give the same quantity on every machine: a decimal comma, dots between
// thousands; a dot anywhere else, an exponent or a name of no number is refused in words.
TEST_F(NumerosMesas, QuantidadeDigitadaEhBrasileiraEmQualquerLocale) {
    mesa("7", "MESA SETE");
    const int suco = produtoAVenda("SUCO", 6, "N");
    const int queijo = produtoAVenda("QUEIJO", 40, "S");
    const struct {
        int produto;
        QString digitado;
        std::optional<double> quant; // stored, or else refused with kInvalida
    } casos[]{
        {suco, "1,5", 1.5},        {suco, "1,500", 1.5},
        {suco, "1.500", 1500},     {suco, "2", 2},
        {suco, "1.5", {}},         {suco, "0.500", {}},
        {suco, "1e2", {}},         {suco, "1,5E1", {}},
        {suco, "inf", {}},         {suco, "nan", {}},
        {queijo, "350", 0.35},     {queijo, "1.500", 1.5},
        {queijo, "350,5", 0.3505}, {queijo, "0.350", {}},
        {queijo, "3.5e2", {}},
    };
    for (const QLocale& local : kLocais) {
        QLocale::setDefault(local);
        for (const auto& c : casos) {
            SCOPED_TRACE((local.name() + " " + c.digitado).toStdString());
            const Registro r =
                registraSimples("MESA SETE", c.produto, c.digitado, c.quant.has_value());
            EXPECT_EQ(r.quant, c.quant);
            if (!c.quant) {
                EXPECT_EQ(r.aviso, '"' + c.digitado + "\" " + kInvalida);
            }
        }
    }
}

// One launch takes at most 9.999 units or 99.999 grams; beyond that the waiter is told the
// maximum and nothing is written.
TEST_F(NumerosMesas, QuantidadeEPesoTemMaximo) {
    mesa("7", "MESA SETE");
    const int suco = produtoAVenda("SUCO", 6, "N");
    const int queijo = produtoAVenda("QUEIJO", 40, "S");
    const struct {
        int produto;
        QString digitado;
        std::optional<double> quant;
        QString aviso{};
    } casos[]{
        {suco, "9999", 9999},
        {suco, "9.999", 9999},
        {suco, "9999,5", {}, kQuantidadeMaxima},
        {suco, "10.000", {}, kQuantidadeMaxima},
        {suco, "99999999999999999999", {}, kQuantidadeMaxima},
        {queijo, "99.999", 99.999},
        {queijo, "100000", {}, kPesoMaximo},
    };
    QLocale::setDefault(QLocale::c());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        const Registro r = registraSimples("MESA SETE", c.produto, c.digitado, c.quant.has_value());
        EXPECT_EQ(r.quant, c.quant);
        EXPECT_EQ(r.aviso, c.aviso);
    }
}

// The composite window reads grams the same way, refuses a weight beyond the maximum with a
// question that says so, and lists the quantity with the decimal comma.
TEST_F(NumerosMesas, PesoNoCompostoEmQualquerLocale) {
    const int queijo = produtoAVenda("QUEIJO", 50, "S");
    const QString linha = QStringLiteral("\n%1\tQUEIJO\t%2\tR$ 50,00\tR$ %3").arg(queijo);
    const QString kMaximoPergunta =
        QStringLiteral("O peso máximo de um lançamento é 99.999 gramas - Deseja digitar outro "
                       "Peso?");
    const QString kNaoIncluido = QStringLiteral("O Produto não foi incluído");
    const struct {
        QString gramas;
        QString lista;
        QStringList mostrados;
    } casos[]{
        {"250", linha.arg("0,25", "12,50"), {}},
        {"1.500", linha.arg("1,5", "75,00"), {}},
        {"99.999", linha.arg("99,999", "4.999,95"), {}},
        {"100.000", "", {kMaximoPergunta, kNaoIncluido}},
        {"1e3", "", {kPesoInvalido, kNaoIncluido}},
        {"0.250", "", {kPesoInvalido, kNaoIncluido}},
    };
    for (const QLocale& local : kLocais) {
        QLocale::setDefault(local);
        for (const auto& c : casos) {
            SCOPED_TRACE((local.name() + " " + c.gramas).toStdString());
            const auto [lista, mostrados] = incluiComposto(queijo, c.gramas, !c.lista.isEmpty());
            EXPECT_EQ(lista, c.lista);
            EXPECT_EQ(mostrados, c.mostrados);
        }
    }
}

// 350 g at 59,90 cost 20,965: a product that rounds ("A") stores each line as 20,97, so two of
// them print 20,97 twice under a total of 41,94, on the board and in the account. A line stored
// before keeps its value.
TEST_F(NumerosMesas, TotalDaLinhaGravadoEmCentavos) {
    const int idMesa = mesa("3", "MESA TRES");
    const int picanha = produtoAVenda("PICANHA", 59.9, "S");
    ExecutaComando("update produtos set iat = 'A' where id = :p", {{"p", picanha}});
    const TDmTrevalo::ItemMesa linha{picanha, "PICANHA", 0.35, 59.9, 0.35 * 59.9};
    const int idConta = trevalo.AbreMesaComItens(idMesa, {linha});
    ASSERT_GT(idConta, 0);
    EXPECT_EQ(valorNoBanco(idConta), 20.97);
    ASSERT_TRUE(trevalo.RegistraItensMesa(idConta, {linha}));
    const QList<TDmTrevalo::ItemMesa> metades{{picanha, "PICANHA", 1, 0.125, 0.125},
                                              {picanha, "PICANHA", 1, -0.125, -0.125}};
    const int outra = trevalo.AbreMesaComItens(mesa("4"), metades);
    ASSERT_GT(outra, 0);
    const int antiga = item(outra, 20.965);

    EXPECT_EQ(linhasComTotal(idConta, 20.97), 2);
    EXPECT_EQ(valorNoBanco(idConta), 41.94);
    EXPECT_EQ(linhasComTotal(outra, 0.13), 1) << "half away from zero";
    EXPECT_EQ(linhasComTotal(outra, -0.13), 1) << "half away from zero";
    EXPECT_EQ(totalDoItem(antiga), 20.965);

    QLocale::setDefault(QLocale::c());
    TFrmMovMesas& quadro = abre();
    clicaMesa(quadro, "3");
    quadro.AdicionaTodos1->trigger();
    const QString conta = quadro.Memo1->toPlainText();
    EXPECT_EQ(conta.count("= R$ 20,97"), 2) << conta.toStdString();
    EXPECT_TRUE(conta.endsWith("VALOR TOTAL DO PEDIDO  -> R$ 41,94")) << conta.toStdString();
}

// The data module's creation gives the items their quantity format and the amounts the money
// mask of the fiscal configuration: the board's grid shows 2 units as 2,000 and 350 g as 0,350.
TEST_F(NumerosMesas, FormatosDosItensEValoresDaMesa) {
    QFile ini(pasta.filePath("ArqVerifica.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[GERAL]\r\nDECIMAIS=2\r\n");
    ini.close();
    trevalo.DataModuleCreate();
    const QString mascara = QStringLiteral("###,###,###,##0.00");
    const QString quantidade = QStringLiteral("###,###,###0.000");
    const struct {
        dataset::ClientDataSet& view;
        const char* campo;
        const QString& formato;
    } formatos[]{
        {trevalo.CdsMesasAbertas, "VALOR", mascara},
        {trevalo.CdsMesasItens, "QUANT", quantidade},
        {trevalo.CdsMesasItens, "PRECO_UNIT", mascara},
        {trevalo.CdsMesasItens, "PRECO_TOTAL", mascara},
    };
    for (const auto& f : formatos) {
        SCOPED_TRACE(f.campo);
        EXPECT_EQ(f.view.campo(f.campo).formatoExibicao, f.formato);
        EXPECT_EQ(f.view.campo(f.campo).formatoEdicao, f.formato);
    }

    const int idConta = mesaAberta("5");
    const int cafe = item(idConta, 9);
    const int queijo = item(idConta, 1234.5);
    ExecutaComando("update mesas_itens set quant = iif(id = :c, 2, 0.35) where id in (:c, :q)",
                   {{"c", cafe}, {"q", queijo}});
    QLocale::setDefault(QLocale::c());
    TFrmMovMesas& quadro = abre();
    clicaMesa(quadro, "5");
    QAbstractItemModel* grade = quadro.DBGrid2->model();
    ASSERT_EQ(grade->rowCount(), 2);
    const int coluna = 2; // "Quant."
    EXPECT_EQ(grade->headerData(coluna, Qt::Horizontal).toString(), "Quant.");
    EXPECT_EQ(grade->index(0, coluna).data().toString(), "2,000");
    EXPECT_EQ(grade->index(1, coluna).data().toString(), "0,350");
    EXPECT_EQ(TextoExibicao(trevalo.CdsMesasItens.campo("PRECO_TOTAL"), 1234.5), "1.234,50");
}

} // namespace
