/*
 * Edits the components of a composed product. A grid tab lists the rows of
 * DmProdutos->CdsProdutoComposto and a "Cadastro" tab edits the current row, both through
 * DataWork. FormShow binds the sources, loads the rows for sIdProduto and sets
 * DmTrevalo->CdsConsulta to list every product, which feeds the product combo and the lookup on
 * confirm. Confirming fills the row's unit and value from that list before the base register
 * confirms, and FormClose closes both datasets.
 */
#include "products/uFrmProdComposto.h"

#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "products/uValorComposicao.h"
#include "ui/dados/uCampoRotulado.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/uDialogos.h"
#include "ui/uFrameBotaoVertical.h"
#include "ui/uHabilitaBotoes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabWidget>

namespace {

// The "Cadastro" tab's index; it is the second tab added in the constructor.
constexpr int kAbaCadastro = 1;

} // namespace

TFrmProdComposto::TFrmProdComposto(QWidget* parent)
    : TFrmCadPadrao(parent)
    , DataProdutos(new FonteDados(this)) {
    setWindowTitle(QStringLiteral("Composição do Produto"));

    GridComposicao = new DbGrid(this);
    GridComposicao->setObjectName(QStringLiteral("GridComposicao"));
    GridComposicao->defineFonte(DataWork);
    GridComposicao->defineColunas({{QStringLiteral("ID_PRODUTO"), QStringLiteral("Código"), 60},
                                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 220},
                                   {QStringLiteral("QUANTIDADE"), QStringLiteral("Quant."), 80},
                                   {QStringLiteral("UNIDADE"), QStringLiteral("Unid."), 45},
                                   {QStringLiteral("VALOR"), QStringLiteral("Valor"), 80}});

    PageControl = new QTabWidget(this);
    PageControl->addTab(GridComposicao, QStringLiteral("Composição"));
    PageControl->addTab(criaAbaCadastro(), QStringLiteral("Cadastro"));

    FrameBotoes = new TFrameBotaoVertical(this);
    FrameBotoes->ligaAcoes(acoes());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addWidget(FrameBotoes);
}

QWidget* TFrmProdComposto::criaAbaCadastro() {
    auto* aba = new QWidget(this);
    auto* campos = new QGridLayout(aba);
    const auto edita = [&](const QString& campo, const QString& rotulo, int largura, int linha) {
        return CampoRotulado(campos, DataWork, campo, rotulo, largura, linha);
    };
    EdtID = edita(QStringLiteral("ID"), QStringLiteral("ID"), 80, 0);
    EdtIDProduto = edita(QStringLiteral("ID_PRODUTO"), QStringLiteral("ID Produto"), 80, 1);
    CbxProduto = new DbLookupCombo(aba);
    CbxProduto->setObjectName(QStringLiteral("CbxProduto"));
    // The combo writes the same ID_PRODUTO column as EdtIDProduto, so typing a code and picking a
    // description set the same value.
    CbxProduto->defineCampo(DataWork, QStringLiteral("ID_PRODUTO"));
    CbxProduto->defineLista(DataProdutos, QStringLiteral("ID"), {QStringLiteral("DESCRICAO")});
    campos->addWidget(CbxProduto, 3, 1);
    EdtQuantidade = edita(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 120, 2);
    EdtUnidade = edita(QStringLiteral("UNIDADE"), QStringLiteral("Unidade"), 50, 3);
    // Unit and value are disabled because ActConfirmarExecute fills them from the chosen product.
    EdtUnidade->setEnabled(false);
    EdtValor = edita(QStringLiteral("VALOR"), QStringLiteral("Valor"), 120, 4);
    EdtValor->setEnabled(false);
    campos->setColumnStretch(1, 1);
    // A stretch on row 10 keeps the fields at the top of the tab.
    campos->setRowStretch(10, 1);
    return aba;
}

void TFrmProdComposto::FormShow() {
    // The sources are bound before Dados_ProdComposto loads the rows, and the grid tab is shown
    // first.
    DataWork->defineDataSet(&DmProdutos->CdsProdutoComposto);
    DataProdutos->defineDataSet(&DmTrevalo->CdsConsulta);
    DmProdutos->Dados_ProdComposto(sIdProduto);
    PageControl->setCurrentIndex(0);
    DmTrevalo->CdsConsulta.reescreve({QStringLiteral("select produtos.id,produtos.descricao,"),
                                      QStringLiteral("produtos.unidade,produtos.PRECO_COMPRA "
                                                     "from produtos"),
                                      QStringLiteral("order by produtos.descricao")});
}

void TFrmProdComposto::FormClose() {
    DmTrevalo->CdsConsulta.fecha();
    DmProdutos->CdsProdutoComposto.fecha();
}

void TFrmProdComposto::ActionList1Update() {
    HabilitaBotoes(FrameBotoes, DataWork->dataSet());
}

void TFrmProdComposto::ActIncluirExecute() {
    // Switches to the edit tab before inserting, so the new row is typed there, starting at the
    // product code.
    PageControl->setCurrentIndex(kAbaCadastro);
    TFrmCadPadrao::ActIncluirExecute();
    EdtIDProduto->setFocus();
}

void TFrmProdComposto::ActConfirmarExecute() {
    if (!DataWork->gravaEdicoes()) {
        return;
    }
    dataset::ClientDataSet& linha = DmProdutos->CdsProdutoComposto;
    // The product id is read only while editing. Otherwise it stays null, the lookup is skipped,
    // and the base confirm runs directly.
    const QVariant produto = editando() ? linha.valor(QStringLiteral("ID_PRODUTO")) : QVariant();
    if (!produto.isNull()) {
        // The component named in the row, whether it was typed or chosen in the list.
        dataset::ClientDataSet& produtos = DmTrevalo->CdsConsulta;
        // If the id is not in the product list, a warning is shown and focus returns to the code.
        // The method stops before the base confirm.
        if (!produtos.localiza(QStringLiteral("ID"), produto)) {
            Dialogos::MostraAviso(QStringLiteral("Produto não encontrado."));
            EdtIDProduto->setFocus();
            return;
        }
        linha.define(QStringLiteral("UNIDADE"), produtos.valor(QStringLiteral("UNIDADE")));
        // The value comes from ValorComposicao, given the row's quantity and the product's
        // purchase price.
        linha.define(QStringLiteral("VALOR"),
                     ValorComposicao(linha.real(QStringLiteral("QUANTIDADE")),
                                     produtos.real(QStringLiteral("PRECO_COMPRA"))));
    }
    TFrmCadPadrao::ActConfirmarExecute();
}
