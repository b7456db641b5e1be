/*
 * Shows in a grid how much of one product each company holds in stock. The query joins the
 * product's stock rows to the company table for the company name, feeds CdsEstoque through the
 * provider, and the grid reads it through DataEstoque. The query runs only when the window is
 * shown, so sIDProduto must be set before that.
 */
#include "products/uFrmEstoqueLojas.h"

#include "data/uDefinicaoCampos.h"
#include "lib/uLibrary.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uFonteDados.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The dataset declares the three selected columns: the company id, the company name up to 50
// characters, and the quantity as a real.
TFrmEstoqueLoja::TFrmEstoqueLoja(QWidget* parent)
    : TFrmPadrao(parent)
    , QryEstoque({QStringLiteral("select e.idempresa,x.razao_social,e.quantidade from estoque e"),
                  QStringLiteral("inner join empresa x on e.idempresa = x.id"),
                  QStringLiteral("where e.idproduto = :pIDProduto")})
    , CdsEstoque(DspEstoque, {CampoInteiro(QStringLiteral("IDEMPRESA")),
                              CampoTexto(QStringLiteral("RAZAO_SOCIAL"), 50),
                              CampoReal(QStringLiteral("QUANTIDADE"))})
    , DataEstoque(new FonteDados(this)) {
    setWindowTitle(QStringLiteral("Estoque por lojas"));

    auto* painel = new QFrame(this);
    painel->setFrameShape(QFrame::StyledPanel);
    (new QHBoxLayout(painel))->addWidget(new QLabel(QStringLiteral("Produto"), painel));

    DataEstoque->defineDataSet(&CdsEstoque);
    GridEstoque = new DbGrid(this);
    GridEstoque->setObjectName(QStringLiteral("GridEstoque"));
    GridEstoque->defineFonte(DataEstoque);
    GridEstoque->defineColunas(
        {{QStringLiteral("IDEMPRESA"), QStringLiteral("Loja"), 50},
         {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 350},
         {QStringLiteral("QUANTIDADE"), QStringLiteral("Estoque"), 100}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(painel);
    layout->addWidget(GridEstoque, 1);
}

void TFrmEstoqueLoja::FormShow() {
    QryEstoque.defineConexao(gConexao);
    // Reopens with the sIDProduto current at each showing. With the default 0, the window lists
    // the stock rows whose idproduto is 0.
    CdsEstoque.reabre({{QStringLiteral("pIDProduto"), sIDProduto}});
    GridEstoque->setFocus();
}
