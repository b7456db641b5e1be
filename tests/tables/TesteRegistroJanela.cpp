// "Abrir Mesas" and "Vender Item" through the real board, registration windows, product lookups
// and database: the product and table checks, weights in grams, the composite list and what ends
// in the database.
#include "data/uSessaoEmpresa.h"
#include "tables/uFrmAbreRegistra.h"
#include "tables/uFrmAbreRegistra_multiplos.h"
#include "tables/uFrmMovMesas.h"
#include "tests/tables/uAmbienteQuadro.h"
#include "tests/tables/uProgramaMesas.h"
#include "tests/tables/uQuadroMesas.h"
#include "tests/tables/uVendaMesas.h"
#include "tests/ui/uQuandoAbrir.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <memory>

using Dialogos::Resposta;
using Dialogos::Tipo;

namespace {

// Text expected when the chosen table already has an open account, compared with the texts the
// dialog script captured.
const QString kJaAberta = QStringLiteral("A mesa selecionada já esta aberta!!!");

// Adds a combined row count of accounts and items, used to show that a refused or cancelled entry
// wrote nothing.
class RegistroJanela : public AmbienteVenda {
protected:
    static int contar(const QString& sql) { return ConsultaValor(sql).toInt(); }
    static int linhas() {
        return contar("select (select count(*) from mesas_abertas) + "
                      "(select count(*) from mesas_itens) from rdb$database");
    }
};

TEST_F(RegistroJanela, AbrirMesaComProdutoPorPesoGuardaQuilosETotal) {
    const int idMesa = mesa("12", "MESA DOZE");
    const int picanha = produtoAVenda("PICANHA", 80, "S");
    abre();
    // The scripted answers are used in order: first the composite question, then the confirmation.
    roteiro.responde(Resposta::Nao); // not composite
    roteiro.responde(Resposta::Sim); // confirm
    bool vistoPeso = false;
    // The window's steps are set up before the action that opens it; the action is triggered only
    // after this.
    quandoAbrir<TFrmAbreRegistra>([&](TFrmAbreRegistra& j) {
        EXPECT_EQ(j.windowTitle(), "Abertura e Registro de Itens");
        EXPECT_TRUE(j.ComboMesa->isEnabled());
        // The weight label stays hidden until a product sold by weight has been fetched.
        EXPECT_FALSE(j.LblPeso->isVisible());
        escolheMesa(j.ComboMesa, "MESA DOZE");
        lookupEscolhe(picanha);
        // SpeedButton1 fetches the product chosen in the lookup into EdtProduto, and this is what
        // shows the gram labels.
        QTest::mouseClick(j.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(j.EdtProduto->text(), "PICANHA");
        vistoPeso = j.LblPeso->isVisible() && j.LblGramas->isVisible();
        EXPECT_EQ(j.LblPeso->text(), "Insira a  o peso por GRAMAS");
        // Typed in grams and stored in kilograms: 350 becomes 0.35, and the total 0.35 × 80 = 28.
        j.DbQuant->setText("350");
        QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
    });
    janela->ActAbreMesa->trigger();

    EXPECT_TRUE(vistoPeso);
    // Exactly two dialogs: the composite question and the confirmation, with no warning between
    // them.
    EXPECT_EQ(roteiro.textos(), (QStringList{kComposto, kConfirma}));
    int idConta = 0;
    ASSERT_TRUE(VerificaMesaAberta(idMesa, idConta));
    EXPECT_EQ(ConsultaValor("select quant from mesas_itens where id_mesa = :p", {{"p", idConta}})
                  .toDouble(),
              0.35);
    EXPECT_DOUBLE_EQ(
        ConsultaValor("select preco_total from mesas_itens where id_mesa = :p", {{"p", idConta}})
            .toDouble(),
        0.35 * 80);
    EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 0.35 * 80);
    // The board shows a button for table "12" after the open.
    EXPECT_TRUE(botoesMesas(*janela).contains("12"));
}

TEST_F(RegistroJanela, VenderParaMesaAbertaAbreOLookupSozinhoETravaAMesa) {
    const int idConta = mesaAberta("5", 10);
    item(idConta, 10);
    const int cafe = produtoAVenda("CAFE", 4.5);
    abre();
    clicaMesa(*janela, "5");
    // A bill composed before the sale no longer holds.
    QTest::keyClick(janela.get(), Qt::Key_F3);
    ASSERT_FALSE(janela->Memo1->toPlainText().isEmpty());
    roteiro.responde(Resposta::Nao);
    roteiro.responde(Resposta::Sim);
    bool travada = false;
    // Set before the window opens, because the window starts the lookup by itself when shown,
    // before the steps below run.
    lookupEscolhe(cafe); // the window opens it by itself on show
    quandoAbrir<TFrmAbreRegistra>([&](TFrmAbreRegistra& j) {
        travada = !j.ComboMesa->isEnabled();
        EXPECT_EQ(j.EdtProduto->text(), "CAFE");
        j.DbQuant->setText("2");
        QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
    });
    janela->ActVendeItem->trigger();

    EXPECT_TRUE(travada);
    EXPECT_EQ(ConsultaValor("select count(*) from mesas_itens where id_mesa = :p", {{"p", idConta}})
                  .toInt(),
              2);
    // 10 + 2 × 4.5 = 19, in the database and in the board's dataset alike.
    EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 19);
    EXPECT_DOUBLE_EQ(trevalo.CdsMesasAbertas.valor("VALOR").toDouble(), 19);
    EXPECT_TRUE(janela->Memo1->toPlainText().isEmpty());
}

// With no table pressed the board shows no table's items, and selling asks for a table first
// instead of selling onto the first one.
TEST_F(RegistroJanela, VenderSemMesaPressionadaPedeUmaMesa) {
    const int idConta = mesaAberta("5", 10);
    item(idConta, 10);
    abre();
    // Only the composite question is answered; the second text is the warning, and no window is
    // left open.
    roteiro.responde(Resposta::Nao);
    janela->ActVendeItem->trigger();
    EXPECT_EQ(roteiro.textos(),
              (QStringList{kComposto, "Nenhuma mesa selecionada. Clique no botão da mesa antes de "
                                      "vender o item."}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Only the item that existed before.
    EXPECT_EQ(contar("select count(*) from mesas_itens"), 1);
}

TEST_F(RegistroJanela, EntradaRecusadaDeixaAJanelaAbertaENaoGravaNada) {
    struct Caso {
        const char* nome;
        bool escolheProduto;
        QString quant;
        QString mensagem;
        // Default false; only the last case sells the coffee.
        bool vendidoInteiro = false; // a product whose FRACIONADO is "N" instead of the juice
    };
    const QList<Caso> casos{
        {"no product", false, "1", "É necessários informar todos os dados!!!"},
        {"zero quantity", true, "0", "É necessários informar todos os dados!!!"},
        {"quantity not a number", true, "dois", ""},
        {"a fraction of a product sold whole", true, "1,5",
         "CAFÉ EXPRESSO não é vendido em frações: informe uma quantidade inteira.", true},
    };
    mesa("7", "MESA SETE");
    const int suco = produtoAVenda("SUCO", 6);
    const int cafe = produtoAVenda("CAFÉ EXPRESSO", 6);
    // Makes the coffee refuse fractions.
    ExecutaComando("update produtos set fracionado = 'N' where id = :p", {{"p", cafe}});
    abre();
    const int antes = linhas();
    for (const Caso& c : casos) {
        // The script is cleared each pass, so mostrados holds only this pass's composite question
        // and warning.
        roteiro.limpa();
        roteiro.responde(Resposta::Nao);
        QStringList vistos;
        bool abertaDepois = false;
        quandoAbrir<TFrmAbreRegistra>([&](TFrmAbreRegistra& j) {
            escolheMesa(j.ComboMesa, "MESA SETE");
            if (c.escolheProduto) {
                lookupEscolhe(c.vendidoInteiro ? cafe : suco);
                QTest::mouseClick(j.SpeedButton1, Qt::LeftButton);
            }
            // The quantity is typed as text, with a decimal comma as in "1,5".
            j.DbQuant->setText(c.quant);
            QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
            // Read before Cancel: a refused confirm must leave the window visible.
            abertaDepois = j.isVisible();
            QTest::mouseClick(j.Frame->BtnCancelar, Qt::LeftButton);
        });
        janela->ActAbreMesa->trigger();
        EXPECT_TRUE(abertaDepois) << c.nome;
        ASSERT_EQ(roteiro.mostrados().size(), 2) << c.nome;
        EXPECT_EQ(roteiro.mostrados()[1].tipo, Tipo::Aviso) << c.nome;
        // An empty mensagem marks the non-number case, which is checked by the quoted input in the
        // text rather than the whole text.
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(roteiro.mostrados()[1].texto.contains("\"dois\" não é uma quantidade "
                                                              "válida"))
                << c.nome;
        } else {
            EXPECT_EQ(roteiro.mostrados()[1].texto, c.mensagem) << c.nome;
        }
        EXPECT_EQ(linhas(), antes) << c.nome;
    }
}

TEST_F(RegistroJanela, NaoNaConfirmacaoNaoGravaMasOQuadroAtualiza) {
    const int idMesa = mesa("8", "MESA OITO");
    // The board's refresh recomputes this account from its single item of 4.
    const int antiga = mesaAberta("9", 99); // stale total: the refresh stores 4
    item(antiga, 4);
    const int suco = produtoAVenda("SUCO", 6);
    abre();
    roteiro.responde(Resposta::Nao);
    roteiro.responde(Resposta::Nao);
    quandoAbrir<TFrmAbreRegistra>([&](TFrmAbreRegistra& j) {
        escolheMesa(j.ComboMesa, "MESA OITO");
        lookupEscolhe(suco);
        QTest::mouseClick(j.SpeedButton1, Qt::LeftButton);
        j.DbQuant->setText("1");
        QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
    });
    janela->ActAbreMesa->trigger();
    int idConta = 0;
    // Table "8" got no account, and the only item is the one of table "9".
    EXPECT_FALSE(VerificaMesaAberta(idMesa, idConta));
    EXPECT_EQ(contar("select count(*) from mesas_itens"), 1);
    EXPECT_DOUBLE_EQ(valorNoBanco(antiga), 4);
}

TEST_F(RegistroJanela, MesaAbertaPorOutraEstacaoEnquantoAJanelaEstavaAberta) {
    const int idMesa = mesa("3", "MESA TRES");
    const int suco = produtoAVenda("SUCO", 6);
    abre();
    roteiro.responde(Resposta::Nao);
    bool ficou = false;
    quandoAbrir<TFrmAbreRegistra>([&](TFrmAbreRegistra& j) {
        escolheMesa(j.ComboMesa, "MESA TRES");
        lookupEscolhe(suco);
        QTest::mouseClick(j.SpeedButton1, Qt::LeftButton);
        j.DbQuant->setText("1");
        // Another account and item for the same table are written after the table was chosen and
        // before confirming.
        const int outra = conta(idMesa, "3");
        item(outra, 2);
        QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
        ficou = j.isVisible();
        QTest::mouseClick(j.Frame->BtnCancelar, Qt::LeftButton);
    });
    janela->ActAbreMesa->trigger();
    EXPECT_TRUE(ficou);
    EXPECT_EQ(roteiro.textos(), (QStringList{kComposto, kJaAberta}));
    // Only the other account and its item exist.
    EXPECT_EQ(contar("select count(*) from mesas_abertas"), 1);
    EXPECT_EQ(contar("select count(*) from mesas_itens"), 1);
}

TEST_F(RegistroJanela, VenderSemMesaAbertaAvisaENaoMostraJanela) {
    mesa("1");
    abre();
    // Answers the composite question; the next dialog is the information that no table is open.
    roteiro.responde(Resposta::Sim);
    janela->ActVendeItem->trigger();
    ASSERT_EQ(roteiro.mostrados().size(), 2);
    EXPECT_EQ(roteiro.mostrados()[1].tipo, Tipo::Informacao);
    EXPECT_EQ(roteiro.mostrados()[1].texto, "Não há mesas abertas para registro de itens!!!");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RegistroJanela, CompostoDuasInclusoesSomamComQuantidadeUmEDescricaoDe20) {
    const int idMesa = mesa("4", "MESA QUATRO");
    const int lanche = produtoAVenda("SANDUICHE ESPECIAL DA CASA", 1234.5);
    const int bacon = produtoAVenda("BACON", 3);
    abre();
    // The composite window opens instead of the single-product one.
    roteiro.responde(Resposta::Sim); // composite
    roteiro.responde(Resposta::Sim); // confirm
    QString lista;
    double aTotal = 0;
    quandoAbrir<TFrmAbreRegistra_multiplos>([&](TFrmAbreRegistra_multiplos& j) {
        EXPECT_EQ(j.windowTitle(), "Abertura e Registro de Itens composto");
        escolheMesa(j.ComboMesa, "MESA QUATRO");
        multiploEscolhe({lanche});
        QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
        multiploEscolhe({bacon});
        QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
        lista = j.ProdutosSelecionados->toPlainText();
        aTotal = j.aTotal;
        QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
    });
    janela->ActAbreMesa->trigger();

    // The list starts with a newline, then one tab-separated line per inclusion: code, description
    // cut to 20 characters, quantity 1, unit price and total in R$ format.
    EXPECT_EQ(lista, QStringLiteral("\n%1\tSANDUICHE ESPECIAL D\t1\tR$ 1.234,50\tR$ 1.234,50\n"
                                    "%2\tBACON\t1\tR$ 3,00\tR$ 3,00")
                         .arg(lanche)
                         .arg(bacon));
    // 1234.5 + 3 = 1237.5, the same as the stored account value.
    EXPECT_DOUBLE_EQ(aTotal, 1237.5);
    int idConta = 0;
    ASSERT_TRUE(VerificaMesaAberta(idMesa, idConta));
    EXPECT_DOUBLE_EQ(valorNoBanco(idConta), 1237.5);
    EXPECT_EQ(ConsultaValor("select list(descricao, '|') from (select descricao from mesas_itens "
                            "where id_mesa = :p order by id)",
                            {{"p", idConta}})
                  .toString(),
              "SANDUICHE ESPECIAL D|BACON");
    // Every composite item was written with quantity 1.
    EXPECT_EQ(contar("select count(*) from mesas_itens where quant <> 1"), 0);
}

// The list of products added lines up under its headings: each heading shows whole, and each
// value starts under its heading and ends before the next one, inside the list.
TEST_F(RegistroJanela, CompostoListaAlinhadaSobOsTitulos) {
    mesa("8", "MESA OITO");
    // Long names and wide prices stress the column widths; the cheese is sold by weight.
    const QList<int> ids = {produtoAVenda("SANDUICHE ESPECIAL DA CASA", 12345.67),
                            produtoAVenda("COMBO MAMMA MIA GRANDE", 99999.99),
                            produtoAVenda("QUEIJO", 1.5, "S"), produtoAVenda("PAO", 0.1)};
    abre();
    roteiro.responde(Resposta::Sim);     // composite
    // A five-digit gram weight makes the cheese's quantity cell long.
    roteiro.responde(Resposta("12345")); // weight of the cheese
    const QStringList titulos = {"Código", "Descrição", "Qtd", "Pr.Unit", "Vl.Total"};
    // Checked apart, so that a failed check still closes the window.
    const auto confereColunas = [&](TFrmAbreRegistra_multiplos& j) {
        QPlainTextEdit* lista = j.ProdutosSelecionados;
        QWidget* area = lista->viewport();
        // Window coordinates of the headings' left edges, and of the list's visible right edge.
        QList<int> bordas;
        for (const QString& titulo : titulos) {
            SCOPED_TRACE(titulo.toStdString());
            QLabel* rotulo = nullptr;
            // Finds the heading by its text; if several labels match, the last one is used.
            for (QLabel* r : j.findChildren<QLabel*>()) {
                if (r->text() == titulo) {
                    rotulo = r;
                }
            }
            ASSERT_NE(rotulo, nullptr);
            // A heading shows whole only if its preferred width fits the label.
            EXPECT_LE(rotulo->sizeHint().width(), rotulo->width());
            if (!bordas.isEmpty()) {
                // Headings must run left to right in order.
                EXPECT_LE(bordas.last(), rotulo->x());
            }
            bordas.append(rotulo->x());
            EXPECT_LE(rotulo->geometry().right(), area->mapTo(&j, area->rect().topRight()).x());
        }
        // The viewport's right edge closes the last column.
        bordas.append(area->mapTo(&j, area->rect().topRight()).x());
        int linhas = 0;
        for (QTextBlock bloco = lista->document()->begin(); bloco.isValid(); bloco = bloco.next()) {
            // Skips empty blocks, such as the one left by the list's leading newline.
            if (bloco.text().isEmpty()) {
                continue;
            }
            ++linhas;
            SCOPED_TRACE(bloco.text().toStdString());
            // Asks the layout for the block's rect so that the block's QTextLayout has its lines
            // laid out before they are read.
            lista->document()->documentLayout()->blockBoundingRect(bloco);
            // A wrapped line would make the x positions below meaningless.
            ASSERT_EQ(bloco.layout()->lineCount(), 1);
            const QTextLine linha = bloco.layout()->lineAt(0);
            // Maps a character position in the block to a window x: viewport origin plus block
            // offset plus the line's cursor x.
            const auto xJanela = [&](int posicao) {
                return area->mapTo(&j, QPoint()).x() + bloco.layout()->position().x() +
                       linha.cursorToX(posicao);
            };
            const QStringList celulas = bloco.text().split('\t');
            ASSERT_EQ(celulas.size(), titulos.size());
            int inicio = 0;
            for (int c = 0; c < celulas.size(); ++c) {
                SCOPED_TRACE(titulos[c].toStdString());
                // Each cell must start at or after its heading's left edge and end before the next
                // heading, or before the viewport's edge for the last cell.
                EXPECT_LE(bordas[c], xJanela(inicio)) << celulas[c].toStdString();
                EXPECT_LE(xJanela(inicio + celulas[c].size()), bordas[c + 1])
                    << celulas[c].toStdString();
                // The +1 steps over the tab between cells.
                inicio += celulas[c].size() + 1;
            }
        }
        // One line per product chosen: four.
        EXPECT_EQ(linhas, ids.size());
    };
    quandoAbrir<TFrmAbreRegistra_multiplos>([&](TFrmAbreRegistra_multiplos& j) {
        multiploEscolhe(ids);
        QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
        confereColunas(j);
        QTest::mouseClick(j.Frame->BtnCancelar, Qt::LeftButton);
    });
    janela->ActAbreMesa->trigger();
}

TEST_F(RegistroJanela, PesoNoCompostoPerguntaDeNovoOuDesiste) {
    mesa("6", "MESA SEIS");
    const int queijo = produtoAVenda("QUEIJO", 50, "S");
    const int pao = produtoAVenda("PAO", 2);
    abre();
    roteiro.responde(Resposta::Sim);   // composite
    // "abc" is not a valid weight, so the error question follows, answered Sim to type again.
    roteiro.responde(Resposta("abc")); // weight
    roteiro.responde(Resposta::Sim);   // type another one
    roteiro.responde(Resposta("250")); // weight
    // In the second inclusion "1,5" is rejected as a weight, and the No that follows drops the
    // inclusion.
    roteiro.responde(Resposta("1,5")); // second inclusion: weight
    roteiro.responde(Resposta::Nao);   // do not type another one
    QStringList linhasLista;
    QStringList vistos;
    quandoAbrir<TFrmAbreRegistra_multiplos>([&](TFrmAbreRegistra_multiplos& j) {
        escolheMesa(j.ComboMesa, "MESA SEIS");
        multiploEscolhe({queijo, pao});
        QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
        multiploEscolhe({queijo, pao}); // stops at the cheese: the bread is not added either
        QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
        linhasLista = j.ProdutosSelecionados->toPlainText().split('\n', Qt::SkipEmptyParts);
        QTest::mouseClick(j.Frame->BtnCancelar, Qt::LeftButton);
    });
    janela->ActAbreMesa->trigger();

    ASSERT_EQ(linhasLista.size(), 2);
    // 250 grams is 0,25 kg; at 50 that makes 12,50.
    EXPECT_EQ(linhasLista[0], QStringLiteral("%1\tQUEIJO\t0,25\tR$ 50,00\tR$ 12,50").arg(queijo));
    EXPECT_TRUE(linhasLista[1].startsWith(QStringLiteral("%1\tPAO\t1\t").arg(pao)));
    const QList<Dialogos::Dialogo>& d = roteiro.mostrados();
    // The composite question, then weight, error, weight, weight, error, and finally the notice
    // that the product was not included.
    ASSERT_EQ(d.size(), 7);
    EXPECT_EQ(d[1].tipo, Tipo::Entrada);
    EXPECT_EQ(d[1].titulo, "Peso");
    EXPECT_EQ(d[1].texto, "Insira o peso em GRAMAS:");
    EXPECT_EQ(d[2].tipo, Tipo::Pergunta);
    EXPECT_EQ(d[2].titulo, "Erro");
    EXPECT_EQ(d[2].texto, "Valor inválido - Deseja digitar outro Peso?");
    // The retry prompt starts empty rather than with the rejected "abc".
    EXPECT_EQ(d[3].padrao, "");
    EXPECT_EQ(d[6].texto, "O Produto não foi incluído");
    // Cancel left both tables empty.
    EXPECT_EQ(linhas(), 0);
}

} // namespace
