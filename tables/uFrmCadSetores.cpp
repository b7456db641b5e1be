/*
 * Registers production sectors and which sector prints each product group and each product. The
 * first tab edits mDados.CdsSetores through the base form's DataWork. Its confirm action questions
 * a printer this machine cannot find, and its delete action warns about the links a deletion
 * drops. The other two tabs show links read from mDados in plain tables, which atualizaVinculos
 * reloads each time one of them opens; abaMudou refuses to open them while sector edits are
 * pending. Selecting a row sets the sector combo from the cached links, and the buttons write one
 * link through mDados and then reload.
 */
#include "tables/uFrmCadSetores.h"

#include "platform/print/uImpressaoBruta.h"
#include "products/uFrmProdutos.h"
#include "ui/dados/uDbCheckBox.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uDialogos.h"
#include "ui/uFrameBotaoVertical.h"
#include "ui/uHabilitaBotoes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// Index of the first tab the constructor adds; abaMudou and FormShow rely on the sectors tab being
// first.
constexpr int kAbaSetores = 0;

// A read-only list that selects one whole row at a time, with no row numbers and the last column
// stretched to the full width.
QTableWidget* criaLista(const QStringList& titulos, const char* nome, QWidget* pai) {
    auto* lista = new QTableWidget(0, int(titulos.size()), pai);
    lista->setObjectName(QLatin1String(nome));
    lista->setHorizontalHeaderLabels(titulos);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->verticalHeader()->setVisible(false);
    lista->horizontalHeader()->setStretchLastSection(true);
    return lista;
}

// Every cell of the row stores the same ID under Qt::UserRole, so idEscolhido can read it from
// column 0 whichever cell was clicked; the row must already exist from setRowCount.
void preencheLinha(QTableWidget* lista, int linha, int id, const QStringList& textos) {
    for (int coluna = 0; coluna < textos.size(); ++coluna) {
        auto* celula = new QTableWidgetItem(textos[coluna]);
        celula->setData(Qt::UserRole, id);
        lista->setItem(linha, coluna, celula);
    }
}

// The ID kept in the selected row of the list; empty when no row is selected.
std::optional<int> idEscolhido(const QTableWidget* lista) {
    // currentRow stays set after clearSelection, so a row counts as chosen only while a selection
    // exists; escolheProduto relies on this to keep Retirar from acting on a row left over from
    // before.
    const QTableWidgetItem* celula =
        lista->currentRow() < 0 ? nullptr : lista->item(lista->currentRow(), 0);
    if (celula == nullptr || !lista->selectionModel()->hasSelection()) {
        return std::nullopt;
    }
    return celula->data(Qt::UserRole).toInt();
}

void escolheSetor(QComboBox* combo, int idSetor) {
    // An ID not in the combo falls back to entry 0, the first item atualizaVinculos adds, which
    // carries kNenhumSetor.
    const int indice = combo->findData(idSetor);
    combo->setCurrentIndex(indice < 0 ? 0 : indice);
}

} // namespace

TFrmCadSetores::TFrmCadSetores(QWidget* parent)
    : TFrmCadPadrao(parent) {
    setWindowTitle(QStringLiteral("Cadastro de Setores de Produção"));

    PageControl = new QTabWidget(this);
    PageControl->addTab(criaAbaSetores(), QStringLiteral("&Setores"));
    PageControl->addTab(criaAbaGrupos(), QStringLiteral("&Grupos"));
    PageControl->addTab(criaAbaProdutos(), QStringLiteral("P&rodutos"));
    // Connected after the tabs are added, so building them never calls abaMudou.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int aba) { abaMudou(aba); });

    FrameBotoes = new TFrameBotaoVertical(this);
    FrameBotoes->ligaAcoes(acoes());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addWidget(FrameBotoes);
}

QWidget* TFrmCadSetores::criaAbaSetores() {
    auto* aba = new QWidget(this);
    auto* id = new DbEdit(aba);
    id->setObjectName(QStringLiteral("EdtID"));
    id->defineCampo(DataWork, QStringLiteral("ID"));
    id->setEnabled(false);
    id->setFixedWidth(70);
    EdtNome = new DbEdit(aba);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    EdtNome->defineCampo(DataWork, QStringLiteral("NOME"));
    EdtNome->defineMaiusculas(true);
    EdtNome->setMaxLength(30);
    EdtImpressora = new DbEdit(aba);
    EdtImpressora->setObjectName(QStringLiteral("EdtImpressora"));
    EdtImpressora->defineCampo(DataWork, QStringLiteral("IMPRESSORA"));
    EdtImpressora->setMaxLength(200);
    EdtImpressora->setToolTip(QStringLiteral("Uma fila do CUPS, host:porta, socket://host[:porta] "
                                             "ou um dispositivo, como /dev/usb/lp0"));
    CbxCortaPapel = new DbCheckBox(QStringLiteral("Corta o papel"), aba);
    CbxCortaPapel->setObjectName(QStringLiteral("CbxCortaPapel"));
    CbxCortaPapel->defineLetras(QStringLiteral("S"), QStringLiteral("N"));
    CbxCortaPapel->defineCampo(DataWork, QStringLiteral("CORTA_PAPEL"));
    CbxSemAcentos = new DbCheckBox(QStringLiteral("Imprime sem acentos"), aba);
    CbxSemAcentos->setObjectName(QStringLiteral("CbxSemAcentos"));
    CbxSemAcentos->setToolTip(QStringLiteral("Para uma impressora sem a tabela de caracteres "
                                             "Windows-1252: as letras acentuadas saem sem acento, "
                                             "como na conta"));
    CbxSemAcentos->defineLetras(QStringLiteral("S"), QStringLiteral("N"));
    CbxSemAcentos->defineCampo(DataWork, QStringLiteral("SEM_ACENTOS"));

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("ID"), aba), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("Nome"), aba), 0, 1);
    campos->addWidget(id, 1, 0);
    campos->addWidget(EdtNome, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Impressora"), aba), 2, 0, 1, 2);
    campos->addWidget(EdtImpressora, 3, 0, 1, 2);
    campos->addWidget(CbxCortaPapel, 3, 2);
    campos->addWidget(CbxSemAcentos, 3, 3);
    campos->setColumnStretch(1, 1);

    GridSetores = new DbGrid(aba);
    GridSetores->setObjectName(QStringLiteral("GridSetores"));
    GridSetores->defineFonte(DataWork);
    GridSetores->defineColunas(
        {{QStringLiteral("NOME"), QStringLiteral("Nome"), 160},
         {QStringLiteral("IMPRESSORA"), QStringLiteral("Impressora"), 250},
         {QStringLiteral("CORTA_PAPEL"), QStringLiteral("Corta"), 50},
         {QStringLiteral("SEM_ACENTOS"), QStringLiteral("Sem acentos"), 80}});

    auto* layout = new QVBoxLayout(aba);
    layout->addLayout(campos);
    layout->addWidget(GridSetores, 1);
    return aba;
}

QWidget* TFrmCadSetores::criaAbaGrupos() {
    auto* aba = new QWidget(this);
    GridGrupos = criaLista({QStringLiteral("Grupo"), QStringLiteral("Setor")}, "GridGrupos", aba);
    GridGrupos->setColumnWidth(0, 220);
    connect(GridGrupos, &QTableWidget::itemSelectionChanged, this, [this] { grupoEscolhido(); });
    CbxSetorGrupo = new QComboBox(aba);
    CbxSetorGrupo->setObjectName(QStringLiteral("CbxSetorGrupo"));
    BtnSetorGrupo = new QPushButton(QStringLiteral("Gravar o Setor do Grupo"), aba);
    BtnSetorGrupo->setObjectName(QStringLiteral("BtnSetorGrupo"));
    // Not auto-default, so in a dialog it does not become the default button when it takes focus.
    BtnSetorGrupo->setAutoDefault(false);
    connect(BtnSetorGrupo, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { gravaSetorGrupo(); }); });

    auto* escolha = new QHBoxLayout;
    escolha->addWidget(new QLabel(QStringLiteral("Setor"), aba));
    escolha->addWidget(CbxSetorGrupo, 1);
    escolha->addWidget(BtnSetorGrupo);
    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(GridGrupos, 1);
    layout->addLayout(escolha);
    return aba;
}

QWidget* TFrmCadSetores::criaAbaProdutos() {
    auto* aba = new QWidget(this);
    GridProdutos =
        criaLista({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Setor")},
                  "GridProdutos", aba);
    GridProdutos->setColumnWidth(0, 70);
    GridProdutos->setColumnWidth(1, 220);
    connect(GridProdutos, &QTableWidget::itemSelectionChanged, this,
            [this] { produtoEscolhido(); });
    // Shows the product that Gravar writes, chosen from the list or through the lookup; it is
    // read-only and never takes focus.
    EdtProduto = new QLineEdit(aba);
    EdtProduto->setObjectName(QStringLiteral("EdtProduto"));
    EdtProduto->setReadOnly(true);
    EdtProduto->setFocusPolicy(Qt::NoFocus);
    BtnProduto = new QPushButton(QStringLiteral("Escolher &Produto..."), aba);
    BtnProduto->setObjectName(QStringLiteral("BtnProduto"));
    BtnProduto->setAutoDefault(false);
    connect(BtnProduto, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { escolheProduto(); }); });
    CbxSetorProduto = new QComboBox(aba);
    CbxSetorProduto->setObjectName(QStringLiteral("CbxSetorProduto"));
    BtnSetorProduto = new QPushButton(QStringLiteral("Gravar"), aba);
    BtnSetorProduto->setObjectName(QStringLiteral("BtnSetorProduto"));
    BtnSetorProduto->setAutoDefault(false);
    // Retirar works on the selected list row, not on the product shown in EdtProduto.
    BtnRetiraProduto = new QPushButton(QStringLiteral("Retirar"), aba);
    BtnRetiraProduto->setObjectName(QStringLiteral("BtnRetiraProduto"));
    BtnRetiraProduto->setToolTip(QStringLiteral("O produto volta a imprimir no setor do grupo"));
    BtnRetiraProduto->setAutoDefault(false);
    connect(BtnSetorProduto, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { gravaSetorProduto(); }); });
    connect(BtnRetiraProduto, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { retiraProduto(); }); });

    auto* escolha = new QHBoxLayout;
    escolha->addWidget(BtnProduto);
    escolha->addWidget(EdtProduto, 1);
    escolha->addWidget(new QLabel(QStringLiteral("Setor"), aba));
    escolha->addWidget(CbxSetorProduto, 1);
    escolha->addWidget(BtnSetorProduto);
    escolha->addWidget(BtnRetiraProduto);
    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(GridProdutos, 1);
    layout->addLayout(escolha);
    return aba;
}

void TFrmCadSetores::FormShow() {
    DataWork->defineDataSet(&mDados.CdsSetores);
    mDados.Dados_Setores();
    // Moving to the sectors tab makes abaMudou return at once.
    PageControl->setCurrentIndex(kAbaSetores);
    EdtNome->setFocus();
}

void TFrmCadSetores::FormClose() {
    mDados.CdsSetores.fecha();
}

void TFrmCadSetores::ActionList1Update() {
    HabilitaBotoes(FrameBotoes, DataWork->dataSet());
}

void TFrmCadSetores::ActConfirmarExecute() {
    // Outside editing, or when gravaEdicoes fails, the base action decides alone.
    if (!editando() || !DataWork->gravaEdicoes()) {
        TFrmCadPadrao::ActConfirmarExecute();
        return;
    }
    // The agent may print from another machine: a printer this workstation does not know is
    // kept when the user says so.
    const dataset::ClientDataSet& setores = mDados.CdsSetores;
    const QString impressora = setores.texto(QStringLiteral("IMPRESSORA")).trimmed();
    // The question is asked only for a named sector whose printer ImpressoraRecusada gives no
    // reason against but ExisteImpressora cannot find. An empty or refused printer goes straight
    // to the base action. Answering no returns before the base action with focus on the printer
    // field.
    if (!setores.texto(QStringLiteral("NOME")).trimmed().isEmpty() && !impressora.isEmpty() &&
        TDmSetoresProducao::ImpressoraRecusada(impressora).isEmpty() &&
        !ExisteImpressora(impressora) &&
        !ConfirmaMensagem(QStringLiteral("A impressora %1 não foi encontrada nesta estação. "
                                         "Gravar assim mesmo?")
                              .arg(impressora))) {
        EdtImpressora->setFocus();
        return;
    }
    TFrmCadPadrao::ActConfirmarExecute();
}

void TFrmCadSetores::ActExcluirExecute() {
    dataset::ClientDataSet& setores = mDados.CdsSetores;
    // While editing, or with no sector to delete, the base action handles the command.
    if (editando() || !setores.ativo() || setores.vazio()) {
        TFrmCadPadrao::ActExcluirExecute();
        return;
    }
    const int id = setores.inteiro(QStringLiteral("ID"));
    const QString nome = setores.texto(QStringLiteral("NOME"));
    // A reason from ImpedeExclusao blocks the deletion outright.
    if (const QString impede = mDados.ImpedeExclusao(id); !impede.isEmpty()) {
        Dialogos::MostraAviso(impede);
        return;
    }
    // The count of groups and products printed by the sector picks the question: 0 gives the plain
    // one, and 3 gives "O setor X imprime 3 grupo(s) e produto(s)...".
    const int vinculos = mDados.VinculosSetor(id);
    const QString pergunta =
        vinculos == 0
            ? QStringLiteral("Confirma a exclusão deste registro?")
            : QStringLiteral("O setor %1 imprime %2 grupo(s) e produto(s), que deixarão de ser "
                             "impressos nele. Confirma a exclusão?")
                  .arg(nome)
                  .arg(vinculos);
    if (!ConfirmaMensagem(pergunta)) {
        return;
    }
    mDados.ExcluiSetor(id);
    // Reloaded after deleting so the grid no longer shows the removed sector.
    mDados.Dados_Setores();
}

void TFrmCadSetores::abaMudou(int aba) {
    if (aba == kAbaSetores) {
        return;
    }
    // Groups and products are given only sectors that are saved.
    if (editando() || mDados.CdsSetores.temAlteracoes()) {
        PageControl->setCurrentIndex(kAbaSetores);
        Dialogos::MostraAviso(QStringLiteral("É necessário confirmar ou cancelar os dados no "
                                             "botão correspondente (Confirmar ou Cancelar) !!!"));
        return;
    }
    // Every visit to the groups or products tab reloads the combos and the lists, so sectors saved
    // since the last visit appear.
    Dialogos::Executa([this] { atualizaVinculos(); });
}

QString TFrmCadSetores::nomeSetor(int pID) const {
    // No sector gives an empty name, and a sector ID missing from the loaded sectors shows as its
    // number, so 7 gives "7".
    if (pID == TDmSetoresProducao::kNenhumSetor) {
        return {};
    }
    const dataset::ClientDataSet& setores = mDados.CdsSetores;
    const qsizetype id = setores.indiceCampo(QStringLiteral("ID"));
    const qsizetype nome = setores.indiceCampo(QStringLiteral("NOME"));
    for (qsizetype r = 0; r < setores.quantidade(); ++r) {
        if (setores.valor(r, id).toInt() == pID) {
            return setores.valor(r, nome).toString();
        }
    }
    return QString::number(pID);
}

void TFrmCadSetores::atualizaVinculos() {
    const dataset::ClientDataSet& setores = mDados.CdsSetores;
    const qsizetype id = setores.indiceCampo(QStringLiteral("ID"));
    const qsizetype nome = setores.indiceCampo(QStringLiteral("NOME"));
    // Both combos are rebuilt with a no-sector first entry carrying kNenhumSetor, then each loaded
    // sector in dataset order with its ID as item data.
    CbxSetorGrupo->clear();
    CbxSetorProduto->clear();
    CbxSetorGrupo->addItem(QStringLiteral("(nenhum)"), TDmSetoresProducao::kNenhumSetor);
    CbxSetorProduto->addItem(QStringLiteral("(não imprime)"), TDmSetoresProducao::kNenhumSetor);
    for (qsizetype r = 0; r < setores.quantidade(); ++r) {
        for (QComboBox* combo : {CbxSetorGrupo, CbxSetorProduto}) {
            combo->addItem(setores.valor(r, nome).toString(), setores.valor(r, id));
        }
    }

    // The links are kept in members so the selection handlers can find a row's sector without
    // asking mDados again.
    mVinculosGrupos = mDados.GruposSetores();
    mVinculosProdutos = mDados.ProdutosSetores();
    const QList<TDmSetoresProducao::Vinculo>& grupos = mVinculosGrupos;
    GridGrupos->setRowCount(int(grupos.size()));
    for (int i = 0; i < grupos.size(); ++i) {
        preencheLinha(GridGrupos, i, grupos[i].id,
                      {grupos[i].descricao, nomeSetor(grupos[i].idSetor)});
    }
    const QList<TDmSetoresProducao::Vinculo>& produtos = mVinculosProdutos;
    GridProdutos->setRowCount(int(produtos.size()));
    for (int i = 0; i < produtos.size(); ++i) {
        // A product linked to no sector reads "(não imprime)", while a group with none gets an
        // empty cell through nomeSetor.
        const QString setor = produtos[i].idSetor == TDmSetoresProducao::kNenhumSetor
                                  ? QStringLiteral("(não imprime)")
                                  : nomeSetor(produtos[i].idSetor);
        preencheLinha(GridProdutos, i, produtos[i].id,
                      {QString::number(produtos[i].id), produtos[i].descricao, setor});
    }
}

void TFrmCadSetores::grupoEscolhido() {
    if (const std::optional<int> grupo = idEscolhido(GridGrupos)) {
        const auto& grupos = mVinculosGrupos;
        const auto v = std::find_if(grupos.begin(), grupos.end(),
                                    [&](const auto& g) { return g.id == *grupo; });
        // An ID missing from the cached links passes 0 to escolheSetor.
        escolheSetor(CbxSetorGrupo, v == grupos.end() ? 0 : v->idSetor);
    }
}

void TFrmCadSetores::produtoEscolhido() {
    if (const std::optional<int> produto = idEscolhido(GridProdutos)) {
        const auto& produtos = mVinculosProdutos;
        const auto v = std::find_if(produtos.begin(), produtos.end(),
                                    [&](const auto& p) { return p.id == *produto; });
        // Selecting a list row also makes it the product Gravar writes, replacing one picked
        // through the lookup.
        mostraProduto(*produto, v == produtos.end() ? QString() : v->descricao);
        escolheSetor(CbxSetorProduto, v == produtos.end() ? 0 : v->idSetor);
    }
}

void TFrmCadSetores::mostraProduto(int pID, const QString& pDescricao) {
    mProdutoEscolhido = pID;
    EdtProduto->setText(QStringLiteral("%1 - %2").arg(pID).arg(pDescricao));
}

void TFrmCadSetores::escolheProduto() {
    TFrmProdutos consulta(this);
    consulta.sIDProd = 0;
    consulta.sApenasConsulta = true;
    consulta.exec();
    // An ID of 0 or less is taken as no choice made in the lookup.
    if (consulta.sIDProd <= 0) {
        return;
    }
    // A product that DescricaoProduto does not find changes nothing. Clearing the list selection
    // leaves the looked-up product as the only one chosen, since Retirar then finds no selected
    // row.
    if (const std::optional<QString> descricao = mDados.DescricaoProduto(consulta.sIDProd)) {
        mostraProduto(consulta.sIDProd, *descricao);
        GridProdutos->clearSelection();
    }
}

void TFrmCadSetores::gravaSetorGrupo() {
    const std::optional<int> grupo = idEscolhido(GridGrupos);
    if (!grupo) {
        Dialogos::MostraAviso(QStringLiteral("Escolha um grupo na lista."));
        return;
    }
    // atualizaVinculos rebuilds the rows, so the row index is saved here and selected again
    // afterwards.
    const int linha = GridGrupos->currentRow();
    mDados.DefineSetorGrupo(*grupo, CbxSetorGrupo->currentData().toInt());
    atualizaVinculos();
    GridGrupos->selectRow(linha);
}

void TFrmCadSetores::gravaSetorProduto() {
    // 0 is taken as no product chosen; retiraProduto sets it back to 0.
    if (mProdutoEscolhido == 0) {
        Dialogos::MostraAviso(QStringLiteral("Escolha o produto."));
        BtnProduto->setFocus();
        return;
    }
    mDados.DefineSetorProduto(mProdutoEscolhido, CbxSetorProduto->currentData().toInt());
    atualizaVinculos();
}

void TFrmCadSetores::retiraProduto() {
    const std::optional<int> produto = idEscolhido(GridProdutos);
    if (!produto) {
        Dialogos::MostraAviso(QStringLiteral("Escolha um produto na lista."));
        return;
    }
    mDados.RetiraSetorProduto(*produto);
    // The removed product is also cleared from mProdutoEscolhido and EdtProduto, so Gravar needs a
    // new choice.
    mProdutoEscolhido = 0;
    EdtProduto->clear();
    atualizaVinculos();
}
