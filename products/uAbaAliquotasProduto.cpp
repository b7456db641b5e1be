/*
 * Builds the product's tax-row tab: a grid over DataAliquota and, above it, a disabled panel of
 * bound controls that edit the grid's current row. The FonteDados sources exist from construction,
 * but Prepara must bind them to the data modules' datasets before the tab is used. A double click,
 * or the Insert action once its append succeeds, enables the panel. Confirm saves and Cancel
 * discards, and each hands focus back to the grid. Delete removes the current row after a
 * confirmation.
 */
#include "products/uAbaAliquotasProduto.h"

#include "data/uDmClientes.h"
#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/uDialogos.h"
#include "ui/uEnterComoTab.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kLarguraListaAberta = 500;

} // namespace

// The sources are created in the initializer list because criaPainel and criaGrade bind controls
// to them; their datasets only arrive with Prepara.
TAbaAliquotasProduto::TAbaAliquotasProduto(QWidget* parent)
    : QWidget(parent)
    , DataAliquota(new FonteDados(this))
    , DataUF(new FonteDados(this))
    , DataCST(new FonteDados(this))
    , DataCFOP(new FonteDados(this))
    , DataCSOSN(new FonteDados(this)) {
    criaPainel();
    criaGrade();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PnAliquota);
    layout->addWidget(GridAliquotas, 1);
}

void TAbaAliquotasProduto::criaPainel() {
    PnAliquota = new QFrame(this);
    PnAliquota->setObjectName(QStringLiteral("PnAliquota"));
    PnAliquota->setFrameShape(QFrame::StyledPanel);
    PnAliquota->setEnabled(false);
    auto* campos = new QGridLayout(PnAliquota);
    int coluna = 0;
    // Lays controls out left to right, with the label in row 0 and the control in row 1, then
    // moves to the next column; the event filter gives each control Enter-as-Tab.
    const auto rotula = [&](QWidget* controle, const QString& rotulo, int largura) {
        controle->setMinimumWidth(largura);
        controle->installEventFilter(this);
        campos->addWidget(new QLabel(rotulo, PnAliquota), 0, coluna);
        campos->addWidget(controle, 1, coluna);
        ++coluna;
    };
    const auto lista = [&](const char* nome, const QString& campo, FonteDados* fonte,
                           const QString& chave, const QStringList& mostrados) {
        auto* c = new DbLookupCombo(PnAliquota);
        c->setObjectName(QLatin1String(nome));
        c->defineCampo(DataAliquota, campo);
        c->defineLista(fonte, chave, mostrados);
        return c;
    };
    const auto edita = [&](const char* nome, const QString& campo) {
        auto* e = new DbEdit(PnAliquota);
        e->setObjectName(QLatin1String(nome));
        e->defineCampo(DataAliquota, campo);
        return e;
    };
    CbxUF =
        lista("CbxUF", QStringLiteral("UF"), DataUF, QStringLiteral("UF"), {QStringLiteral("UF")});
    CbxCST = lista("CbxCST", QStringLiteral("CST"), DataCST, QStringLiteral("CODIGO"),
                   {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")});
    CbxCST->defineLarguraLista(kLarguraListaAberta);
    CbxCFOP = lista("CbxCFOP", QStringLiteral("CFOP"), DataCFOP, QStringLiteral("CFCOD"),
                    {QStringLiteral("CFCOD"), QStringLiteral("CFNOME")});
    CbxCFOP->defineLarguraLista(kLarguraListaAberta);
    EdtAliquota = edita("EdtAliquota", QStringLiteral("ALIQUOTA"));
    EdtReducao = edita("EdtReducao", QStringLiteral("REDUCAO_BASE"));
    CbxCSOSN = lista("CbxCSOSN", QStringLiteral("CSOSN"), DataCSOSN, QStringLiteral("CODIGO"),
                     {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")});
    CbxCSOSN->defineLarguraLista(kLarguraListaAberta);

    // The six controls take columns 0 to 5 in this order, so the confirm/cancel frame lands in
    // column 6.
    rotula(CbxUF, QStringLiteral("UF"), 60);
    rotula(CbxCST, QStringLiteral("CST"), 80);
    rotula(CbxCFOP, QStringLiteral("CFOP"), 80);
    rotula(EdtAliquota, QStringLiteral("Aliquota"), 80);
    rotula(EdtReducao, QStringLiteral("Redução"), 80);
    rotula(CbxCSOSN, QStringLiteral("CSOSN"), 80);

    FrameConfirmaCancela = new TFrameConfirmaCancela(PnAliquota);
    // The frame spans both rows; stretching its column gives it the spare width and keeps the
    // controls packed on the left.
    campos->addWidget(FrameConfirmaCancela, 0, coluna, 2, 1);
    campos->setColumnStretch(coluna, 1);
    campos->setAlignment(FrameConfirmaCancela, Qt::AlignRight);
    connect(FrameConfirmaCancela->BtnConfirmar, &QToolButton::clicked, this,
            [this] { ConfirmarClick(); });
    connect(FrameConfirmaCancela->BtnCancelar, &QToolButton::clicked, this,
            [this] { CancelarClick(); });
}

void TAbaAliquotasProduto::criaGrade() {
    GridAliquotas = new DbGrid(this);
    GridAliquotas->setObjectName(QStringLiteral("GridAliquotas"));
    GridAliquotas->defineFonte(DataAliquota);
    GridAliquotas->defineColunas({{QStringLiteral("UF"), {}, 50},
                                  {QStringLiteral("CST"), {}, 60},
                                  {QStringLiteral("CFOP"), {}, 60},
                                  {QStringLiteral("ALIQUOTA"), QStringLiteral("Aliquota"), 80},
                                  {QStringLiteral("REDUCAO_BASE"), QStringLiteral("Redução"), 80},
                                  {QStringLiteral("CSOSN"), {}, 60}});
    QFont negrito = GridAliquotas->horizontalHeader()->font();
    negrito.setBold(true);
    GridAliquotas->horizontalHeader()->setFont(negrito);
    // A double click edits the grid's current row in the panel.
    connect(GridAliquotas, &QAbstractItemView::doubleClicked, this, [this] { abrePainel(); });

    PopupAliquotas = new QMenu(this);
    PopupAliquotas->setObjectName(QStringLiteral("PopupAliquotas"));
    const auto item = [this](const char* nome, const QString& texto, Qt::Key tecla) {
        QAction* a = PopupAliquotas->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tecla);
        // WidgetShortcut, together with adding the action to the grid, makes Insert and Del act
        // only while the grid has focus; the popup shows the same actions.
        a->setShortcutContext(Qt::WidgetShortcut);
        GridAliquotas->addAction(a);
        return a;
    };
    InserirAliquota =
        item("InserirAliquota", QStringLiteral("Inserir Aliquota para o produto"), Qt::Key_Insert);
    DeletarAliquota =
        item("DeletarAliquota", QStringLiteral("Deletar Aliquota do produto"), Qt::Key_Delete);
    connect(InserirAliquota, &QAction::triggered, this, [this] { InserirAliquotaClick(); });
    connect(DeletarAliquota, &QAction::triggered, this, [this] { DeletarAliquotaClick(); });
    GridAliquotas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridAliquotas, &QWidget::customContextMenuRequested, this, [this](const QPoint& ponto) {
        // The request gives a point in viewport coordinates, so it is mapped from the viewport,
        // not from the grid.
        PopupAliquotas->popup(GridAliquotas->viewport()->mapToGlobal(ponto));
    });
}

void TAbaAliquotasProduto::Prepara() {
    DataAliquota->defineDataSet(&DmProdutos->CdsProduto_Aliquota);
    DataUF->defineDataSet(&DmClientes->CdsUF);
    DataCST->defineDataSet(&DmTrevalo->CdsCST);
    DataCFOP->defineDataSet(&DmTrevalo->CdsCFOP);
    DataCSOSN->defineDataSet(&DmTrevalo->CdsCSOSN);
    // Leaves the panel disabled on every call, whatever state it was in before.
    PnAliquota->setEnabled(false);
}

bool TAbaAliquotasProduto::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress &&
        EnterComoTab(window(), static_cast<QKeyEvent*>(evento))) {
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TAbaAliquotasProduto::abrePainel() {
    PnAliquota->setEnabled(true);
    CbxUF->setFocus();
}

void TAbaAliquotasProduto::fechaPainel() {
    PnAliquota->setEnabled(false);
    GridAliquotas->setFocus();
}

void TAbaAliquotasProduto::InserirAliquotaClick() {
    // The panel opens only when Executa reports that the append went through.
    if (Dialogos::Executa([this] { DataAliquota->dataSet()->acrescenta(); })) {
        abrePainel();
    }
}

void TAbaAliquotasProduto::DeletarAliquotaClick() {
    dataset::ClientDataSet* aliquotas = DataAliquota->dataSet();
    // The source is null before Prepara binds it, an empty view has nothing to delete, and the
    // user may decline.
    if (aliquotas == nullptr || aliquotas->vazio() ||
        !ConfirmaMensagem(QStringLiteral("Confirma a exclusão desta aliquota?"))) {
        return;
    }
    Dialogos::Executa([aliquotas] { aliquotas->exclui(); });
    // Focus returns to the grid whether or not the delete succeeded.
    GridAliquotas->setFocus();
}

// A save that fails leaves the panel open, with the row as the user left it.
void TAbaAliquotasProduto::ConfirmarClick() {
    // gravaEdicoes runs first so the controls' pending text reaches the row; short-circuiting
    // skips the dataset save when it fails.
    if (DataAliquota->gravaEdicoes() && GravaAlteracoes(*DataAliquota->dataSet())) {
        fechaPainel();
    }
}

void TAbaAliquotasProduto::CancelarClick() {
    if (!ConfirmaMensagem(QStringLiteral("Confirma o cancelamento deste registro?"))) {
        return;
    }
    // Executa's result is ignored, so the panel closes whether or not the cancel ran.
    Dialogos::Executa([this] { DataAliquota->dataSet()->cancela(); });
    fechaPainel();
}
