// The colour and size lists, the real windows over the products module, in pick mode (the clone
// of the lookups) and in edit mode (the product register).
#include "products/uFrmProdutoCores.h"
#include "products/uFrmProdutoTamanho.h"
#include "tests/products/TesteRegistrosAmbiente.h"

using Dialogos::Resposta;
using Estado = dataset::ClientDataSet::Estado;

namespace {

// The windows are members, so each test opens them on the products-module views. They start in
// edit mode unless sApenasConsulta is set.
class ListasGrade : public AmbienteRegistros {
protected:
    // Rows written as another workstation would, their codes from the generators; each answers
    // its code.
    static int cor(const QString& nome) {
        const int id = GeraID(QStringLiteral("PRODUTO_CORES"));
        ExecutaComando("insert into produto_cores (id, nome) values (:pID, :pNome)",
                       {{"pID", id}, {"pNome", nome}});
        return id;
    }
    // metragem is a QVariant so that a null measure can be written.
    static int tamanho(int numero, const QVariant& metragem) {
        const int id = GeraID(QStringLiteral("PRODUTO_TAMANHO"));
        ExecutaComando("insert into produto_tamanho (id, numero, metragem) "
                       "values (:pID, :pNum, :pMet)",
                       {{"pID", id}, {"pNum", numero}, {"pMet", metragem}});
        return id;
    }
    static bool editavel(const DbGrid* grade, int coluna) {
        // Reads the flags of row 0, so it only tells something once the grid has a row.
        return grade->model()->flags(grade->model()->index(0, coluna)) & Qt::ItemIsEditable;
    }

    TFrmProdutoCores cores;
    TFrmProdutoTamanho tamanhos;
};

TEST_F(ListasGrade, AbremComTituloColunasELinhasNaOrdemDaLista) {
    cor("VERMELHO");
    cor("AZUL");
    tamanho(2, 40);
    tamanho(1, 38.5);
    abre(cores);
    EXPECT_EQ(cores.windowTitle(), "Cores para produtos");
    EXPECT_EQ(titulos(cores.Grid), QStringList({"Cód.", "Nome da Cor"}));
    // AZUL is listed before VERMELHO although it was written after it, so rows follow the list's
    // order, not the insertion order.
    EXPECT_EQ(colunaDaGrade(cores.Grid, 1), QStringList({"AZUL", "VERMELHO"}));
    EXPECT_FALSE(editavel(cores.Grid, 0));
    EXPECT_TRUE(editavel(cores.Grid, 1)) << "edit mode unless asked for pick mode";
    EXPECT_EQ(QApplication::focusWidget(), cores.Grid);
    abre(tamanhos);
    EXPECT_EQ(tamanhos.windowTitle(), "Tamanhos para produtos");
    EXPECT_EQ(titulos(tamanhos.Grid), QStringList({"Cód.", "Número", "Metragem"}));
    EXPECT_EQ(colunaDaGrade(tamanhos.Grid, 1), QStringList({"1", "2"}));
    // Measures are shown with two decimals and a comma.
    EXPECT_EQ(colunaDaGrade(tamanhos.Grid, 2), QStringList({"38,50", "40,00"}));
    EXPECT_FALSE(editavel(tamanhos.Grid, 0));
    EXPECT_TRUE(editavel(tamanhos.Grid, 2));
}

// Each way of picking, in both lists.
TEST_F(ListasGrade, EscolhaDevolveALinhaAtualEFecha) {
    const int vermelho = cor("VERMELHO");
    cor("AZUL");
    const int medido = tamanho(1, 38.5);
    const int semMedida = tamanho(2, QVariant());
    // The two pick gestures each test runs: a click then Enter, or a full double click.
    const std::pair<const char*, std::function<void(DbGrid*, int)>> escolhas[] = {
        {"Enter",
         [](DbGrid* g, int linha) {
             clicaCelula(g, linha);
             QTest::keyClick(g, Qt::Key_Return);
         }},
        {"double click", [](DbGrid* g, int linha) { duploCliqueCelula(g, linha); }},
    };
    for (const auto& [nome, escolhe] : escolhas) {
        SCOPED_TRACE(nome);
        // Fresh windows are built in each pass, so each pass starts with nothing picked.
        TFrmProdutoCores c;
        c.sApenasConsulta = true;
        abre(c);
        EXPECT_FALSE(editavel(c.Grid, 1)) << "read-only in pick mode";
        // Row 1 is VERMELHO because AZUL sorts first.
        escolhe(c.Grid, 1);
        EXPECT_FALSE(c.isVisible());
        EXPECT_EQ(c.sIDCor, vermelho);
        EXPECT_EQ(c.sNomeCor, "VERMELHO");

        // Row 0 is size 1 with 38.5, shown in the result as "38,5". Row 1 has a null measure and
        // should give an empty text.
        const std::tuple<int, int, const char*> medidas[] = {{0, medido, "38,5"},
                                                             {1, semMedida, ""}};
        for (const auto& [linha, codigo, texto] : medidas) {
            TFrmProdutoTamanho t;
            t.sApenasConsulta = true;
            abre(t);
            escolhe(t.Grid, linha);
            EXPECT_FALSE(t.isVisible());
            EXPECT_EQ(t.sIDTamanho, codigo);
            EXPECT_EQ(t.xTamanho, texto);
        }
    }
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

TEST_F(ListasGrade, FechadasSemEscolhaOuVaziasDevolvemZero) {
    cor("VERMELHO");
    cores.sApenasConsulta = true;
    abre(cores);
    cores.close();
    EXPECT_EQ(cores.sIDCor, 0);
    EXPECT_EQ(cores.sNomeCor, "");

    // An empty list: Enter and a double click do nothing, and rows are not added in pick mode.
    tamanhos.sApenasConsulta = true;
    abre(tamanhos);
    // In pick mode neither Insert nor Down on an empty grid may start a new row.
    QTest::keyClick(tamanhos.Grid, Qt::Key_Insert);
    QTest::keyClick(tamanhos.Grid, Qt::Key_Down);
    EXPECT_EQ(produtos->CdsProdutoTamanho.estado(), Estado::Navegacao);
    QTest::keyClick(tamanhos.Grid, Qt::Key_Return);
    duploCliqueCelula(tamanhos.Grid, 0);
    EXPECT_TRUE(tamanhos.isVisible());
    tamanhos.close();
    EXPECT_EQ(tamanhos.sIDTamanho, 0);
    EXPECT_EQ(tamanhos.xTamanho, "");
}

TEST_F(ListasGrade, NaEdicaoDuploCliqueNaoEscolhe) {
    cor("VERMELHO");
    abre(cores);
    // In edit mode a double click is expected to neither pick nor close.
    duploCliqueCelula(cores.Grid, 0);
    EXPECT_TRUE(cores.isVisible());
    EXPECT_EQ(cores.sIDCor, 0);
}

TEST_F(ListasGrade, CorNovaComCodigoGravadaAoConfirmarERelida) {
    const int vermelho = cor("VERMELHO");
    abre(cores);
    QTest::keyClick(cores.Grid, Qt::Key_Insert);
    dataset::ClientDataSet& lista = produtos->CdsProdutoCor;
    ASSERT_EQ(lista.estado(), Estado::Insercao);
    const int id = lista.inteiro("ID");
    // gen_id(…, 0) does not advance the generator, so this shows the ID was drawn from it when
    // Insert started the row.
    EXPECT_EQ(id, ConsultaValor("select gen_id(produto_cores_id, 0) from rdb$database").toInt());
    // Row 1 is the new row, placed after VERMELHO.
    digitaNaCelula(cores.Grid, 1, 1, "AZUL");

    // No keeps everything as typed and saves nothing.
    roteiro.responde(Resposta::Nao);
    cores.Grid->setFocus();
    QTest::keyClick(cores.Grid, Qt::Key_Return);
    EXPECT_EQ(roteiro.textos(), QStringList{"Confirma os dados?"});
    EXPECT_EQ(noBanco("select nome from produto_cores"), QStringList{"VERMELHO"});

    roteiro.responde(Resposta::Sim);
    QTest::keyClick(cores.Grid, Qt::Key_Return);
    EXPECT_EQ(noBanco("select id, nome from produto_cores order by id"),
              QStringList({QString("%1 VERMELHO").arg(vermelho), QString("%1 AZUL").arg(id)}));
    // After saving, the list is read again and sorted, so AZUL moves to the top.
    EXPECT_EQ(colunaDaGrade(cores.Grid, 1), QStringList({"AZUL", "VERMELHO"})) << "read again";
    EXPECT_FALSE(lista.temAlteracoes());
    EXPECT_TRUE(cores.isVisible());
}

TEST_F(ListasGrade, TamanhoNovoNumeradoUmAcimaDoMaiorGravadoERelido) {
    abre(tamanhos);
    dataset::ClientDataSet& lista = produtos->CdsProdutoTamanho;
    // Down is sent while the grid is empty.
    QTest::keyClick(tamanhos.Grid, Qt::Key_Down); // Down in an empty list adds the first row
    ASSERT_EQ(lista.estado(), Estado::Insercao);
    EXPECT_EQ(lista.inteiro("NUMERO"), 1) << "the first size";
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(tamanhos.isVisible()) << "Esc drops the row, not the window";
    EXPECT_EQ(lista.quantidade(), 0);

    // Sizes 3 and 7 are written straight to the table. The following Enter with Yes saves nothing
    // pending and reads the list again, so the view sees both rows.
    const int t3 = tamanho(3, 38);
    const int t7 = tamanho(7, 40);
    roteiro.responde(Resposta::Sim);
    tecla(Qt::Key_Return); // saved (nothing) and read again
    ASSERT_EQ(lista.quantidade(), 2);
    clicaCelula(tamanhos.Grid, 1);
    QTest::keyClick(tamanhos.Grid, Qt::Key_Down); // Down on the last row
    ASSERT_EQ(lista.estado(), Estado::Insercao);
    // 8 is the largest number plus one (7 + 1), not the row count plus one.
    EXPECT_EQ(lista.inteiro("NUMERO"), 8);
    const int id = lista.inteiro("ID");
    // The comma-decimal text typed is expected to reach the table as 42.5.
    digitaNaCelula(tamanhos.Grid, 2, 2, "42,5");
    tamanhos.Grid->setFocus();
    roteiro.responde(Resposta::Sim);
    QTest::keyClick(tamanhos.Grid, Qt::Key_Return);
    EXPECT_EQ(noBanco("select id, numero, metragem from produto_tamanho order by numero"),
              QStringList({QString("%1 3 38").arg(t3), QString("%1 7 40").arg(t7),
                           QString("%1 8 42.5").arg(id)}));
    EXPECT_EQ(colunaDaGrade(tamanhos.Grid, 1), QStringList({"3", "7", "8"}));
    // One confirmation per Enter, both answered Yes.
    EXPECT_EQ(roteiro.textos(), QStringList({"Confirma os dados?", "Confirma os dados?"}));
}

TEST_F(ListasGrade, FalhaAoGravarMantemOQueFoiDigitado) {
    cor("VERMELHO");
    abre(cores);
    QTest::keyClick(cores.Grid, Qt::Key_Insert);
    digitaNaCelula(cores.Grid, 1, 1, "AZUL");
    // Another workstation took the code meanwhile.
    ExecutaComando("insert into produto_cores (id, nome) values (:pID, 'PRETO')",
                   {{"pID", produtos->CdsProdutoCor.inteiro("ID")}});
    cores.Grid->setFocus();
    roteiro.responde(Resposta::Sim);
    QTest::keyClick(cores.Grid, Qt::Key_Return);
    EXPECT_EQ(mensagens.size(), 1);
    // On failure the list is not read again, so the typed row keeps its place after VERMELHO and
    // its changes stay pending.
    EXPECT_EQ(colunaDaGrade(cores.Grid, 1), QStringList({"VERMELHO", "AZUL"}))
        << "not read again over the typed row";
    EXPECT_TRUE(produtos->CdsProdutoCor.temAlteracoes());
}

} // namespace
