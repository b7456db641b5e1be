// The board with more open accounts than buttons, the real window over a real database: the
// pages and how they are turned, a table on a later page sold onto, transferred and billed, and
// the pressed table's page kept when the board is filled again.
#include "platform/ini/uArquivoIni.h"
#include "tables/uFrmAbreRegistra.h"
#include "tables/uFrmMovMesas.h"
#include "tests/apoio/uDispositivoTeste.h"
#include "tests/tables/uAmbienteQuadro.h"
#include "tests/tables/uProgramaMesas.h"
#include "tests/tables/uQuadroMesas.h"
#include "tests/tables/uVendaMesas.h"
#include "tests/ui/uQuandoAbrir.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

using Dialogos::Resposta;

namespace {

const QString kSelecionada = QStringLiteral("Selecionada a mesa número: ");
const QString kConfirmaTransf = QStringLiteral("Confirma a transferencia do item selecinado?");
const QString kNenhumaSelecionada =
    QStringLiteral("Nenhuma mesa selecionada. Clique no botão de uma mesa.");

class QuadroPaginas : public AmbienteVenda {
protected:
    void SetUp() override {
        AmbienteVenda::SetUp();
        agua = produtoAVenda(QStringLiteral("AGUA"), 3);
    }

    // Open accounts up to "Mn", in the order the board reads them, each of its own table
    // ("SALAO Mi") with one water of 3; written a few statements at a time, as a long night
    // would leave them.
    void abreContasAte(int n) {
        const int primeira = int(contas.size()) + 1;
        ExecutaComando(
            QStringLiteral("insert into mesas (id, numero_mesa, descricao) "
                           "with recursive n (i) as (select cast(:pPrimeira as integer) from "
                           "rdb$database union all select i + 1 from n where i < :pUltima) "
                           "select gen_id(mesas_id, 1), 'M' || i, 'SALAO M' || i from n"),
            {{"pPrimeira", primeira}, {"pUltima", n}});
        ExecutaComando(QStringLiteral(
            "insert into mesas_abertas (id, id_mesa, numero_mesa, status, valor, data, hora) "
            "select gen_id(mesas_abertas_id, 1), m.id, m.numero_mesa, 0, 0, '2024-03-01', "
            "'1899-12-30 20:15:00' from mesas m "
            "where not exists (select 1 from mesas_abertas a where a.id_mesa = m.id) "
            "order by m.id"));
        ExecutaComando(QStringLiteral("insert into mesas_itens (id, id_mesa, id_produto, quant, "
                                      "preco_unit, preco_total, cancelado, descricao) "
                                      "select gen_id(mesas_itens_id, 1), a.id, :pProduto, 1, "
                                      "3, 3, 'N', 'AGUA' from mesas_abertas a where not exists "
                                      "(select 1 from mesas_itens i where i.id_mesa = a.id) "
                                      "order by a.id"),
                       {{"pProduto", agua}});
        for (int i = primeira; i <= n; ++i) {
            contas << ConsultaValor("select id from mesas_abertas where numero_mesa = :p",
                                    {{"p", QStringLiteral("M%1").arg(i)}})
                          .toInt();
            itens << ConsultaValor("select id from mesas_itens where id_mesa = :p",
                                   {{"p", contas.last()}})
                         .toInt();
        }
    }
    TFrmMovMesas& abreAtivo() {
        abre();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return *janela;
    }
    // The captions of a page holding "M<primeira>" to "M<ultima>".
    static QStringList pagina(int primeira, int ultima) {
        QStringList captions;
        for (int i = primeira; i <= ultima; ++i) {
            captions << QStringLiteral("M%1").arg(i);
        }
        while (captions.size() < 42) {
            captions << QStringLiteral("FECHADA");
        }
        return captions;
    }
    // What the page controls say; empty while they are hidden.
    QString paginaMostrada() const {
        return janela->PnPaginas->isVisible() ? janela->LblPagina->text() : QString();
    }
    void tecla(QWidget* w, Qt::Key k) const {
        w->setFocus();
        QTest::keyClick(w, k);
    }
    void clicaAcao(const QString& texto) const {
        for (QPushButton* b : janela->BotoesAcoes) {
            if (b->text() == texto) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no action " << texto.toStdString();
    }
    int linhasNaGrade() const { return janela->DBGrid2->model()->rowCount(); }
    static int idContaDoItem(int idItem) {
        return ConsultaValor("select id_mesa from mesas_itens where id = :p", {{"p", idItem}})
            .toInt();
    }
    // Accounts closed at the cashier, by their position on the board (0 for "M1").
    void fechaContas(int primeira, int ultima) const {
        for (int i = primeira; i <= ultima; ++i) {
            ExecutaComando("update mesas_abertas set status = 3 where id = :p", {{"p", contas[i]}});
        }
    }

    int agua = 0;
    QList<int> contas;
    QList<int> itens;
};

TEST_F(QuadroPaginas, PaginasSoQuandoAsContasNaoCabemNosBotoes) {
    const struct {
        int contas;
        QList<QStringList> paginas;
    } casos[]{
        {42, {pagina(1, 42)}},
        {43, {pagina(1, 42), pagina(43, 43)}},
        {100, {pagina(1, 42), pagina(43, 84), pagina(85, 100)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contas);
        abreContasAte(c.contas);
        abreAtivo();
        const auto n = int(c.paginas.size());
        const auto legenda = [n](int p) {
            return n == 1 ? QString() : QStringLiteral("Página %1 de %2").arg(p + 1).arg(n);
        };
        // Through every page with the arrow buttons: each laid out like the first.
        for (int p = 0; p < n; ++p) {
            SCOPED_TRACE(p);
            if (p > 0) {
                QTest::mouseClick(janela->BtnProximaPagina, Qt::LeftButton);
            }
            EXPECT_EQ(botoesMesas(*janela), c.paginas[p]);
            for (const QPushButton* b : janela->Mesas) {
                EXPECT_EQ(b->palette().color(QPalette::ButtonText),
                          b->text() == "FECHADA" ? QColor(0, 128, 0) : QColor(255, 0, 0));
            }
            EXPECT_EQ(paginaMostrada(), legenda(p));
            EXPECT_EQ(janela->BtnPaginaAnterior->isEnabled(), p > 0);
            EXPECT_EQ(janela->BtnProximaPagina->isEnabled(), p + 1 < n);
        }
        // Back with PageUp from a table's button, and no further than the first page.
        for (int p = n - 1; p >= 0; --p) {
            EXPECT_EQ(paginaMostrada(), legenda(p));
            tecla(janela->Mesas[0], Qt::Key_PageUp);
        }
        EXPECT_EQ(botoesMesas(*janela), c.paginas[0]);
        tecla(janela->Mesas[5], Qt::Key_PageDown);
        const int segunda = std::min(1, n - 1);
        EXPECT_EQ(botoesMesas(*janela), c.paginas[segunda]);
        // In the items grid and in the bill text the keys scroll them, as ever.
        tecla(janela->DBGrid2, Qt::Key_PageDown);
        tecla(janela->Memo1, Qt::Key_PageUp);
        EXPECT_EQ(paginaMostrada(), legenda(segunda));
        // Turning pages selects nothing: the first account stays current.
        EXPECT_EQ(janela->sIDMesa, 0);
        EXPECT_EQ(trevalo.CdsMesasAbertas.inteiro("ID"), contas[0]);
        EXPECT_EQ(janela->StatusBar1Panels[0]->text(), kNenhumaSelecionada);
        janela.reset();
    }
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

// The arrow buttons clicked to the last page and back: PageUp and PageDown keep turning pages
// after the arrow in use was disabled, whichever control has the focus then.
TEST_F(QuadroPaginas, PageUpEPageDownContinuamDepoisDaSetaDesabilitada) {
    abreContasAte(100);
    abreAtivo();
    const auto teclaNoFoco = [](Qt::Key k) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, k);
    };
    QTest::mouseClick(janela->BtnProximaPagina, Qt::LeftButton);
    QTest::mouseClick(janela->BtnProximaPagina, Qt::LeftButton);
    ASSERT_EQ(paginaMostrada(), "Página 3 de 3");
    ASSERT_FALSE(janela->BtnProximaPagina->isEnabled());
    teclaNoFoco(Qt::Key_PageUp);
    EXPECT_EQ(paginaMostrada(), "Página 2 de 3");
    teclaNoFoco(Qt::Key_PageDown);
    EXPECT_EQ(paginaMostrada(), "Página 3 de 3");

    QTest::mouseClick(janela->BtnPaginaAnterior, Qt::LeftButton);
    QTest::mouseClick(janela->BtnPaginaAnterior, Qt::LeftButton);
    ASSERT_EQ(paginaMostrada(), "Página 1 de 3");
    ASSERT_FALSE(janela->BtnPaginaAnterior->isEnabled());
    teclaNoFoco(Qt::Key_PageDown);
    EXPECT_EQ(paginaMostrada(), "Página 2 de 3");
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

// The pressed table's button is marked on its page, and on no other.
TEST_F(QuadroPaginas, BotaoDaMesaPressionadaMarcadoNaSuaPagina) {
    abreContasAte(100);
    abreAtivo();
    QTest::mouseClick(janela->BtnProximaPagina, Qt::LeftButton);
    clicaMesa(*janela, "M50");
    EXPECT_EQ(botoesMarcados(*janela), QStringList{"M50"});
    QTest::mouseClick(janela->BtnProximaPagina, Qt::LeftButton);
    EXPECT_EQ(botoesMarcados(*janela), QStringList());
    QTest::mouseClick(janela->BtnPaginaAnterior, Qt::LeftButton);
    EXPECT_EQ(botoesMarcados(*janela), QStringList{"M50"});
    clicaAcao("Atualiza Mesas");
    EXPECT_EQ(botoesMarcados(*janela), QStringList{"M50"});
}

// The last account of 43 and of 100 is reached on the last page, and is worked as on the first.
TEST_F(QuadroPaginas, UltimaMesaVendeTransfereEImprimeAConta) {
    DispositivoTeste impressora;
    ASSERT_FALSE(impressora.caminho().isEmpty());
    ArquivoIni(pasta.filePath("cupom.ini"))
        .escreveTexto("IMPRESSORA", "NOME", impressora.caminho());
    const int cafe = produtoAVenda("CAFE", 4.5);
    for (const int n : {43, 100}) {
        SCOPED_TRACE(n);
        abreContasAte(n);
        const int ultima = contas[n - 1];
        const QString numero = QStringLiteral("M%1").arg(n);
        const QString legenda = n == 43 ? "Página 2 de 2" : "Página 3 de 3";
        abreAtivo();
        while (janela->BtnProximaPagina->isEnabled()) {
            tecla(janela->Mesas[0], Qt::Key_PageDown);
        }
        clicaMesa(*janela, numero);
        EXPECT_EQ(janela->sIDMesa, ultima);
        EXPECT_EQ(gMesaSelecionada, numero);
        EXPECT_EQ(janela->StatusBar1Panels[0]->text(), kSelecionada + numero);
        EXPECT_EQ(janela->StatusBar1Panels[1]->text(), QString::number(ultima));
        EXPECT_EQ(linhasNaGrade(), 1);

        // A sale onto it: the registration is for its account, and the board stays on its page.
        roteiro.responde(Resposta::Nao); // not composite
        roteiro.responde(Resposta::Sim); // confirm
        lookupEscolhe(cafe);
        bool travada = false;
        quandoAbrir<TFrmAbreRegistra>([&travada](TFrmAbreRegistra& j) {
            travada = !j.ComboMesa->isEnabled();
            j.DbQuant->setText("2");
            QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
        });
        janela->ActVendeItem->trigger();
        EXPECT_TRUE(travada);
        EXPECT_DOUBLE_EQ(valorNoBanco(ultima), 3 + 9);
        EXPECT_EQ(paginaMostrada(), legenda);
        EXPECT_EQ(janela->sIDMesa, ultima);
        EXPECT_EQ(linhasNaGrade(), 2);

        // Its water to the first table and, from there, back to it.
        const auto transfere = [this](int idItem, const QString& destino) {
            ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", idItem));
            janela->ActTransfereItem->trigger();
            ASSERT_NO_FATAL_FAILURE(escolheMesa(janela->ComboMesas, destino));
            roteiro.responde(Resposta::Sim);
            QTest::keyClick(janela->ComboMesas, Qt::Key_Return);
            EXPECT_FALSE(janela->PnMesas->isVisible());
        };
        transfere(itens[n - 1], "M1");
        EXPECT_EQ(idContaDoItem(itens[n - 1]), contas[0]);
        EXPECT_DOUBLE_EQ(valorNoBanco(ultima), 9);
        EXPECT_DOUBLE_EQ(valorNoBanco(contas[0]), 6);
        EXPECT_EQ(paginaMostrada(), legenda);
        EXPECT_EQ(janela->sIDMesa, ultima);

        while (janela->BtnPaginaAnterior->isEnabled()) {
            tecla(janela->Mesas[0], Qt::Key_PageUp);
        }
        clicaMesa(*janela, "M1");
        transfere(itens[n - 1], numero);
        EXPECT_EQ(idContaDoItem(itens[n - 1]), ultima);
        EXPECT_DOUBLE_EQ(valorNoBanco(ultima), 12);
        EXPECT_EQ(paginaMostrada(), n == 43 ? "Página 1 de 2" : "Página 1 de 3");
        EXPECT_EQ(janela->sIDMesa, contas[0]);

        // Its bill: composed with its number in the heading and printed.
        while (janela->BtnProximaPagina->isEnabled()) {
            QTest::mouseClick(janela->BtnProximaPagina, Qt::LeftButton);
        }
        clicaMesa(*janela, numero);
        janela->AdicionaTodos1->trigger();
        const QString conta = janela->Memo1->toPlainText();
        EXPECT_TRUE(conta.contains(" " + numero + ":")) << conta.toStdString();
        EXPECT_TRUE(conta.contains("CAFE")) << conta.toStdString();
        QTest::mouseClick(janela->BitBtn2, Qt::LeftButton);
        const QByteArray marca = " " + numero.toLatin1() + ":";
        EXPECT_TRUE(impressora.leAte([&marca](const QByteArray& b) { return b.contains(marca); })
                        .contains(marca));
        EXPECT_EQ(roteiro.textos(),
                  (QStringList{kComposto, kConfirma,
                               kConfirmaTransf + "\n\nAGUA\nda mesa " + numero + " para a mesa M1",
                               kConfirmaTransf + "\n\nAGUA\nda mesa M1 para a mesa " + numero}));
        roteiro.limpa();
        janela.reset();
    }
}

// Every fill keeps the page holding the pressed table, wherever it has moved to; with no table
// pressed it shows the first page.
TEST_F(QuadroPaginas, PreenchimentoMostraAPaginaDaMesaPressionada) {
    abreContasAte(100);
    const int pressionada = contas[49];
    abreAtivo();
    QTest::mouseClick(janela->BtnProximaPagina, Qt::LeftButton);
    clicaMesa(*janela, "M50");
    ASSERT_EQ(janela->sIDMesa, pressionada);
    const struct {
        const char* nome;
        std::function<void()> rele;
    } releituras[]{
        {"Atualiza Mesas", [this] { clicaAcao("Atualiza Mesas"); }},
        {"a fill after reading the accounts again",
         [this] {
             trevalo.Dados_MesasAbertas();
             janela->PreencheMesas();
         }},
    };
    for (const auto& r : releituras) {
        SCOPED_TRACE(r.nome);
        // Turning pages leaves the selection as it was.
        QTest::mouseClick(janela->BtnProximaPagina, Qt::LeftButton);
        EXPECT_EQ(paginaMostrada(), "Página 3 de 3");
        EXPECT_EQ(janela->sIDMesa, pressionada);
        EXPECT_EQ(trevalo.CdsMesasAbertas.inteiro("ID"), pressionada);
        EXPECT_EQ(janela->StatusBar1Panels[0]->text(), kSelecionada + "M50");
        r.rele();
        EXPECT_EQ(paginaMostrada(), "Página 2 de 3");
        EXPECT_EQ(botoesMesas(*janela), pagina(43, 84));
        EXPECT_EQ(janela->sIDMesa, pressionada);
        EXPECT_EQ(gMesaSelecionada, "M50");
    }

    // Ten accounts before it closed: it is the 40th now, and the board shows the first page.
    fechaContas(0, 9);
    clicaAcao("Atualiza Mesas");
    EXPECT_EQ(paginaMostrada(), "Página 1 de 3");
    EXPECT_EQ(botoesMesas(*janela), pagina(11, 52));
    EXPECT_EQ(janela->sIDMesa, pressionada);
    EXPECT_EQ(trevalo.CdsMesasAbertas.inteiro("ID"), pressionada);

    // Once it has left the board no table is selected, and the first page is shown.
    QTest::mouseClick(janela->BtnProximaPagina, Qt::LeftButton);
    fechaContas(49, 49);
    clicaAcao("Atualiza Mesas");
    EXPECT_EQ(paginaMostrada(), "Página 1 de 3");
    EXPECT_EQ(janela->sIDMesa, 0);
    EXPECT_EQ(janela->StatusBar1Panels[0]->text(), kNenhumaSelecionada);
    EXPECT_EQ(trevalo.CdsMesasAbertas.inteiro("ID"), contas[10]);

    // Down to 42 accounts, while another page is shown: the board is the one of a page.
    QTest::mouseClick(janela->BtnProximaPagina, Qt::LeftButton);
    fechaContas(50, 96);
    clicaAcao("Atualiza Mesas");
    EXPECT_EQ(paginaMostrada(), QString());
    QStringList numeros = pagina(11, 49).mid(0, 39);
    numeros << "M98"
            << "M99"
            << "M100";
    EXPECT_EQ(botoesMesas(*janela), numeros);
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

} // namespace
