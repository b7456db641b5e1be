// The controls of the product register, each bound to its column.
#include "products/uAbaAliquotasProduto.h"
#include "products/uFerramentasProduto.h"
#include "products/uFrmCadProdutos.h"
#include "products/uGradeInclusao.h"
#include "ui/dados/uDbCheckBox.h"
#include "ui/dados/uDbComboBox.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/dados/uDbMemo.h"
#include "ui/dados/uDbRadioGroup.h"
#include "ui/uDialogos.h"
#include "ui/uLigaAcao.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A label over a control, in one cell of a grid layout.
template <class Controle>
Controle* rotulado(QGridLayout* grade, int linha, int coluna, const QString& rotulo,
                   Controle* controle) {
    // Builds one grid cell as a vertical layout with 1 px spacing: a label above the control. The
    // label gets the control's own parent, so both sit in the same container. The control is
    // returned with its exact type, which lets callers assign the result straight to a typed
    // member, as in EdtDescricao = rotulado(...).
    auto* celula = new QVBoxLayout;
    celula->setSpacing(1);
    celula->addWidget(new QLabel(rotulo, controle->parentWidget()));
    celula->addWidget(controle);
    grade->addLayout(celula, linha, coluna);
    return controle;
}

// Names the edit "Edt" plus its column, so the column "CFOP_INTERNO" gives "EdtCFOP_INTERNO". This
// is the naming the header describes for the controls that have no member. The edit is then bound
// to that column of the given source.
DbEdit* edit(QWidget* pai, FonteDados* fonte, const QString& campo) {
    auto* e = new DbEdit(pai);
    e->setObjectName(QStringLiteral("Edt") + campo);
    e->defineCampo(fonte, campo);
    return e;
}

// Builds a lookup combo named "Cbx" plus its column and binds it to that column of fonte. Its
// items come from itens, keyed by chave and showing the columns in mostrados. largura sets the
// width of the open list only when it is positive, so the default 0 keeps the combo's own list
// width.
DbLookupCombo* lista(QWidget* pai, FonteDados* fonte, const QString& campo, FonteDados* itens,
                     const QString& chave, const QStringList& mostrados, int largura = 0) {
    auto* c = new DbLookupCombo(pai);
    c->setObjectName(QStringLiteral("Cbx") + campo);
    c->defineCampo(fonte, campo);
    c->defineLista(itens, chave, mostrados);
    // Long descriptions widen the open list, not the window.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this policy the closed combo asks for room for only about four characters.
    c->setMinimumContentsLength(4);
    if (largura > 0) {
        c->defineLarguraLista(largura);
    }
    return c;
}

// A small button beside a list that opens the list's register.
QPushButton* botaoCadastro(QWidget* pai, const QString& nome, const QString& dica) {
    // Creates a fixed 26 px "..." button that carries the given object name and tooltip. Turning
    // autoDefault off keeps the button from becoming the default button when it gets focus, so
    // Enter in a field does not press it.
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setFixedWidth(26);
    b->setAutoDefault(false);
    return b;
}

// A plain text button, with autoDefault off for the same reason as the register buttons.
QPushButton* botao(QWidget* pai, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Lays out the whole window: the tab control on top, then the confirm and cancel buttons. The
// pop-up menu is built last.
void TFrmCadProdutos::criaTela() {
    // The register needs room: resizable, larger than the base register.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Opens at 1000 x 700. The base register's size limits were lifted just above, so the window
    // can be resized from there.
    resize(1000, 700);
    PageControl = new QTabWidget(this);
    // The tab order follows the calls: the data tab is index 0 and the tax rows tab is index 1.
    PageControl->addTab(criaAbaDados(), QStringLiteral("Dados do produto"));
    AbaAliquotas = new TAbaAliquotasProduto(this);
    PageControl->addTab(AbaAliquotas, QStringLiteral("Aliquotas para NFe e NFCe"));

    // Both buttons are created with no text of their own. LigaBotaoAcao binds them to ActConfirmar
    // and ActCancelar.
    BtnConfirmar = botao(this, {});
    LigaBotaoAcao(BtnConfirmar, ActConfirmar);
    BtnCancelar = botao(this, {});
    LigaBotaoAcao(BtnCancelar, ActCancelar);
    auto* botoes = new QHBoxLayout;
    // The stretch goes first, so the two buttons sit at the right.
    botoes->addStretch();
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);

    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives all spare height to the tabs and none to the button row.
    layout->addWidget(PageControl, 1);
    layout->addLayout(botoes);
    criaMenu();
}

// Builds the data tab. The identification grid runs across the top, and below it are four columns:
// tax and fixed assets, values and commission bands, options, and colour, size, picture and
// buttons.
QWidget* TFrmCadProdutos::criaAbaDados() {
    auto* aba = new QWidget(this);
    // Created in the order of the focus: the product's identification first.
    QWidget* identificacao = criaIdentificacao(aba);
    auto* colunas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(criaTributacao(aba));
    esquerda->addWidget(criaAtivoPermanente(aba));
    auto* meio = new QVBoxLayout;
    meio->addWidget(criaValores(aba));
    auto* faixa = new QGroupBox(QStringLiteral(" Faixa de Comissão "), aba);
    // The commission band grid edits DataComissao, not DataWork. Its columns are the band's
    // minimum, maximum and commission, at 80, 80 and 70 px.
    GridComissao = new DbGrid(faixa);
    GridComissao->setObjectName(QStringLiteral("GridComissao"));
    GridComissao->defineFonte(DataComissao);
    GridComissao->defineColunas({{QStringLiteral("FAIXA_INI"), QStringLiteral("Minimo"), 80},
                                 {QStringLiteral("FAIXA_FIM"), QStringLiteral("Máximo"), 80},
                                 {QStringLiteral("COMISSAO"), QStringLiteral("Comissão"), 70}});
    // The grid is left editable so bands can be typed in. PermiteIncluirNaGrade is applied to it
    // on the next line.
    GridComissao->defineSomenteLeitura(false);
    PermiteIncluirNaGrade(GridComissao);
    // Each Enter in the grid calls gravaComissoes.
    connect(GridComissao, &DbGrid::enterPressionado, this, [this] { gravaComissoes(); });
    (new QVBoxLayout(faixa))->addWidget(GridComissao);
    // Stretch 1 gives the middle column's spare height to the band grid rather than to the values
    // box.
    meio->addWidget(faixa, 1);
    // Stretches 3, 2, 2 and 2 give the tax column 3/9 of the spare width and each other column
    // 2/9.
    colunas->addLayout(esquerda, 3);
    colunas->addLayout(meio, 2);
    colunas->addWidget(criaOpcoes(aba), 2);
    colunas->addWidget(criaGrade(aba), 2);

    auto* layout = new QVBoxLayout(aba);
    layout->addWidget(identificacao);
    layout->addLayout(colunas, 1);
    return aba;
}

// Fills a three-row grid. Row 0 holds ID, description, reference, EAN13 and DUN14. Row 1 holds the
// group with its register button, the subgroup, unit and packaging. Row 2 holds NCM, exception,
// CEST, CST PIS and CST COFINS.
QWidget* TFrmCadProdutos::criaIdentificacao(QWidget* pai) {
    auto* caixa = new QWidget(pai);
    auto* g = new QGridLayout(caixa);
    g->setContentsMargins(0, 0, 0, 0);
    auto* id = rotulado(g, 0, 0, QStringLiteral("ID"), edit(caixa, DataWork, QStringLiteral("ID")));
    // The ID column is shown but cannot be edited.
    id->defineSomenteLeitura(true);
    EdtDescricao = rotulado(g, 0, 1, QStringLiteral("Descrição"),
                            edit(caixa, DataWork, QStringLiteral("DESCRICAO")));
    EdtDescricao->defineMaiusculas(true);
    rotulado(g, 0, 2, QStringLiteral("Referencia"),
             edit(caixa, DataWork, QStringLiteral("REFERENCIA")));
    EdtEAN13 =
        rotulado(g, 0, 3, QStringLiteral("EAN13"), edit(caixa, DataWork, QStringLiteral("EAN13")));
    // Installing the window as event filter routes the EAN13 edit's events through this window's
    // eventFilter before the edit sees them.
    EdtEAN13->installEventFilter(this);
    rotulado(g, 0, 4, QStringLiteral("DUN14"), edit(caixa, DataWork, QStringLiteral("DUN14")));

    CbxGrupo = lista(caixa, DataWork, QStringLiteral("GRUPO"), DataGrupo, QStringLiteral("ID"),
                     {QStringLiteral("DESCRICAO")});
    BtnGrupo = botaoCadastro(caixa, QStringLiteral("BtnGrupo"), QStringLiteral("Cadastrar Grupo"));
    auto* grupo = new QHBoxLayout;
    grupo->addWidget(CbxGrupo, 1);
    grupo->addWidget(BtnGrupo);
    // The group cell is built by hand because rotulado takes a single control, and here the combo
    // and its button share one line.
    auto* celulaGrupo = new QVBoxLayout;
    celulaGrupo->setSpacing(1);
    celulaGrupo->addWidget(new QLabel(QStringLiteral("Grupo"), caixa));
    celulaGrupo->addLayout(grupo);
    // The group cell spans columns 0 and 1 of row 1.
    g->addLayout(celulaGrupo, 1, 0, 1, 2);
    rotulado(g, 1, 2, QStringLiteral("Sub-Grupos"),
             lista(caixa, DataWork, QStringLiteral("SUBGRUPO"), DataSubGrupo, QStringLiteral("ID"),
                   {QStringLiteral("DESCRICAO")}));
    // The unit combo is a plain data-bound combo on UNIDADE; this file gives it no item list.
    CbxUnidade = new DbComboBox(caixa);
    CbxUnidade->setObjectName(QStringLiteral("CbxUNIDADE"));
    CbxUnidade->defineCampo(DataWork, QStringLiteral("UNIDADE"));
    rotulado(g, 1, 3, QStringLiteral("Unidade"), CbxUnidade);
    rotulado(g, 1, 4, QStringLiteral("Embalagem"),
             edit(caixa, DataWork, QStringLiteral("QUANT_CAIXA")));

    EdtNCM = rotulado(g, 2, 0, QStringLiteral("Cód. NCM"),
                      edit(caixa, DataWork, QStringLiteral("CODIGO_NCM")));
    // The NCM edit is routed through eventFilter in the same way as EAN13.
    EdtNCM->installEventFilter(this);
    EdtExcecao = rotulado(g, 2, 1, QStringLiteral("Exceção"),
                          edit(caixa, DataWork, QStringLiteral("EXCECAO_NCM")));
    // The NCM exception is built disabled.
    EdtExcecao->setEnabled(false);
    // The CEST combo keys on the CEST column and shows both code and description. Its open list is
    // 400 px wide, so long descriptions fit.
    CbxCest = rotulado(g, 2, 2, QStringLiteral("CEST"),
                       lista(caixa, DataWork, QStringLiteral("COD_CEST"), DataCest,
                             QStringLiteral("CEST"),
                             {QStringLiteral("CEST"), QStringLiteral("DESCRICAO")}, 400));
    // The first entry is the key column, and both entries are the shown columns.
    const QStringList pisCofins{QStringLiteral("COD_CST_PIS_COFINS"), QStringLiteral("DESCRICAO")};
    // The PIS and COFINS combos share DataCSTPisCofins and differ only in the column they write.
    rotulado(g, 2, 3, QStringLiteral("CST Pis"),
             lista(caixa, DataWork, QStringLiteral("CST_PIS"), DataCSTPisCofins, pisCofins[0],
                   pisCofins, 400));
    rotulado(g, 2, 4, QStringLiteral("CST Cofins"),
             lista(caixa, DataWork, QStringLiteral("CST_COFINS"), DataCSTPisCofins, pisCofins[0],
                   pisCofins, 400));
    // The description column gets stretch 3 and the other four get 1 each, so it takes 3/7 of the
    // spare width.
    g->setColumnStretch(1, 3);
    for (int c : {0, 2, 3, 4}) {
        g->setColumnStretch(c, 1);
    }
    return caixa;
}

// Arranges four blocks in a 2 x 2 grid: product type and the rate group on top, tax type and
// internal taxation below.
QWidget* TFrmCadProdutos::criaTributacao(QWidget* pai) {
    auto* caixa = new QWidget(pai);
    auto* layout = new QGridLayout(caixa);
    layout->setContentsMargins(0, 0, 0, 0);

    RgTipoProduto = new DbRadioGroup(QStringLiteral(" Tipo de Produto "), caixa);
    RgTipoProduto->setObjectName(QStringLiteral("RgTIPOPROD"));
    RgTipoProduto->defineCampo(DataWork, QStringLiteral("TIPOPROD"));
    // The product type writes "0" for Normal and "1" for Composto into TIPOPROD.
    RgTipoProduto->defineItens({QStringLiteral(" Normal"), QStringLiteral("Composto")},
                               {QStringLiteral("0"), QStringLiteral("1")});
    layout->addWidget(RgTipoProduto, 0, 0);

    auto* tributacao = new QGroupBox(QStringLiteral(" Tributação "), caixa);
    auto* t = new QGridLayout(tributacao);
    const std::pair<const char*, const char*> aliquotas[]{{"Aliq. ICMS", "ALIQUOTA_ICMS"},
                                                          {"Aliq. IPI", "ALIQUOTA_IPI"},
                                                          {"Aliq. Pis", "ALIQUOTA_PIS"},
                                                          {"Aliq. Cofins", "ALIQUOTA_COFINS"},
                                                          {"MVA", "MVA"},
                                                          {"Red. Base", "REDUCAO_BASE"}};
    // Places two rates per row at (i / 2, i % 2). MVA, at i = 4, lands at row 2, column 0, and
    // Red. Base lands at row 2, column 1.
    int i = 0;
    for (const auto& [rotulo, campo] : aliquotas) {
        // Labels are read as UTF-8 and column names as Latin-1; the column names here are plain
        // ASCII.
        rotulado(t, i / 2, i % 2, QString::fromUtf8(rotulo),
                 edit(tributacao, DataWork, QLatin1String(campo)));
        ++i;
    }
    layout->addWidget(tributacao, 0, 1);

    auto* tipo = new DbRadioGroup(QStringLiteral(" Tipo de Tributação "), caixa);
    tipo->setObjectName(QStringLiteral("RgTRIBUTACAO"));
    tipo->defineCampo(DataWork, QStringLiteral("TRIBUTACAO"));
    // The value stored is the digit leading each text, so "2 - Tributado" writes "2" into
    // TRIBUTACAO.
    tipo->defineItens({QStringLiteral("0 - Isento"), QStringLiteral("1 - Sub. Tributária"),
                       QStringLiteral("2 - Tributado"), QStringLiteral("3 - Não Tributado"),
                       QStringLiteral("4 - Serviço")},
                      {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                       QStringLiteral("3"), QStringLiteral("4")});
    layout->addWidget(tipo, 1, 0);

    auto* interna = new QGroupBox(QStringLiteral(" Tributação Interna "), caixa);
    auto* n = new QGridLayout(interna);
    rotulado(n, 0, 0, QStringLiteral("Índice(A)"),
             edit(interna, DataWork, QStringLiteral("INDICEA")));
    rotulado(n, 0, 1, QStringLiteral("CFOP"),
             edit(interna, DataWork, QStringLiteral("CFOP_INTERNO")));
    // CST and CSOSN both key on CODIGO and show code and description. They read different sources,
    // DataCST and DataCSOSN, and each open list is 500 px wide.
    const QStringList codigo{QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")};
    rotulado(
        n, 1, 0, QStringLiteral("CST"),
        lista(interna, DataWork, QStringLiteral("CST_INTERNO"), DataCST, codigo[0], codigo, 500));
    rotulado(n, 1, 1, QStringLiteral("CSOSN"),
             lista(interna, DataWork, QStringLiteral("CSOSN_INTERNO"), DataCSOSN, codigo[0], codigo,
                   500));
    layout->addWidget(interna, 1, 1);
    return caixa;
}

// Places the nine values three per row at (i / 3, i % 3), then puts the stock edit and the
// calculate button on row 3.
QWidget* TFrmCadProdutos::criaValores(QWidget* pai) {
    auto* caixa = new QGroupBox(QStringLiteral(" Valores "), pai);
    auto* g = new QGridLayout(caixa);
    const std::pair<const char*, const char*> valores[]{
        {"R$Compra", "PRECO_COMPRA"},       {"%Lucro", "MARGEM_LUCRO"},
        {"R$Venda", "PRECO_VENDA"},         {"Desc.máx.", "PERC_DESC"},
        {"Comissão", "PERC_COM"},           {"Frete", "FRETE"},
        {"Custos Op.", "CUSTO_OPER"},       {"Outras desp.", "OUTRAS_DESP"},
        {"Aliq.S.Simples", "ALIQ_SSIMPLES"}};
    QList<DbEdit*> edits;
    int i = 0;
    for (const auto& [rotulo, campo] : valores) {
        edits << rotulado(g, i / 3, i % 3, QString::fromUtf8(rotulo),
                          edit(caixa, DataWork, QLatin1String(campo)));
        ++i;
    }
    // The indices follow the table above: 0 is PRECO_COMPRA, 2 is PRECO_VENDA and 8 is
    // ALIQ_SSIMPLES. Reordering the table means changing these indices too.
    EdtPrecoCompra = edits[0];
    EdtPrecoVenda = edits[2];
    EdtAliqSimples = edits[8];
    // Stock is read from DataEstoque's QUANTIDADE, not from the product row, and the edit is
    // disabled, so it only shows the quantity.
    EdtEstoque = rotulado(g, 3, 0, QStringLiteral("Estoque"),
                          edit(caixa, DataEstoque, QStringLiteral("QUANTIDADE")));
    EdtEstoque->setEnabled(false);
    BtnCalcular = botao(caixa, QStringLiteral("Calcular Valores"));
    // Every button action in this file runs through Dialogos::Executa; here it wraps
    // calculaValores.
    connect(BtnCalcular, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { calculaValores(); }); });
    // The button spans columns 1 and 2 of row 3. It is bottom-aligned so it lines up with the
    // stock edit under its label.
    g->addWidget(BtnCalcular, 3, 1, 1, 2, Qt::AlignBottom);
    // Enter in the last value goes to the calculator.
    setTabOrder(EdtAliqSimples, BtnCalcular);
    return caixa;
}

// Builds one check box per table entry inside the "Outras Opções" group, except "Item de
// Composição", which goes in the outer layout.
QWidget* TFrmCadProdutos::criaOpcoes(QWidget* pai) {
    auto* caixa = new QWidget(pai);
    auto* layout = new QVBoxLayout(caixa);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* opcoes = new QGroupBox(QStringLiteral("Outras Opções"), caixa);
    auto* o = new QVBoxLayout(opcoes);
    struct Opcao {
        const char* texto;
        const char* campo;
        // The letters each box writes to its column when checked and when unchecked.
        const char* marcado;
        const char* desmarcado;
    };
    // Most options store S or N. ATIVO stores T or F, IPPT stores P when checked and T when not,
    // and IAT stores A or T.
    const Opcao kOpcoes[]{
        {"Ativo", "ATIVO", "T", "F"},
        {"Fracionada", "FRACIONADO", "S", "N"},
        {"Mudar Descrição Ped.", "EDITA_DESC_PED", "S", "N"},
        {"Combustível", "COMBUSTIVEL", "S", "N"},
        {"Produção Propria", "IPPT", "P", "T"},
        {"Arredondamento", "IAT", "A", "T"},
        {"Bens de Consumo", "BENS_CONSUMO", "S", "N"},
        {"Tipo Prod.Componente", "PROD_COMPONENTE", "S", "N"},
        {"Controlar Estoque", "CONTROLAR_ESTOQUE", "S", "N"},
        {"Pesável", "PESAVEL", "S", "N"},
        {"A Granel", "A_GRANEL", "S", "N"},
        {"Item de Composição", "ITEM_A_COMPOR", "S", "N"},
    };
    for (const Opcao& op : kOpcoes) {
        auto* c = new DbCheckBox(QString::fromUtf8(op.texto), opcoes);
        c->setObjectName(QStringLiteral("Chk") + QLatin1String(op.campo));
        c->defineLetras(QLatin1String(op.marcado), QLatin1String(op.desmarcado));
        c->defineCampo(DataWork, QLatin1String(op.campo));
        // "Item de Composição" stands apart, under the group.
        (QLatin1String(op.campo) == QLatin1String("ITEM_A_COMPOR") ? layout : o)->addWidget(c);
    }
    // The group is inserted at index 0 after the loop because the loop already added "Item de
    // Composição" to the outer layout. Inserting at 0 puts the group above it.
    layout->insertWidget(0, opcoes);
    // The trailing stretch keeps the boxes at the top of the column.
    layout->addStretch();
    return caixa;
}

QWidget* TFrmCadProdutos::criaAtivoPermanente(QWidget* pai) {
    // The group box is kept as GbAtivoPermanente and is also the widget this method returns.
    GbAtivoPermanente = new QGroupBox(QStringLiteral(" Ativo Permanente "), pai);
    auto* g = new QGridLayout(GbAtivoPermanente);
    rotulado(g, 0, 0, QStringLiteral("Produto"),
             edit(GbAtivoPermanente, DataWork, QStringLiteral("IDPRODPRINCIPAL")));
    rotulado(g, 0, 1, QStringLiteral("Vida útil"),
             edit(GbAtivoPermanente, DataWork, QStringLiteral("VIDAUTIL_MESES")));
    MemoFinalidade = new DbMemo(GbAtivoPermanente);
    MemoFinalidade->setObjectName(QStringLiteral("MemoFinalidade"));
    MemoFinalidade->defineCampo(DataWork, QStringLiteral("PROD_FINALIDADE"));
    // With this set, Tab leaves the memo instead of typing a tab character.
    MemoFinalidade->setTabChangesFocus(true);
    MemoFinalidade->setMaximumHeight(60);
    g->addWidget(new QLabel(QStringLiteral("Finalidade"), GbAtivoPermanente), 1, 0);
    // The finalidade memo spans both columns under its label, with its height capped at 60 px.
    g->addWidget(MemoFinalidade, 2, 0, 1, 2);
    return GbAtivoPermanente;
}

// Builds the rightmost column from top to bottom: colour, size, the picture with its button, then
// the suppliers, composition and exemption buttons. It also connects every button in the tab that
// opens something.
QWidget* TFrmCadProdutos::criaGrade(QWidget* pai) {
    auto* caixa = new QWidget(pai);
    auto* layout = new QVBoxLayout(caixa);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* cor = new QGroupBox(QStringLiteral(" Cor do produto "), caixa);
    auto* c = new QHBoxLayout(cor);
    // The colour combo writes ID_COR, keyed by ID and showing NOME, and stretch 1 gives it the
    // row's width beside its button.
    c->addWidget(lista(cor, DataWork, QStringLiteral("ID_COR"), DataCor, QStringLiteral("ID"),
                       {QStringLiteral("NOME")}),
                 1);
    BtnCor = botaoCadastro(cor, QStringLiteral("BtnCor"), QStringLiteral("Cores para produtos"));
    c->addWidget(BtnCor);
    layout->addWidget(cor);

    auto* tamanho = new QGroupBox(QStringLiteral(" Tamanho do produt "), caixa);
    auto* t = new QGridLayout(tamanho);
    // The size combo shows NUMERO and METRAGEM in a 150 px list.
    t->addWidget(lista(tamanho, DataWork, QStringLiteral("ID_TAMANHO"), DataTamanho,
                       QStringLiteral("ID"), {QStringLiteral("NUMERO"), QStringLiteral("METRAGEM")},
                       150),
                 0, 0);
    BtnTamanho = botaoCadastro(tamanho, QStringLiteral("BtnTamanho"),
                               QStringLiteral("Tamanhos para produtos"));
    t->addWidget(BtnTamanho, 0, 1);
    // This edit is bound to DataTamanho itself, not to the product. It shows METRAGEM of whatever
    // row that source is on, read-only and 60 px wide.
    auto* metragem = edit(tamanho, DataTamanho, QStringLiteral("METRAGEM"));
    metragem->defineSomenteLeitura(true);
    metragem->setFixedWidth(60);
    t->addWidget(metragem, 1, 0, Qt::AlignLeft);
    layout->addWidget(tamanho);

    ImgProduto = new QLabel(caixa);
    ImgProduto->setObjectName(QStringLiteral("ImgProduto"));
    // Scaled contents stretch the picture to the label's size. Stretch 1 gives the label the
    // column's spare height, with a minimum of 120 x 100.
    ImgProduto->setFrameShape(QFrame::Box);
    ImgProduto->setScaledContents(true);
    ImgProduto->setMinimumSize(120, 100);
    layout->addWidget(ImgProduto, 1);
    BtnImagem = botao(caixa, QStringLiteral("Imagem do Produto"));
    layout->addWidget(BtnImagem);

    BtnFornecedores = botao(caixa, QStringLiteral("F8 - Fornecedores"));
    BtnComposicao = botao(caixa, QStringLiteral("Composição"));
    BtnIsentar = botao(caixa, QStringLiteral("Isentar Trib/Aliq Simples"));
    for (QPushButton* b : {BtnFornecedores, BtnComposicao, BtnIsentar}) {
        layout->addWidget(b);
    }
    // An action added to the window with the F8 shortcut. It fires while the window is active,
    // whichever control has focus, and runs the same handler as the suppliers button.
    auto* f8 = new QAction(this);
    f8->setShortcut(Qt::Key_F8);
    addAction(f8);

    // Connects any signal of an emitter to a member method taking no arguments. Each emission then
    // runs (this->*acao)() inside Dialogos::Executa.
    const auto liga = [this](auto* emissor, auto sinal, void (TFrmCadProdutos::*acao)()) {
        connect(emissor, sinal, this,
                [this, acao] { Dialogos::Executa([this, acao] { (this->*acao)(); }); });
    };
    liga(BtnGrupo, &QPushButton::clicked, &TFrmCadProdutos::cadastraGrupo);
    liga(BtnCor, &QPushButton::clicked, &TFrmCadProdutos::cadastraCores);
    liga(BtnTamanho, &QPushButton::clicked, &TFrmCadProdutos::cadastraTamanhos);
    liga(BtnImagem, &QPushButton::clicked, &TFrmCadProdutos::escolheImagem);
    liga(BtnFornecedores, &QPushButton::clicked, &TFrmCadProdutos::fornecedores);
    liga(f8, &QAction::triggered, &TFrmCadProdutos::fornecedores);
    liga(BtnComposicao, &QPushButton::clicked, &TFrmCadProdutos::composicao);
    // The exemption runs the free function IsentaTribAliqSimples and captures nothing from the
    // window.
    connect(BtnIsentar, &QPushButton::clicked, this,
            [] { Dialogos::Executa([] { IsentaTribAliqSimples(); }); });
    return caixa;
}

// The two stock actions are reached through the pop-up menu or their Ctrl+Alt+G and Ctrl+Alt+K
// shortcuts. Both call free functions through Dialogos::Executa.
void TFrmCadProdutos::criaMenu() {
    MenuPopup = new QMenu(this);
    ActAcertarEstoque = MenuPopup->addAction(QStringLiteral("Acertar Estoque Manual"));
    ActAcertarEstoque->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
    ActGerarEstoque = MenuPopup->addAction(QStringLiteral("Gerar Dados do Estoque"));
    ActGerarEstoque->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    // Adding the actions to the window as well makes their shortcuts work without opening the
    // menu.
    addActions({ActAcertarEstoque, ActGerarEstoque});
    connect(ActAcertarEstoque, &QAction::triggered, this,
            [] { Dialogos::Executa([] { AcertaEstoqueManual(); }); });
    connect(ActGerarEstoque, &QAction::triggered, this,
            [] { Dialogos::Executa([] { GeraDadosEstoque(); }); });
    // With CustomContextMenu the window emits customContextMenuRequested with a point in its own
    // coordinates. mapToGlobal converts that point to screen coordinates for popup.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { MenuPopup->popup(mapToGlobal(ponto)); });
}
