/*
 * Lists and edits the suppliers of the product given in sIDProduto. The rows come from
 * DmProdutos->CdsProdutoFornecedor through DataWork. The supplier names come from DmTrevalo's
 * consult dataset, which FormShow rewrites to contacts of type 'F' or 'A'. That consult dataset
 * feeds both the lookup combo and the check in ActConfirmarExecute. FormShow must run before any
 * include or confirm, and FormClose closes both datasets.
 */
#include "products/uFrmCadProdFornecedor.h"

#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "ui/dados/uCampoRotulado.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/uDialogos.h"
#include "ui/uFrameBotaoVertical.h"
#include "ui/uHabilitaBotoes.h"
#include "ui/uOrdenaGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabWidget>

namespace {

// Index of the "Cadastrar" tab; it is the second tab added in the constructor.
constexpr int kAbaCadastrar = 1;

} // namespace

TFrmCadProdFornecedor::TFrmCadProdFornecedor(QWidget* parent)
    : TFrmCadPadrao(parent)
    , DataFornecedores(new FonteDados(this)) {
    setWindowTitle(QStringLiteral("Cadastro de Fornecedores do produto"));

    GridFornecedores = new DbGrid(this);
    GridFornecedores->setObjectName(QStringLiteral("GridFornecedores"));
    GridFornecedores->defineFonte(DataWork);
    GridFornecedores->defineColunas(
        {{QStringLiteral("IDFORNECEDOR"), QStringLiteral("Código"), 60},
         {QStringLiteral("NOME_FORNECEDOR"), QStringLiteral("Nome Fornecedor"), 230},
         {QStringLiteral("VALOR_COMPRA"), QStringLiteral("Valor compra"), 90},
         {QStringLiteral("DATA_ULTCOMPRA"), QStringLiteral("Data Ult. Compra"), 100}});
    // A click on a column title sorts the rows by that column.
    connect(GridFornecedores, &DbGrid::tituloClicado, this, [this](int coluna) {
        OrdenaGridPeloTitulo(DataWork->dataSet(), GridFornecedores, coluna);
    });

    PageControl = new QTabWidget(this);
    PageControl->addTab(GridFornecedores, QStringLiteral("Consultar"));
    PageControl->addTab(criaAbaCadastrar(), QStringLiteral("Cadastrar"));

    FrameBotoes = new TFrameBotaoVertical(this);
    FrameBotoes->ligaAcoes(acoes());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addWidget(FrameBotoes);
}

QWidget* TFrmCadProdFornecedor::criaAbaCadastrar() {
    auto* aba = new QWidget(this);
    auto* campos = new QGridLayout(aba);
    // Each call builds a label and a data-bound edit on DataWork in the given row of the grid
    // layout.
    const auto edita = [&](const QString& campo, const QString& rotulo, int largura, int linha) {
        return CampoRotulado(campos, DataWork, campo, rotulo, largura, linha);
    };
    // ID and the product code are shown but not typed.
    edita(QStringLiteral("ID"), QStringLiteral("ID"), 80, 0)->setEnabled(false);
    edita(QStringLiteral("IDPRODUTO"), QStringLiteral("Cód. Produto"), 80, 1)->setEnabled(false);
    EdtIDFornecedor =
        edita(QStringLiteral("IDFORNECEDOR"), QStringLiteral("Cód. Fornecedor"), 80, 2);
    // Bound to the same IDFORNECEDOR column as EdtIDFornecedor, so typing a code and picking a
    // name set the same value.
    CbxFornecedor = new DbLookupCombo(aba);
    CbxFornecedor->setObjectName(QStringLiteral("CbxFornecedor"));
    CbxFornecedor->defineCampo(DataWork, QStringLiteral("IDFORNECEDOR"));
    CbxFornecedor->defineLista(DataFornecedores, QStringLiteral("ID"), {QStringLiteral("NOME")});
    campos->addWidget(CbxFornecedor, 5, 1);
    edita(QStringLiteral("VALOR_COMPRA"), QStringLiteral("Valor Compra"), 120, 3);
    edita(QStringLiteral("DATA_ULTCOMPRA"), QStringLiteral("Data Ult. Compra"), 100, 4);
    campos->setColumnStretch(1, 1);
    // Stretching a row below the fields keeps them packed at the top of the tab.
    campos->setRowStretch(10, 1);
    return aba;
}

void TFrmCadProdFornecedor::FormShow() {
    DataWork->defineDataSet(&DmProdutos->CdsProdutoFornecedor);
    DataFornecedores->defineDataSet(&DmTrevalo->CdsConsulta);
    DmProdutos->Dados_ProdFornecedor(sIDProduto);
    // Rewrites the shared consult dataset into the supplier list, and so replaces whatever query
    // it held. FormClose closes it again.
    DmTrevalo->CdsConsulta.reescreve(
        {QStringLiteral("select contato.id,contato.nome from contato"),
         QStringLiteral("where (contato.tipo_contato = 'F' or contato.tipo_contato = 'A')")});
    PageControl->setCurrentIndex(0);
    GridFornecedores->setFocus();
}

void TFrmCadProdFornecedor::FormClose() {
    DmTrevalo->CdsConsulta.fecha();
    DmProdutos->CdsProdutoFornecedor.fecha();
}

void TFrmCadProdFornecedor::ActionList1Update() {
    HabilitaBotoes(FrameBotoes, DataWork->dataSet());
}

void TFrmCadProdFornecedor::ActIncluirExecute() {
    // Switches to the form tab first, so the new row is typed in the edits and not in the
    // read-only grid.
    PageControl->setCurrentIndex(kAbaCadastrar);
    TFrmCadPadrao::ActIncluirExecute();
    EdtIDFornecedor->setFocus();
}

void TFrmCadProdFornecedor::ActConfirmarExecute() {
    // Typed values are pushed to the record first; if that fails, nothing is saved.
    if (!DataWork->gravaEdicoes()) {
        return;
    }
    // The code is checked only while a row is being edited or inserted. A null code passes the
    // check.
    const QVariant fornecedor =
        editando() ? DmProdutos->CdsProdutoFornecedor.valor(QStringLiteral("IDFORNECEDOR"))
                   : QVariant();
    // For example, a code of 57 that is not among the listed contacts shows the warning, returns
    // to the form and saves nothing.
    if (!fornecedor.isNull() &&
        !DmTrevalo->CdsConsulta.localiza(QStringLiteral("ID"), fornecedor)) {
        Dialogos::MostraAviso(QStringLiteral("Fornecedor não encontrado."));
        PageControl->setCurrentIndex(kAbaCadastrar);
        EdtIDFornecedor->setFocus();
        return;
    }
    TFrmCadPadrao::ActConfirmarExecute();
}
