// The NCM search, the real window over its own query, driven by its edit and its grid.
#include "products/uFrmTabNCM.h"
#include "tests/products/TesteRegistrosAmbiente.h"

#include <QGroupBox>

namespace {

class BuscaNCM : public AmbienteRegistros {
protected:
    void SetUp() override {
        AmbienteRegistros::SetUp();
        ExecutaComando("delete from ncm");
        ncm("22030000", 0, "Cervejas de malte");
        ncm("09012100", 0, "Café torrado, não descafeinado");
        ncm("09012100", 1, "CAFÉ TORRADO EM GRÃOS");
        ncm("22084000", 0, "Rum com teor alcoólico superior a 80 % vol");
        ncm("39233000", 0, "Garrafas_PET e frascos");
    }
    static void ncm(const QString& codigo, int excecao, const QString& descricao) {
        ExecutaComando("insert into ncm (codigo, excecao, tabela, aliq_nacional, "
                       "aliq_importacao, descricao) values (:pCod, :pEx, 0, 13.45, 15.2, :pDesc)",
                       {{"pCod", codigo}, {"pEx", excecao}, {"pDesc", descricao}});
    }
    // Types the text and leaves the edit with Enter, as the user does.
    void pesquisa(const QString& texto) {
        digita(janela.EdtDescricao, texto);
        tecla(Qt::Key_Return);
    }
    QStringList achados() const {
        QStringList a;
        for (int l = 0; l < janela.GridNCM->model()->rowCount(); ++l) {
            a << janela.GridNCM->model()->index(l, 0).data().toString() + '/' +
                     janela.GridNCM->model()->index(l, 1).data().toString();
        }
        return a;
    }

    TFrmTabNCM janela;
};

TEST_F(BuscaNCM, DescricaoVaziaListaTodosPorDescricaoEFocaAGrade) {
    abre(janela);
    EXPECT_EQ(janela.windowTitle(), "Consultar Código NCM");
    EXPECT_EQ(janela.findChild<QGroupBox*>()->title(), " Descrição NCM ");
    EXPECT_EQ(titulos(janela.GridNCM),
              QStringList({"Código", "Ex", "Tab.", "Aliq.Nac", "Aliq.Imp", "Descrição"}));
    EXPECT_EQ(QApplication::focusWidget(), janela.EdtDescricao);
    EXPECT_EQ(janela.GridNCM->model()->rowCount(), 0) << "nothing searched yet";
    tecla(Qt::Key_Return);
    EXPECT_EQ(achados(),
              QStringList({"09012100/1", "09012100/0", "22030000/0", "39233000/0", "22084000/0"}));
    EXPECT_EQ(QApplication::focusWidget(), janela.GridNCM);
}

TEST_F(BuscaNCM, BuscaPorParteDaDescricaoSemDistinguirCaixa) {
    abre(janela);
    const std::pair<const char*, QStringList> casos[] = {
        {"torrado", {"09012100/1", "09012100/0"}},
        {"CERVEJA", {"22030000/0"}},
        {"de MALTE", {"22030000/0"}},
        {"vinho", {}},
    };
    for (const auto& [texto, esperados] : casos) {
        SCOPED_TRACE(texto);
        pesquisa(texto);
        EXPECT_EQ(achados(), esperados);
    }
    // Leaving the edit by a click on the grid searches as well.
    digita(janela.EdtDescricao, "garrafa");
    clicaCelula(janela.GridNCM, 0);
    EXPECT_EQ(achados(), QStringList{"39233000/0"});
}

// Texts that would change a statement they were joined into run as plain search text; "%" and
// "_" keep their meaning in LIKE (any text, any one character).
TEST_F(BuscaNCM, MetacaracteresSoMudamABusca) {
    abre(janela);
    const QStringList todos{"09012100/1", "09012100/0", "22030000/0", "39233000/0", "22084000/0"};
    const std::pair<QString, QStringList> casos[] = {
        {"a' or '1'='1", {}},
        {"'; delete from ncm; --", {}},
        {"\"", {}},
        {"'", {}},
        {"%", todos},
        {"_", todos},
        {"80 % vol", {"22084000/0"}},
        {"garrafas_pet", {"39233000/0"}},
        {QString(600, 'x'), {}},
    };
    for (const auto& [texto, esperados] : casos) {
        SCOPED_TRACE(texto.left(30).toStdString());
        pesquisa(texto);
        EXPECT_EQ(achados(), esperados);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('|').toStdString();
        EXPECT_TRUE(roteiro.textos().isEmpty()) << roteiro.textos().join('|').toStdString();
    }
    EXPECT_EQ(ConsultaValor("select count(*) from ncm").toInt(), 5);
}

// Each way of picking the highlighted row.
TEST_F(BuscaNCM, EnterOuDuploCliqueDevolvemCodigoEExcecaoDaLinha) {
    const std::pair<const char*, std::function<void(TFrmTabNCM&)>> escolhas[] = {
        {"Enter", [](TFrmTabNCM& j) { QTest::keyClick(j.GridNCM, Qt::Key_Return); }},
        {"double click", [](TFrmTabNCM& j) { duploCliqueCelula(j.GridNCM, 0); }},
    };
    for (const auto& [nome, escolhe] : escolhas) {
        SCOPED_TRACE(nome);
        TFrmTabNCM busca;
        abre(busca);
        digita(busca.EdtDescricao, "TORRADO");
        tecla(Qt::Key_Return);
        ASSERT_EQ(busca.CdsNCM.quantidade(), 2);
        clicaCelula(busca.GridNCM, 0);
        escolhe(busca);
        EXPECT_FALSE(busca.isVisible());
        EXPECT_EQ(busca.sCodigo, "09012100");
        EXPECT_EQ(busca.sExcecao, 1);
    }
}

TEST_F(BuscaNCM, EscNaGradeDevolveCodigoVazioMesmoComLinhaSelecionada) {
    janela.sCodigo = "22030000";
    janela.sExcecao = 3;
    abre(janela);
    tecla(Qt::Key_Return);
    clicaCelula(janela.GridNCM, 2);
    ASSERT_EQ(QApplication::focusWidget(), janela.GridNCM);
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.sCodigo, "");
    EXPECT_EQ(janela.sExcecao, 0);
}

TEST_F(BuscaNCM, FecharSemEscolherDevolveNadaEListaVaziaNaoEscolhe) {
    abre(janela);
    pesquisa("vinho");
    ASSERT_EQ(QApplication::focusWidget(), janela.GridNCM);
    tecla(Qt::Key_Return);
    duploCliqueCelula(janela.GridNCM, 0);
    EXPECT_TRUE(janela.isVisible()) << "picking from an empty list does nothing";
    janela.close();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.sCodigo, "");
    EXPECT_EQ(janela.sExcecao, 0);
}

} // namespace
