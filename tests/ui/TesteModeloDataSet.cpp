/*
 * Checks how a field definition turns values into display and edit text, reads typed text back and
 * derives an input mask, then how ModeloDataSet and DbGrid mirror a ClientDataSet reached through
 * a FonteDados. The Modelo fixture fills a three-row table and hands it to the source. Each test
 * attaches a model or grid and drives the dataset or the view, checking that rows, signals, styles
 * and the current row follow both ways. RoteiroDialogos records error boxes, and two pixel helpers
 * judge how a selected row is drawn.
 */
#include "platform/fb/FbErro.h"
#include "tests/ui/uRoteiroDialogos.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uTextoCampo.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using dataset::ClientDataSet;
using dataset::DefCampo;
using dataset::TipoCampo;

namespace {

// Each case also reads the edit text back to the value. PRECO shows 1234.5 as "1.234,50", a dot
// grouping thousands and a comma for decimals, but edits it as "1234,50" without the group dot;
// QUANT has no format and keeps all of 0.125's decimals.
TEST(TextoCampo, ExibicaoEdicaoELeituraPeloFormatoDoCampo) {
    const DefCampo preco{.nome = "PRECO",
                         .tipo = TipoCampo::Real,
                         .formatoExibicao = "###,##0.00",
                         .formatoEdicao = "###,##0.00"};
    const DefCampo quantidade{.nome = "QUANT", .tipo = TipoCampo::Real};
    const DefCampo codigo{.nome = "ID", .tipo = TipoCampo::Inteiro};
    const DefCampo data{.nome = "DATA",
                        .tipo = TipoCampo::Data,
                        .formatoExibicao = "dd/mm/yyyy",
                        .formatoEdicao = "!99/99/0000;1; "};
    const DefCampo hora{.nome = "HORA",
                        .tipo = TipoCampo::Hora,
                        .formatoExibicao = "hh:mm",
                        .formatoEdicao = "!90:00;1;"};
    struct Caso {
        const DefCampo& campo;
        QVariant valor;
        const char* exibicao;
        const char* edicao;
    };
    const Caso casos[] = {
        {preco, 1234.5, "1.234,50", "1234,50"},
        {preco, -0.5, "-0,50", "-0,50"},
        {preco, QVariant(), "", ""},
        {quantidade, 0.125, "0,125", "0,125"},
        {codigo, 42, "42", "42"},
        {data, QDate(2024, 2, 9), "09/02/2024", "09/02/2024"},
        {hora, QTime(14, 5), "14:05", "14:05"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.exibicao);
        EXPECT_EQ(TextoExibicao(c.campo, c.valor), QString::fromUtf8(c.exibicao));
        EXPECT_EQ(TextoEdicao(c.campo, c.valor), QString::fromUtf8(c.edicao));
        // What an edit shows reads back as the same value.
        EXPECT_EQ(ValorDoTexto(c.campo, TextoEdicao(c.campo, c.valor)), c.valor);
    }

    // As these expectations show, the mask swaps the edit format's digit placeholders ('9' and
    // '0'), drops the leading '!' and the middle ';1', and keeps the last part as the blank
    // character, or '_' when that part is empty as for HORA; PRECO has no edit format and so no
    // mask.
    EXPECT_EQ(MascaraEntrada(data), QStringLiteral("00/00/9999; "));
    EXPECT_EQ(MascaraEntrada(hora), QStringLiteral("09:99;_"));
    EXPECT_EQ(MascaraEntrada(preco), QString());
    // An all-blank date is null, not an error; blanks before digits are skipped, so " 1/ 2/2024"
    // reads day first as 1 February 2024.
    EXPECT_EQ(ValorDoTexto(data, QStringLiteral("  /  /    ")), QVariant());
    EXPECT_EQ(ValorDoTexto(data, QStringLiteral(" 1/ 2/2024")), QVariant(QDate(2024, 2, 1)));
    EXPECT_EQ(ValorDoTexto(preco, QStringLiteral("1.234,5")), QVariant(1234.5));
    // A dot only separates thousands: "2.500" is two thousand five hundred, "2.5" no number.
    EXPECT_EQ(ValorDoTexto(preco, QStringLiteral("2.500")), QVariant(2500.0));
    EXPECT_THROW(ValorDoTexto(preco, QStringLiteral("2.5")), fb::Erro);

    const std::pair<const DefCampo&, const char*> invalidos[] = {
        {codigo, "'12a' is not a valid integer value"},
        {preco, "'12a' is not a valid floating point value"},
        {data, "'12a' is not a valid date"},
        {hora, "'12a' is not a valid time"},
    };
    for (const auto& [campo, mensagem] : invalidos) {
        SCOPED_TRACE(mensagem);
        // A try block instead of EXPECT_THROW, so the fb::Erro message can be compared too.
        try {
            ValorDoTexto(campo, QStringLiteral("12a"));
            ADD_FAILURE() << "accepted";
        } catch (const fb::Erro& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(mensagem));
        }
    }
}

class Modelo : public ::testing::Test {
protected:
    // Each row is appended, defined and posted; row 1 (SUCO, 1234.5) is the cancelled one. The
    // cursor goes to row 0 before the source is attached, and the tests start from that row.
    void SetUp() override {
        ds.criaDataSet();
        for (const auto& [id, item, preco, cancelado] :
             {std::tuple{1, "CAFE", 4.5, "N"}, {2, "SUCO", 1234.5, "S"}, {3, "AGUA", 3.0, "N"}}) {
            ds.acrescenta();
            ds.define("ID", id);
            ds.define("ITEM", item);
            ds.define("PRECO", preco);
            ds.define("CANCELADO", cancelado);
            ds.posta();
        }
        ds.primeiro();
        fonte.defineDataSet(&ds);
    }

    QString texto(const QAbstractItemModel& m, int linha, int coluna,
                  int papel = Qt::DisplayRole) const {
        return m.data(m.index(linha, coluna), papel).toString();
    }

    // Built before the dataset and source and destroyed after them; meanwhile it answers the
    // dialog service, so an error such as a missing ID lands in textos() instead of a box.
    RoteiroDialogos roteiro;
    ClientDataSet ds{{{.nome = "ID", .tipo = TipoCampo::Inteiro, .obrigatorio = true},
                      {.nome = "ITEM", .rotulo = "Produto"},
                      {.nome = "PRECO", .tipo = TipoCampo::Real, .formatoExibicao = "###,##0.00"},
                      {.nome = "CANCELADO", .tamanho = 1}}};
    FonteDados fonte;
};

TEST_F(Modelo, ColunasEscolhidasComTitulosETextosFormatados) {
    ModeloDataSet m;
    // Fatal mode stops the test on any mismatch between the model's signals and its contents as
    // the dataset changes underneath.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.defineFonte(&fonte);
    EXPECT_EQ(m.columnCount(), 4);
    // A column without its own title takes the field's label, so ITEM shows "Produto". A name that
    // matches no field still gets a column, titled with that name and with empty cells.
    m.defineColunas({{"PRECO", "Preço Unit."}, {"ITEM"}, {"FALTA"}});
    ASSERT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Preço Unit."));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Produto"));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("FALTA"));
    EXPECT_EQ(texto(m, 1, 0), QStringLiteral("1.234,50"));
    EXPECT_EQ(texto(m, 1, 1), QStringLiteral("SUCO"));
    EXPECT_EQ(texto(m, 1, 2), QString());
    EXPECT_EQ(m.data(m.index(1, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(m.data(m.index(1, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignLeft | Qt::AlignVCenter);
}

TEST_F(Modelo, AcompanhaInclusaoCancelamentoExclusaoEFechamento) {
    ModeloDataSet m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.defineFonte(&fonte);
    QSignalSpy mudou(&m, &QAbstractItemModel::dataChanged);
    EXPECT_EQ(m.rowCount(), 3);

    // The appended row shows at once as row 3, with the edit buffer's values visible before
    // posting and dataChanged emitted; cancela takes it away again.
    ds.acrescenta();
    EXPECT_EQ(m.rowCount(), 4);
    ds.define("ITEM", "PAO");
    EXPECT_EQ(texto(m, 3, 1), QStringLiteral("PAO")) << "the edit buffer shows while editing";
    EXPECT_FALSE(mudou.isEmpty());
    ds.cancela();
    EXPECT_EQ(m.rowCount(), 3);

    ds.vaiPara(1);
    ds.exclui();
    EXPECT_EQ(m.rowCount(), 2);
    EXPECT_EQ(texto(m, 1, 1), QStringLiteral("AGUA"));

    ds.fecha();
    EXPECT_EQ(m.rowCount(), 0);
    ds.abre();
    EXPECT_EQ(m.rowCount(), 0) << "an in-memory table opens empty";
}

// The estiloLinha callback gets a record index. The model serves the style's text colour as
// ForegroundRole and its bold flag as FontRole, and leaves any role the style does not set as an
// invalid QVariant. Row 1 is the cancelled SUCO and row 0 the current one.
TEST_F(Modelo, EstiloDasLinhasPelaJanela) {
    ModeloDataSet m;
    m.defineFonte(&fonte);
    // Cancelled items in red, the current row in bold.
    m.estiloLinha = [this](qsizetype registro) {
        EstiloLinha e;
        if (ds.valor(registro, ds.indiceCampo("CANCELADO")) == QStringLiteral("S")) {
            e.texto = Qt::red;
        }
        e.negrito = registro == ds.registroAtual();
        return e;
    };
    EXPECT_EQ(m.data(m.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_TRUE(m.data(m.index(0, 0), Qt::FontRole).value<QFont>().bold());

    QSignalSpy mudou(&m, &QAbstractItemModel::dataChanged);
    // Moving the cursor from row 0 to row 2 must repaint both rows, since bold leaves one and
    // reaches the other; each spy entry's first argument is the changed range's top-left index.
    ds.vaiPara(2);
    QList<int> linhas;
    for (const QList<QVariant>& s : mudou) {
        linhas << s[0].toModelIndex().row();
    }
    EXPECT_TRUE(linhas.contains(0) && linhas.contains(2)) << "both rows are painted again";
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::FontRole).isValid());
    EXPECT_TRUE(m.data(m.index(2, 0), Qt::FontRole).value<QFont>().bold());
}

// The contrast of two colours as the web's accessibility rules measure text (4.5 reads well).
double contraste(const QColor& a, const QColor& b) {
    // Each 0–255 channel is scaled to 0–1 and linearised: values up to 0.03928 are divided by
    // 12.92 and higher ones go through the 2.4 power curve. The channels are then weighted, with
    // green counting most.
    const auto luminancia = [](const QColor& c) {
        const auto canal = [](int valor) {
            const double v = valor / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
    };
    const double la = luminancia(a);
    const double lb = luminancia(b);
    // Runs from 1 for two equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours a cell is drawn in: its background (the commonest colour) and its text (the colour
// that stands out most from it).
std::pair<QColor, QColor> coresDaCelula(const QImage& imagem, const QRect& celula) {
    // QRect's right and bottom are the last pixels inside, and the loops stop two before them, so
    // a two-pixel strip is left out on every side of the cell.
    QHash<QRgb, int> contagem;
    for (int y = celula.top() + 2; y < celula.bottom() - 1; ++y) {
        for (int x = celula.left() + 2; x < celula.right() - 1; ++x) {
            ++contagem[imagem.pixel(x, y)];
        }
    }
    QRgb fundo = 0;
    for (auto i = contagem.cbegin(); i != contagem.cend(); ++i) {
        if (i.value() > contagem.value(fundo)) {
            fundo = i.key();
        }
    }
    // Starting from the background, whose contrast with itself is 1, any colour contrasting more
    // replaces it, so a cell of one colour returns that colour twice.
    QColor texto = QColor::fromRgb(fundo);
    for (auto i = contagem.cbegin(); i != contagem.cend(); ++i) {
        if (contraste(QColor::fromRgb(i.key()), QColor::fromRgb(fundo)) >
            contraste(texto, QColor::fromRgb(fundo))) {
            texto = QColor::fromRgb(i.key());
        }
    }
    return {QColor::fromRgb(fundo), texto};
}

// A row the window colours only in its text (a cancelled item in red) still shows that it is the
// selected one, in colours that read well and keep the row's colour.
TEST_F(Modelo, LinhaDeTextoColoridoSelecionadaContinuaLegivel) {
    DbGrid grid;
    grid.defineFonte(&fonte);
    grid.modelo().estiloLinha = [this](qsizetype registro) {
        EstiloLinha e;
        if (ds.valor(registro, ds.indiceCampo("CANCELADO")) == QStringLiteral("S")) {
            e.texto = QColor(255, 0, 0);
        }
        return e;
    };
    grid.resize(500, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    const auto cores = [&grid](int linha) {
        return coresDaCelula(grid.viewport()->grab().toImage(),
                             grid.visualRect(grid.model()->index(linha, 1)));
    };
    const auto [fundoComum, textoComum] = cores(1);
    ds.vaiPara(1);
    ASSERT_EQ(grid.currentIndex().row(), 1);
    const auto [fundo, texto] = cores(1);
    EXPECT_NE(fundo, fundoComum) << "the selection does not show";
    EXPECT_GE(contraste(fundo, texto), 4.5)
        << fundo.name().toStdString() << " / " << texto.name().toStdString();
    // Red stays in the row: as its text or as its bar.
    const auto vermelho = [](const QColor& c) {
        // Red means the red channel is more than twice each of the other two: 255,0,0 passes,
        // while 200,120,120 fails because 200 is not above 240.
        return c.red() > 2 * c.green() && c.red() > 2 * c.blue();
    };
    EXPECT_TRUE(vermelho(fundo) || vermelho(texto));
    EXPECT_TRUE(vermelho(textoComum));
}

TEST_F(Modelo, LinhaAtualDoGridSegueOCursorNosDoisSentidos) {
    DbGrid grid;
    grid.defineFonte(&fonte);
    grid.resize(500, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_EQ(grid.currentIndex().row(), 0);

    ds.vaiPara(2);
    EXPECT_EQ(grid.currentIndex().row(), 2);

    const auto clicaLinha = [&grid](int linha) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(linha, 1)).center());
    };
    clicaLinha(1);
    EXPECT_EQ(ds.registroAtual(), 1);

    // A new row that cannot be posted keeps the grid on it.
    ds.acrescenta();
    EXPECT_EQ(grid.currentIndex().row(), 3);
    // Leaving the unposted row tries to post it. With ID empty the post fails and its message is
    // recorded; the dataset stays inserting and the grid stays on row 3 instead of following the
    // click.
    clicaLinha(0);
    EXPECT_EQ(roteiro.textos(), QStringList{"Field 'ID' must have a value"});
    EXPECT_EQ(ds.estado(), ClientDataSet::Estado::Insercao);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    ds.cancela();
    // Cancelling leaves the grid on row 2, the last remaining row, not on row 1 where the cursor
    // was before the append.
    EXPECT_EQ(grid.currentIndex().row(), 2);
}

// The view moves its current row while a row goes, before the dataset's cursor has moved: the
// grid must not take that move for the user's choice of another record.
TEST_F(Modelo, ExcluirALinhaAtualDoGridPassaASeguinteSemErro) {
    DbGrid grid;
    grid.defineFonte(&fonte);
    grid.resize(500, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Deleting the last row moves the cursor back one, so row 2 becomes 1 with two rows left;
    // deleting any other row keeps its index. Each time the grid's current row must match, with no
    // box recorded.
    for (const auto& [linha, itens] :
         {std::pair{2, QStringList{"CAFE", "SUCO"}}, std::pair{0, QStringList{"SUCO"}}}) {
        SCOPED_TRACE(linha);
        ds.vaiPara(linha);
        ds.exclui();
        EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
        EXPECT_EQ(ds.registroAtual(), std::min<qsizetype>(linha, ds.quantidade() - 1));
        EXPECT_EQ(grid.currentIndex().row(), ds.registroAtual());
        QStringList restantes;
        for (int l = 0; l < grid.model()->rowCount(); ++l) {
            restantes << texto(*grid.model(), l, 1);
        }
        EXPECT_EQ(restantes, itens);
    }
}

TEST_F(Modelo, GridEditavelGravaNoBufferDoRegistro) {
    DbGrid grid;
    grid.defineFonte(&fonte);
    // The ID column is made read-only by its last value, and the whole grid starts read-only until
    // defineSomenteLeitura(false).
    grid.defineColunas({{"ITEM"}, {"PRECO"}, {"ID", {}, 0, true}});
    ModeloDataSet& m = grid.modelo();
    EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable) << "read-only by default";

    grid.defineSomenteLeitura(false);
    EXPECT_FALSE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable) << "column marked read-only";
    // Writing a cell moves the cursor to its record, starts editing and stores the parsed value in
    // the buffer: "12,5" becomes 12.5 and shows as "12,50".
    EXPECT_TRUE(m.setData(m.index(2, 1), QStringLiteral("12,5")));
    EXPECT_EQ(ds.registroAtual(), 2);
    EXPECT_EQ(ds.estado(), ClientDataSet::Estado::Edicao);
    EXPECT_EQ(ds.valor("PRECO"), QVariant(12.5));
    EXPECT_EQ(texto(m, 2, 1), QStringLiteral("12,50"));

    // Refused text makes setData return false, sends the parse error to the dialog service and
    // leaves 12.5 in the buffer.
    EXPECT_FALSE(m.setData(m.index(2, 1), QStringLiteral("doze")));
    EXPECT_EQ(roteiro.textos(), QStringList{"'doze' is not a valid floating point value"});
    EXPECT_EQ(ds.valor("PRECO"), QVariant(12.5));
}

} // namespace
