/*
 * Edits product groups on one tab and the subgroups of the current group on another. Groups are
 * bound through the base window's DataWork to DmProdutos->CdsGrupo. Subgroups are bound through
 * DataSubGrupo to CdsSubGrupo. FormShow binds both sources before it loads the data. Subgroups are
 * read again for the current group's ID whenever the subgroup tab is opened. Subgroup edits are
 * saved on their own, by Enter in the grid or by the button, and not through the register's
 * Confirm.
 */
#include "products/uFrmCadGrupo.h"

#include "data/uDmProdutos.h"
#include "products/uDelegadoListaEscolha.h"
#include "products/uGradeInclusao.h"
#include "ui/dados/uDbCheckBox.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbGrid.h"
#include "ui/uDialogos.h"
#include "ui/uFrameBotaoVertical.h"
#include "ui/uHabilitaBotoes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Index of the "SubGrupo" tab, which follows from the order in which the constructor adds the
// tabs.
constexpr int kAbaSubGrupo = 1;
// Index of the "TIPO" column in the subgroup grid (DESCRICAO 0, ATIVO 1, TIPO 2); it has to follow
// the column order given in criaAbaSubGrupos.
constexpr int kColunaTipo = 2;

} // namespace

// DataSubGrupo is built in the initializer list because criaAbaSubGrupos, called from the body,
// binds the subgroup grid to it.
TFrmCadGrupo::TFrmCadGrupo(QWidget* parent)
    : TFrmCadPadrao(parent)
    , DataSubGrupo(new FonteDados(this)) {
    setWindowTitle(QStringLiteral("Cadastro de Grupos/SubGrupos"));

    PageControl = new QTabWidget(this);
    PageControl->addTab(criaAbaGrupos(), QStringLiteral("&Grupos"));
    PageControl->addTab(criaAbaSubGrupos(), QStringLiteral("&SubGrupo"));
    // The tab change is what reloads the subgroups, so they follow the group picked on the first
    // tab.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int aba) { abaMudou(aba); });

    FrameBotoes = new TFrameBotaoVertical(this);
    // The vertical buttons run the base window's actions, whose enabling ActionList1Update
    // refreshes from the group dataset.
    FrameBotoes->ligaAcoes(acoes());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addWidget(FrameBotoes);
}

QWidget* TFrmCadGrupo::criaAbaGrupos() {
    auto* aba = new QWidget(this);
    auto* campos = new QGridLayout;
    auto* id = new DbEdit(aba);
    id->setObjectName(QStringLiteral("EdtID"));
    id->defineCampo(DataWork, QStringLiteral("ID"));
    id->setEnabled(false);
    id->setFixedWidth(70);
    EdtDescricao = new DbEdit(aba);
    EdtDescricao->setObjectName(QStringLiteral("EdtDescricao"));
    EdtDescricao->defineCampo(DataWork, QStringLiteral("DESCRICAO"));
    // Descriptions are typed in upper case.
    EdtDescricao->defineMaiusculas(true);
    auto* ativo = new DbCheckBox(QStringLiteral("Ativo"), aba);
    ativo->setObjectName(QStringLiteral("CbxAtivo"));
    ativo->defineCampo(DataWork, QStringLiteral("ATIVO"));
    auto* ativoVenda = new DbCheckBox(QStringLiteral("Ativo para Venda"), aba);
    ativoVenda->setObjectName(QStringLiteral("CbxAtivoVenda"));
    ativoVenda->defineCampo(DataWork, QStringLiteral("ATIVO_VENDA"));
    campos->addWidget(new QLabel(QStringLiteral("ID"), aba), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("Descrição"), aba), 0, 1);
    campos->addWidget(id, 1, 0);
    campos->addWidget(EdtDescricao, 1, 1);
    campos->addWidget(ativo, 1, 2);
    campos->addWidget(ativoVenda, 1, 3);
    campos->setColumnStretch(1, 1);

    GridGrupos = new DbGrid(aba);
    GridGrupos->setObjectName(QStringLiteral("GridGrupos"));
    // The group grid and the edits share DataWork, so moving through the grid changes the group
    // the edits show and the ID abaMudou reads.
    GridGrupos->defineFonte(DataWork);
    GridGrupos->defineColunas({{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 250},
                               {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 60},
                               {QStringLiteral("ATIVO_VENDA"), QStringLiteral("Ativo Venda"), 80}});

    auto* layout = new QVBoxLayout(aba);
    layout->addLayout(campos);
    layout->addWidget(GridGrupos, 1);
    return aba;
}

QWidget* TFrmCadGrupo::criaAbaSubGrupos() {
    auto* aba = new QWidget(this);
    GridSubGrupos = new DbGrid(aba);
    GridSubGrupos->setObjectName(QStringLiteral("GridSubGrupos"));
    GridSubGrupos->defineFonte(DataSubGrupo);
    GridSubGrupos->defineColunas({{QStringLiteral("DESCRICAO"), QStringLiteral("Descricao"), 250},
                                  {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 60},
                                  {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 60}});
    // Unlike the group grid, this grid is typed into directly, and new rows are added in it.
    GridSubGrupos->defineSomenteLeitura(false);
    // Limits TIPO to the six codes the legend below explains, 0 through 5.
    GridSubGrupos->setItemDelegateForColumn(
        kColunaTipo,
        new DelegadoListaEscolha({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                  QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
                                 GridSubGrupos));
    PermiteIncluirNaGrade(GridSubGrupos);
    // Enter saves every pending subgroup change at once through GravaAlteracoes.
    connect(GridSubGrupos, &DbGrid::enterPressionado, this, [this] { gravaSubGrupos(); });

    auto* tipos = new QGroupBox(QStringLiteral(" Tipos "), aba);
    auto* legenda = new QVBoxLayout(tipos);
    for (const char* tipo :
         {"0 - Marca", "1 - Modelo", "2 - Detalhe", "3 - Cor", "4 - Categoria", "5 - Derivação"}) {
        legenda->addWidget(new QLabel(QString::fromUtf8(tipo), tipos));
    }
    auto* grupo = new QGroupBox(QStringLiteral(" Grupo "), aba);
    // Bound to the group source and disabled, so on the subgroup tab it only names the group the
    // rows belong to.
    EdtGrupo = new DbEdit(grupo);
    EdtGrupo->setObjectName(QStringLiteral("EdtGrupo"));
    EdtGrupo->defineCampo(DataWork, QStringLiteral("DESCRICAO"));
    EdtGrupo->setEnabled(false);
    (new QVBoxLayout(grupo))->addWidget(EdtGrupo);
    BtnConfirmaSub = new QPushButton(QStringLiteral("Confirmar os Dados"), aba);
    // Not auto-default, so Enter in the grid does not also click this button; the grid's own Enter
    // handler already saves.
    BtnConfirmaSub->setAutoDefault(false);
    connect(BtnConfirmaSub, &QPushButton::clicked, this, [this] { gravaSubGrupos(); });

    auto* lado = new QVBoxLayout;
    lado->addWidget(grupo);
    lado->addWidget(tipos);
    lado->addStretch();
    lado->addWidget(BtnConfirmaSub);
    auto* layout = new QHBoxLayout(aba);
    layout->addWidget(GridSubGrupos, 1);
    layout->addLayout(lado);
    return aba;
}

void TFrmCadGrupo::FormShow() {
    // Both sources must point at their datasets before the loads below fill them.
    DataWork->defineDataSet(&DmProdutos->CdsGrupo);
    DataSubGrupo->defineDataSet(&DmProdutos->CdsSubGrupo);
    DmProdutos->Dados_Grupo();
    // The subgroups loaded first are those of whichever group is current after Dados_Grupo.
    DmProdutos->Dados_SubGrupo(DmProdutos->CdsGrupo.inteiro(QStringLiteral("ID")));
    PageControl->setCurrentIndex(0);
    EdtDescricao->setFocus();
}

void TFrmCadGrupo::FormClose() {
    // Both datasets belong to DmProdutos and are shared, so they are closed when the window goes
    // away.
    DmProdutos->CdsGrupo.fecha();
    DmProdutos->CdsSubGrupo.fecha();
}

void TFrmCadGrupo::ActionList1Update() {
    HabilitaBotoes(FrameBotoes, DataWork->dataSet());
}

void TFrmCadGrupo::abaMudou(int aba) {
    const dataset::ClientDataSet& grupos = DmProdutos->CdsGrupo;
    // Subgroups are read only on entering the subgroup tab and only when a group is current; with
    // no group, the grid keeps what it had.
    if (aba == kAbaSubGrupo && grupos.ativo() && !grupos.vazio()) {
        // Runs the load through Dialogos::Executa. grupos is captured by reference, which works
        // because it refers to DmProdutos->CdsGrupo and not to a local copy.
        Dialogos::Executa(
            [&grupos] { DmProdutos->Dados_SubGrupo(grupos.inteiro(QStringLiteral("ID"))); });
    }
}

void TFrmCadGrupo::gravaSubGrupos() {
    GravaAlteracoes(DmProdutos->CdsSubGrupo);
}
