// The stock of a product per company, the real window over its own query.
#include "products/uFrmEstoqueLojas.h"
#include "tests/products/TesteRegistrosAmbiente.h"

#include <QLabel>

namespace {

class EstoqueLojas : public AmbienteRegistros {
protected:
    static void empresa(int id, const QString& razao) {
        ExecutaComando("insert into empresa (id, razao_social, crt, cod_assin, perfil_pafecf) "
                       "values (:pID, :pRazao, 1, 0, 'N')",
                       {{"pID", id}, {"pRazao", razao}});
    }
    static void estoque(int idEmpresa, int idProduto, const QVariant& quantidade) {
        // gen_id(estoque_id, 1) advances the generator inside the insert, so each row gets a new
        // ID without a separate query.
        ExecutaComando("insert into estoque (id, idempresa, idproduto, quantidade) values "
                       "(gen_id(estoque_id, 1), :pEmpresa, :pProduto, :pQuant)",
                       {{"pEmpresa", idEmpresa}, {"pProduto", idProduto}, {"pQuant", quantidade}});
    }
    // Joins the first three columns of each row with '|' and sorts the lines, so the checks do not
    // depend on the query's row order.
    QStringList linhas() const {
        QStringList l;
        for (int r = 0; r < janela.GridEstoque->model()->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < 3; ++c) {
                celulas << janela.GridEstoque->model()->index(r, c).data().toString();
            }
            l << celulas.join('|');
        }
        l.sort();
        return l;
    }

    TFrmEstoqueLoja janela;
};

TEST_F(EstoqueLojas, ListaSoAsEmpresasComLinhaDeEstoqueDoProduto) {
    const int cafe = produto("CAFE");
    const int suco = produto("SUCO");
    // All companies are removed first, so only the three below exist.
    ExecutaComando("delete from empresa");
    empresa(1, "MATRIZ");
    empresa(2, "FILIAL CENTRO");
    empresa(3, "FILIAL PRAIA");
    estoque(1, cafe, 12.5);
    estoque(3, cafe, QVariant());
    // Company 2 has stock only for SUCO, so it is not expected among CAFE's rows.
    estoque(2, suco, 40);
    janela.sIDProduto = cafe;
    abre(janela);
    EXPECT_EQ(janela.windowTitle(), "Estoque por lojas");
    EXPECT_EQ(titulos(janela.GridEstoque), QStringList({"Loja", "Razão Social", "Estoque"}));
    QStringList rotulos;
    for (const QLabel* r : janela.findChildren<QLabel*>()) {
        rotulos << r->text();
    }
    EXPECT_EQ(rotulos, QStringList{"Produto"});
    EXPECT_EQ(QApplication::focusWidget(), janela.GridEstoque);
    // Company 3's null quantity is expected to show as an empty cell, while 12.5 shows with a
    // comma.
    EXPECT_EQ(linhas(), QStringList({"1|MATRIZ|12,5", "3|FILIAL PRAIA|"}));
}

TEST_F(EstoqueLojas, ProdutoSemEstoqueMostraGradeVazia) {
    const int cafe = produto("CAFE");
    ExecutaComando("delete from empresa");
    empresa(1, "MATRIZ");
    janela.sIDProduto = cafe;
    abre(janela);
    // A product with no stock rows is expected to give an empty grid, with no message and no
    // dialog.
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_TRUE(roteiro.textos().isEmpty());
}

} // namespace
