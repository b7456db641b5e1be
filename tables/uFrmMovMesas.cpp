/*
 * Builds and runs the table-service board. The constructor lays every widget out at fixed pixel
 * positions, creates the items menu and the action bar, and connects most actions through
 * Dialogos::Executa. The board's state lives in mQuadro: this window forwards to it and redraws
 * from its alterado signal in mostraQuadro. The data comes from DmTrevalo's client datasets, bound
 * to the FonteDados on each show, and retomaQuadro reads them again before an action when one is
 * closed. A transfer stores the item and opens PnMesas; Enter in ComboMesas completes it, while
 * Esc, "Cancelar" or a table press drop it.
 */
#include "tables/uFrmMovMesas.h"

#include "data/uDmTrevalo.h"
#include "data/uSessaoEmpresa.h"
#include "lib/uPastas.h"
#include "platform/ini/uArquivoIni.h"
#include "platform/print/uImpressaoBruta.h"
#include "tables/uAjustesMesas.h"
#include "tables/uAvisoProducao.h"
#include "tables/uComposicaoConta.h"
#include "tables/uCorrecaoItem.h"
#include "tables/uFrmAbreRegistra.h"
#include "tables/uFrmAbreRegistra_multiplos.h"
#include "tables/uFrmHistoricoMesa.h"
#include "tables/uRelatorioCancelamentos.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uDialogos.h"
#include "ui/uLigaAcao.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>

namespace {

// The three bands stack vertically, so the window is 1010 pixels wide and 393 + 246 + 41 = 680
// high.
constexpr int kLargura = 1010;
constexpr int kAlturaMesas = 393;
constexpr int kAlturaItens = 246;
constexpr int kAlturaBarra = 41;
const QColor kCorMesaSelecionada(255, 255, 160);

QFrame* painel(QWidget* pai, const QString& nome, const QRect& geometria) {
    auto* p = new QFrame(pai);
    p->setObjectName(nome);
    p->setGeometry(geometria);
    return p;
}

QGroupBox* grupo(QWidget* pai, const QString& nome, const QString& titulo, const QRect& geometria) {
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    g->setGeometry(geometria);
    return g;
}

// Changes one colour role on a copy of the widget's palette and applies it. It sets text colour
// (ButtonText) and background (Window) alike.
void defineCorTexto(QWidget* w, QPalette::ColorRole papel, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(papel, cor);
    w->setPalette(p);
}

// Answers the three check states in the order of the parameters: unit price, subtotal, total. The
// check boxes sit in another order on screen, where subtotal is leftmost.
OpcoesConta opcoesDoPainel(const QCheckBox* unitario, const QCheckBox* subtotal,
                           const QCheckBox* totalGeral) {
    return {unitario->isChecked(), subtotal->isChecked(), totalGeral->isChecked()};
}

} // namespace

TFrmMovMesas::TFrmMovMesas(QWidget* parent)
    : TFrmPadrao(parent)
    , mQuadro(*DmTrevalo)
    , sIDMesa(mQuadro.sIDMesa)
    , DataMesas(new FonteDados(this))
    , DataMesasAbertas(new FonteDados(this))
    , DataMesaItens(new FonteDados(this))
    , DataMesaItensAgrupa(new FonteDados(this))
    , CdsDestinos(CamposDestinos())
    , DataDestinos(new FonteDados(this)) {
    setWindowTitle(QStringLiteral("Movimentação de Mesas"));
    setFixedSize(kLargura, kAlturaMesas + kAlturaItens + kAlturaBarra);
    // The order matters. criaMenuItens uses DBGrid2 from criaItensDaMesa. ligaPainelConta uses the
    // menu actions and Memo1. ligaCorrecoes uses the bar's actions and BtnCancelaTransferencia.
    // AvisoProducao is placed against StatusBar1 from criaMesasAbertas.
    criaMesasAbertas();
    criaItensDaMesa();
    criaMenuItens();
    criaBarraAcoes();
    ligaPainelConta();
    ligaCorrecoes();
    AvisoProducao = new TAvisoProducao(GroupBox1);
    // Between the selected table, at the status bar's left, and the pages, at its right.
    AvisoProducao->setGeometry(StatusBar1->x() + 250, StatusBar1->y(), 450, StatusBar1->height());
    ActProducao = new QAction(QStringLiteral("Produção"), this);
    ActProducao->setShortcut(Qt::Key_F9);
    addAction(ActProducao);
    connect(ActProducao, &QAction::triggered, AvisoProducao, &TAvisoProducao::AbreProducao);
    // Every change in the board's state redraws the buttons, the status panels and the page
    // arrows.
    connect(&mQuadro, &TQuadroMesas::alterado, this, [this] { mostraQuadro(); });
    // No button is the window's default: Enter in a control that does not use it presses nothing.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
    }
    // The bill printer's name is read once, at construction.
    FormCreate();
}

void TFrmMovMesas::criaMesasAbertas() {
    GroupBox1 = grupo(this, QStringLiteral("GroupBox1"), QStringLiteral(" Mesas Abertas "),
                      {0, 0, kLargura, kAlturaMesas});
    Panel1 = painel(GroupBox1, QStringLiteral("Panel1"), {2, 16, kLargura - 4, 355});
    Panel1->setAutoFillBackground(true);
    defineCorTexto(Panel1, QPalette::Window, Qt::black);

    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPixelSize(13);
    fonte.setBold(true);
    // Buttons go seven to a row. Button 9 is row (9−1)/7 = 1 and column (9−1)%7 = 1, so it sits at
    // x = 7 + 142 = 149, y = 7 + 57 = 64.
    for (int numero = 1; numero <= TQuadroMesas::kBotoes; ++numero) {
        const int linha = (numero - 1) / 7;
        const int coluna = (numero - 1) % 7;
        auto* botao = new QPushButton(Panel1);
        botao->setObjectName(QStringLiteral("Mesa%1").arg(numero));
        botao->setFlat(true);
        botao->setFont(fonte);
        // Two of the right-hand column are 144 pixels wide.
        const int largura = numero == 7 || numero == 14 ? 144 : 142;
        botao->setGeometry(7 + 142 * coluna, 7 + 57 * linha, largura, 57);
        // Mesa1Click to Mesa42Click: each selects by its own caption and empties the bill.
        // A press ends a transfer in progress: the item chosen for it was the previous table's.
        connect(botao, &QPushButton::clicked, this, [this, botao] {
            fechaTransferencia();
            // retomaQuadro first reads a closed board again. The table is then selected by the
            // caption the button showed when it was pressed.
            Dialogos::Executa([this, caption = botao->text()] {
                retomaQuadro();
                SelecionaMesa(caption);
            });
            // The bill belonged to the previous selection, so it is emptied after every press.
            Memo1->clear();
        });
        Mesas << botao;
    }

    StatusBar1 = new QStatusBar(GroupBox1);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The bar fills what the 355-pixel panel leaves of the group: 393 − 16 − 355 − 2 = 20 pixels
    // high.
    StatusBar1->setGeometry(2, 16 + 355, kLargura - 4, kAlturaMesas - 16 - 355 - 2);
    for (const int largura : {950, 50}) {
        auto* texto = new QLabel(StatusBar1);
        texto->setFixedWidth(largura);
        StatusBar1->addWidget(texto);
        StatusBar1Panels << texto;
    }
    criaPaginas();
}

void TFrmMovMesas::criaPaginas() {
    // Over the right end of the first status panel, which shows only the selected table.
    PnPaginas = painel(GroupBox1, QStringLiteral("PnPaginas"),
                       {StatusBar1->x() + 950 - 240, StatusBar1->y(), 230, StatusBar1->height()});
    // One handler serves both arrows through the captured passo. ◀ at x 0 steps −1 and ▶ at x 200
    // steps 1, with the 170-pixel label between them.
    const auto seta = [this](const QString& nome, const QString& texto, int x, int passo) {
        auto* b = new QPushButton(texto, PnPaginas);
        b->setObjectName(nome);
        b->setGeometry(x, 0, 30, PnPaginas->height());
        connect(b, &QPushButton::clicked, this, [this, passo] { mudaPagina(passo); });
        return b;
    };
    BtnPaginaAnterior = seta(QStringLiteral("BtnPaginaAnterior"), QStringLiteral("◀"), 0, -1);
    LblPagina = new QLabel(PnPaginas);
    LblPagina->setObjectName(QStringLiteral("LblPagina"));
    LblPagina->setAlignment(Qt::AlignCenter);
    LblPagina->setGeometry(30, 0, 170, PnPaginas->height());
    BtnProximaPagina = seta(QStringLiteral("BtnProximaPagina"), QStringLiteral("▶"), 200, 1);
    // Hidden until mostraQuadro finds more than one page.
    PnPaginas->hide();
}

void TFrmMovMesas::mudaPagina(int passo) {
    // The target is counted from the page shown after retomaQuadro, and the sum is not clamped
    // here. PageUp on the first page passes −1, so the range is left to MostraPagina.
    Dialogos::Executa([this, passo] {
        retomaQuadro();
        mQuadro.MostraPagina(mQuadro.paginas().pagina() + passo);
    });
}

void TFrmMovMesas::criaItensDaMesa() {
    GroupBox2 = grupo(this, QStringLiteral("GroupBox2"), QStringLiteral(" Itens da Mesa "),
                      {0, kAlturaMesas, kLargura, kAlturaItens});
    DBGrid2 = new DbGrid(GroupBox2);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setGeometry(8, 16, 500, kAlturaItens - 24);
    DBGrid2->defineFonte(DataMesaItens);
    DBGrid2->defineColunas({{QStringLiteral("ID_PRODUTO"), QStringLiteral("Produto")},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 320},
                            {QStringLiteral("QUANT"), QStringLiteral("Quant."), 77}});
    QHeaderView* titulos = DBGrid2->horizontalHeader();
    QFont negrito = titulos->font();
    negrito.setBold(true);
    titulos->setFont(negrito);
    defineCorTexto(titulos, QPalette::ButtonText, QColor(128, 0, 0));
    // DBGrid2DrawColumnCell: cancelled items in red.
    DBGrid2->modelo().estiloLinha = [this](qsizetype registro) {
        const dataset::ClientDataSet* itens = DataMesaItens->dataSet();
        EstiloLinha estilo;
        // The field is looked up by name for each row. A row is red only when CANCELADO is exactly
        // "S", and nothing is styled while the source has no dataset.
        if (itens != nullptr &&
            itens->valor(registro, itens->indiceCampo(QStringLiteral("CANCELADO"))).toString() ==
                QLatin1String("S")) {
            estilo.texto = QColor(255, 0, 0);
        }
        return estilo;
    };

    // Taking the grid's geometry, the panel covers the items grid exactly when raised.
    PnMesas = painel(GroupBox2, QStringLiteral("PnMesas"), DBGrid2->geometry());
    PnMesas->setFrameShape(QFrame::Panel);
    PnMesas->setAutoFillBackground(true);
    auto* escolha =
        new QLabel(QStringLiteral("Escolha a mesa para onde o item será transferido:"), PnMesas);
    QFont fonteEscolha = escolha->font();
    fonteEscolha.setBold(true);
    escolha->setFont(fonteEscolha);
    escolha->setGeometry(16, 60, 460, 20);
    ComboMesas = new DbLookupCombo(PnMesas);
    ComboMesas->setObjectName(QStringLiteral("ComboMesas"));
    ComboMesas->setGeometry(16, 84, 460, 24);
    // The dataset is created before it is bound. The combo shows MESA and keeps ID_MESA as its
    // key.
    CdsDestinos.criaDataSet();
    DataDestinos->defineDataSet(&CdsDestinos);
    ComboMesas->defineLista(DataDestinos, QStringLiteral("ID_MESA"), {QStringLiteral("MESA")});
    BtnCancelaTransferencia = new QPushButton(QStringLiteral("Cancelar"), PnMesas);
    BtnCancelaTransferencia->setObjectName(QStringLiteral("BtnCancelaTransferencia"));
    BtnCancelaTransferencia->setGeometry(386, 116, 90, 25);
    // Stays hidden until ActTransfereItemExecute opens it.
    PnMesas->hide();

    PnCupom = painel(GroupBox2, QStringLiteral("PnCupom"), {516, 12, 341, 229});
    Memo1 = new QPlainTextEdit(PnCupom);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(10, 4, 321, 177);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The three options share the row at y 184, placed left to right by x.
    const auto marca = [this](const QString& nome, const QString& texto, int x, int largura) {
        auto* c = new QCheckBox(texto, PnCupom);
        c->setObjectName(nome);
        c->setGeometry(x, 184, largura, 20);
        return c;
    };
    CheckSubtotal = marca(QStringLiteral("CheckSubtotal"), QStringLiteral("R$ Subtotal"), 10, 100);
    CheckUnitario = marca(QStringLiteral("CheckUnitario"), QStringLiteral("R$ Unitário"), 115, 100);
    CheckTotalGeral =
        marca(QStringLiteral("CheckTotalGeral"), QStringLiteral("R$ Total Geral"), 220, 111);
    BitBtn2 = new QPushButton(QStringLiteral("&Imprimir"), PnCupom);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(241, 205, 90, 23);
}

void TFrmMovMesas::criaMenuItens() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Adding each action to the window as well makes its key work while the menu is closed.
    const auto item = [this](const QString& nome, const QString& texto, Qt::Key tecla) {
        QAction* a = PopupMenu1->addAction(texto);
        a->setObjectName(nome);
        a->setShortcut(tecla);
        addAction(a);
        return a;
    };
    CancelarItemdaMesa1 = item(QStringLiteral("CancelarItemdaMesa1"),
                               QStringLiteral("Cancelar Item da Mesa"), Qt::Key_F7);
    ImprimeItem1 =
        item(QStringLiteral("ImprimeItem1"), QStringLiteral("Seleciona Item"), Qt::Key_F1);
    ImprAdicionaritem1 =
        item(QStringLiteral("ImprAdicionaritem1"), QStringLiteral("Adiciona Item"), Qt::Key_F2);
    AdicionaTodos1 =
        item(QStringLiteral("AdicionaTodos1"), QStringLiteral("Seleciona Todos"), Qt::Key_F3);
    Imprime1 = item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), Qt::Key_F4);
    HistoricoMesa1 =
        item(QStringLiteral("HistoricoMesa1"), QStringLiteral("Histórico da Mesa"), Qt::Key_F8);
    RelCancelamentos1 = item(QStringLiteral("RelCancelamentos1"),
                             QStringLiteral("Relatório de Cancelamentos"), Qt::Key_F11);
    // Only the history and the report are connected here. The other entries are connected in
    // ligaPainelConta and ligaCorrecoes, which run after this.
    connect(HistoricoMesa1, &QAction::triggered, this,
            [this] { Dialogos::Executa([this] { HistoricoMesa1Click(); }); });
    connect(RelCancelamentos1, &QAction::triggered, this,
            [this] { Dialogos::Executa([this] { PerguntaRelatorioCancelamentos(this); }); });
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the clicked point, mapped from grid coordinates to the screen.
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu1->popup(DBGrid2->mapToGlobal(ponto)); });
}

void TFrmMovMesas::criaBarraAcoes() {
    QFrame* barra = painel(this, QStringLiteral("Panel3"),
                           {0, kAlturaMesas + kAlturaItens, kLargura, kAlturaBarra});
    // Each button is placed by how many are already in BotoesAcoes: the fourth, for
    // ActAtualizaMesas, sits at x = 5 + 200·3 = 605. Its name drops the first three characters, so
    // ActAbreMesa gives BtnAbreMesa.
    const auto acao = [this, barra](const QString& nome, const QString& texto) {
        auto* a = new QAction(texto, this);
        a->setObjectName(nome);
        auto* botao = new QPushButton(barra);
        botao->setObjectName(QStringLiteral("Btn") + nome.mid(3));
        botao->setGeometry(5 + 200 * int(BotoesAcoes.size()), 4, 200, 34);
        LigaBotaoAcao(botao, a);
        BotoesAcoes << botao;
        return a;
    };
    ActAbreMesa = acao(QStringLiteral("ActAbreMesa"), QStringLiteral("Abrir Mesas"));
    ActVendeItem = acao(QStringLiteral("ActVendeItem"), QStringLiteral("Vender Item"));
    ActTransfereItem = acao(QStringLiteral("ActTransfereItem"), QStringLiteral("Tranferir Item"));
    ActAtualizaMesas = acao(QStringLiteral("ActAtualizaMesas"), QStringLiteral("Atualiza Mesas"));
    ActEncerrar = acao(QStringLiteral("ActEncerrar"), QStringLiteral("Encerrar"));
    // Only the last two actions are connected here; the first three are connected in
    // ligaCorrecoes. Closing is not wrapped in Dialogos::Executa.
    connect(ActAtualizaMesas, &QAction::triggered, this,
            [this] { Dialogos::Executa([this] { ActAtualizaMesasExecute(); }); });
    connect(ActEncerrar, &QAction::triggered, this, [this] { ActEncerrarExecute(); });
}

void TFrmMovMesas::FormCreate() {
    // Reads NOME under IMPRESSORA from cupom.ini, defaulting to a single space. BitBtn2Click
    // checks this name before every print.
    gImpressoraCupom =
        ArquivoIni(CaminhoPrograma(QStringLiteral("cupom.ini")))
            .leTexto(QStringLiteral("IMPRESSORA"), QStringLiteral("NOME"), QStringLiteral(" "));
}

void TFrmMovMesas::FormShow() {
    // The sources are bound to DmTrevalo's datasets before those are read. Then the tables and the
    // open accounts are read and the buttons filled, with the bill options ticked last.
    ligaDataSources();
    DmTrevalo->Dados_Mesa();
    DmTrevalo->Dados_MesasAbertas();
    PreencheMesas();
    marcaOpcoesConta();
}

void TFrmMovMesas::ligaDataSources() {
    DataMesas->defineDataSet(&DmTrevalo->CdsMesas);
    DataMesasAbertas->defineDataSet(&DmTrevalo->CdsMesasAbertas);
    DataMesaItens->defineDataSet(&DmTrevalo->CdsMesasItens);
    DataMesaItensAgrupa->defineDataSet(&DmTrevalo->CdsMesasItensAgrupa);
}

void TFrmMovMesas::marcaOpcoesConta() {
    // All three options are ticked again on every show and refresh, dropping what the user
    // changed.
    for (QCheckBox* c : {CheckSubtotal, CheckUnitario, CheckTotalGeral}) {
        c->setChecked(true);
    }
    AvisoProducao->Confere();
}

void TFrmMovMesas::PreencheMesas() {
    mQuadro.PreencheMesas();
}

void TFrmMovMesas::SelecionaMesa(const QString& caption) {
    mQuadro.SelecionaMesa(caption);
}

void TFrmMovMesas::AtualizaValoresMesas() {
    mQuadro.AtualizaValoresMesas();
}

// What the show does, with the open accounts read once: the refresh reads them itself, so the
// show's own read and fill would be replaced before anyone saw them.
void TFrmMovMesas::ActAtualizaMesasExecute() {
    ligaDataSources();
    mQuadro.AtualizaMesas();
    marcaOpcoesConta();
    // The refresh may change the selected table's items, so the bill is emptied.
    itensAlterados();
}

void TFrmMovMesas::ActEncerrarExecute() {
    close();
}

bool TFrmMovMesas::retomaQuadro() {
    // Nothing is read while all three views are open. If any one is closed, the tables are read
    // and then AtualizaValoresMesas reads the open accounts again and refills the buttons.
    if (DmTrevalo->CdsMesas.ativo() && DmTrevalo->CdsMesasAbertas.ativo() &&
        DmTrevalo->CdsMesasItens.ativo()) {
        return false;
    }
    DmTrevalo->Dados_Mesa();
    AtualizaValoresMesas();
    return true;
}

bool TFrmMovMesas::retomaQuadroParaItem() {
    // Callers stop when this answers true, so the action never runs on an item the reread moved.
    if (!retomaQuadro()) {
        return false;
    }
    Dialogos::MostraInformacao(QStringLiteral(
        "As mesas foram lidas novamente do banco de dados. Selecione o item outra vez."));
    return true;
}

void TFrmMovMesas::mostraQuadro() {
    // mQuadro.botoes() is indexed in step with Mesas, so it must hold at least kBotoes entries.
    for (int b = 0; b < TQuadroMesas::kBotoes; ++b) {
        const TQuadroMesas::Botao& botao = mQuadro.botoes()[b];
        Mesas[b]->setText(botao.caption);
        defineCorTexto(Mesas[b], QPalette::ButtonText, botao.cor);
        // The pressed table's button stands out on the black panel.
        Mesas[b]->setAutoFillBackground(botao.selecionada);
        defineCorTexto(Mesas[b], QPalette::Window,
                       botao.selecionada ? kCorMesaSelecionada : QColor(Qt::black));
    }
    for (int p = 0; p < 2; ++p) {
        // Both status labels take their text from mQuadro.painel, index for index.
        StatusBar1Panels[p]->setText(mQuadro.painel(p));
    }
    const PaginasMesas& paginas = mQuadro.paginas();
    // pagina() counts from 0 and is shown from 1: the first of three pages reads "Página 1 de 3".
    LblPagina->setText(
        QStringLiteral("Página %1 de %2").arg(paginas.pagina() + 1).arg(paginas.quantidade()));
    // An arrow disabled while it has the focus would hand it to the next control, the items grid,
    // where PageUp and PageDown scroll the items: the other arrow takes it instead.
    const auto habilita = [](QPushButton* seta, QPushButton* outra, bool habilitada) {
        if (!habilitada && seta->hasFocus()) {
            outra->setFocus();
        }
        seta->setEnabled(habilitada);
    };
    // With 3 pages and index 2 shown, ◀ is enabled (2 > 0) and ▶ is disabled (2 + 1 < 3 is false).
    habilita(BtnPaginaAnterior, BtnProximaPagina, paginas.pagina() > 0);
    habilita(BtnProximaPagina, BtnPaginaAnterior, paginas.pagina() + 1 < paginas.quantidade());
    // A single page needs no arrows, so the whole panel hides.
    PnPaginas->setVisible(paginas.quantidade() > 1);
}

void TFrmMovMesas::itensAlterados() {
    Memo1->clear();
}

void TFrmMovMesas::ligaPainelConta() {
    // Each edit triggers maiusculasNaConta. Its own rewrite emits textChanged again, but the text
    // is then already in capitals and it returns at once.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { maiusculasNaConta(); });
    // liga wraps a member handler in Dialogos::Executa. Imprime1 (F4) and BitBtn2 both print
    // through BitBtn2Click.
    const auto liga = [this](auto* origem, auto sinal, void (TFrmMovMesas::*handler)()) {
        connect(origem, sinal, this,
                [this, handler] { Dialogos::Executa([this, handler] { (this->*handler)(); }); });
    };
    liga(ImprimeItem1, &QAction::triggered, &TFrmMovMesas::ImprimeItem1Click);
    liga(ImprAdicionaritem1, &QAction::triggered, &TFrmMovMesas::ImprAdicionaritem1Click);
    liga(AdicionaTodos1, &QAction::triggered, &TFrmMovMesas::AdicionaTodos1Click);
    liga(Imprime1, &QAction::triggered, &TFrmMovMesas::BitBtn2Click);
    liga(BitBtn2, &QPushButton::clicked, &TFrmMovMesas::BitBtn2Click);
}

void TFrmMovMesas::maiusculasNaConta() {
    const QString texto = Memo1->toPlainText();
    QString maiusculas = texto;
    // Converting one QChar at a time keeps the length, so the saved cursor position still points
    // at the same place after the rewrite.
    for (QChar& c : maiusculas) {
        c = c.toUpper();
    }
    // Unchanged text stops here, which also ends the textChanged loop.
    if (maiusculas == texto) {
        return;
    }
    QTextCursor cursor = Memo1->textCursor();
    const int posicao = cursor.position();
    // The whole document is replaced through the cursor, and the caret is put back where it was.
    cursor.select(QTextCursor::Document);
    cursor.insertText(maiusculas);
    cursor.setPosition(posicao);
    Memo1->setTextCursor(cursor);
}

QString TFrmMovMesas::textoConta() const {
    // Qt's plain text breaks lines with \n, while the composers and the printer get CR LF.
    // defineTextoConta strips \r, so "A\r\nB" is shown as "A\nB" and read back as "A\r\nB".
    return Memo1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TFrmMovMesas::defineTextoConta(const QString& texto) {
    Memo1->setPlainText(QString(texto).remove(QLatin1Char('\r')));
}

void TFrmMovMesas::ImprimeItem1Click() {
    if (!mQuadro.ExigeMesaSelecionada(QStringLiteral("montar a conta"))) {
        return;
    }
    // Replaces the bill with the current item's ticket. When the composer answers no text, the
    // bill is left as it was.
    if (const auto texto =
            ComposicaoTicketItem(opcoesDoPainel(CheckUnitario, CheckSubtotal, CheckTotalGeral))) {
        defineTextoConta(*texto);
    }
}

void TFrmMovMesas::ImprAdicionaritem1Click() {
    if (!mQuadro.ExigeMesaSelecionada(QStringLiteral("montar a conta"))) {
        return;
    }
    // Replaces the bill with what ComposicaoContaItem composes for the current item, or leaves it
    // when nothing comes back.
    if (const auto texto =
            ComposicaoContaItem(opcoesDoPainel(CheckUnitario, CheckSubtotal, CheckTotalGeral))) {
        defineTextoConta(*texto);
    }
}

void TFrmMovMesas::AdicionaTodos1Click() {
    if (!mQuadro.ExigeMesaSelecionada(QStringLiteral("montar a conta"))) {
        return;
    }
    const std::optional<ExtrasConta> extras = ExtrasDaConta();
    if (!extras) {
        return;
    }
    // Unlike the single-item entries, this composition gets the present bill text, the selected
    // account, the grouping setting and the extras. Declined extras return before this call and
    // leave the bill untouched.
    defineTextoConta(ComposicaoContaMesa(
        textoConta(), sIDMesa, DmTrevalo->PAFECF.gAgrupaVenda,
        opcoesDoPainel(CheckUnitario, CheckSubtotal, CheckTotalGeral), *extras));
}

void TFrmMovMesas::HistoricoMesa1Click() {
    if (!mQuadro.ExigeMesaSelecionada(QStringLiteral("ver o histórico"))) {
        return;
    }
    // The history window is modal and lives on the stack. The selected table's number becomes its
    // title.
    TFrmHistoricoMesa historico(sIDMesa, gMesaSelecionada, this);
    historico.exec();
}

void TFrmMovMesas::BitBtn2Click() {
    // The printer is checked before each print, so changing cupom.ini's printer needs a new
    // window.
    if (!ExisteImpressora(gImpressoraCupom)) {
        Dialogos::MostraAviso(
            QStringLiteral("Impressora não encontrada. Defina em Configurações de cupom"));
        return;
    }
    const QString motivo = ImprimeBruto(gImpressoraCupom, DadosImpressaoConta(textoConta()),
                                        QStringLiteral("Conta da mesa ") + gMesaSelecionada);
    // An empty answer from ImprimeBruto means the job was taken. Any other text is the printer's
    // reason, and the bill stays in the pane for another try.
    if (!motivo.isEmpty()) {
        Dialogos::MostraErro(
            QStringLiteral("A conta não foi impressa: a impressora \"%1\" não aceitou o trabalho. "
                           "Verifique se ela está ligada, com papel e liberada no sistema de "
                           "impressão, e imprima de novo; a conta continua na tela.\n\n"
                           "Resposta da impressora: %2")
                .arg(gImpressoraCupom.trimmed(), motivo));
    }
}

void TFrmMovMesas::ligaCorrecoes() {
    connect(ActAbreMesa, &QAction::triggered, this,
            [this] { Dialogos::Executa([this] { ActAbreMesaExecute(); }); });
    connect(ActVendeItem, &QAction::triggered, this,
            [this] { Dialogos::Executa([this] { ActVendeItemExecute(); }); });
    connect(ActTransfereItem, &QAction::triggered, this,
            [this] { Dialogos::Executa([this] { ActTransfereItemExecute(); }); });
    connect(CancelarItemdaMesa1, &QAction::triggered, this,
            [this] { Dialogos::Executa([this] { CancelarItemdaMesa1Click(); }); });
    // "Cancelar" closes the transfer directly, without Dialogos::Executa.
    connect(BtnCancelaTransferencia, &QPushButton::clicked, this, [this] { fechaTransferencia(); });
}

void TFrmMovMesas::ActTransfereItemExecute() {
    // A reread board means the grid's current item is no longer the one chosen, so the transfer
    // stops.
    if (retomaQuadroParaItem()) {
        return;
    }
    // The item is taken now, when the panel opens. Moving the grid's cursor later does not change
    // what is transferred.
    const std::optional<ItemATransferir> item = ItemParaTransferir(*DmTrevalo);
    if (!item) {
        return;
    }
    // The destinations are the open tables other than the item's account. With none, no panel
    // opens and nothing is stored.
    PreencheDestinos(*DmTrevalo, item->idConta, CdsDestinos);
    if (CdsDestinos.vazio()) {
        Dialogos::MostraInformacao(QStringLiteral("Não há outra mesa aberta para receber o item."));
        return;
    }
    // The stored item is what ComboMesasEnter moves. Its presence marks a transfer as open.
    sItemTransferido = item;
    PnMesas->show();
    PnMesas->raise();
    ComboMesas->setFocus();
}

void TFrmMovMesas::fechaTransferencia() {
    // Called on every table press, even with the panel hidden. The item is always forgotten, and
    // focus goes back to the grid only when the panel was shown.
    sItemTransferido.reset();
    if (PnMesas->isVisible()) {
        PnMesas->hide();
        DBGrid2->setFocus();
    }
}

bool TFrmMovMesas::FormKeyDown(QKeyEvent* evento) {
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // Esc is checked first, so it leaves the panel whichever control has the focus.
    if (PnMesas->isVisible() && evento->key() == Qt::Key_Escape) {
        fechaTransferencia();
        return true;
    }
    if (focusWidget() == ComboMesas) {
        if (enter) {
            Dialogos::Executa([this] { ComboMesasEnter(); });
            return true;
        }
        // While the chooser has the focus, other keys return false and reach the combo. PageUp and
        // PageDown then move in its list instead of turning pages.
        return false;
    }
    const bool pagina = evento->key() == Qt::Key_PageUp || evento->key() == Qt::Key_PageDown;
    // Only bare PageUp or PageDown (the keypad flag ignored) turn pages, only with more than one
    // page, and never in the grid or the bill text.
    if (pagina && (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        mQuadro.paginas().quantidade() > 1 && focusWidget() != DBGrid2 && focusWidget() != Memo1) {
        mudaPagina(evento->key() == Qt::Key_PageUp ? -1 : 1);
        return true;
    }
    // Enter presses the button that has the focus.
    if (auto* botao = qobject_cast<QPushButton*>(focusWidget()); enter && botao != nullptr) {
        botao->click();
        return true;
    }
    return false;
}

void TFrmMovMesas::ComboMesasEnter() {
    // Enter with no transfer open does nothing.
    if (!sItemTransferido) {
        return;
    }
    // When the transfer fails, the panel stays open with the focus back in the chooser, so another
    // table can be picked.
    if (!TransfereItem(*DmTrevalo, *sItemTransferido, CdsDestinos)) {
        ComboMesas->setFocus();
        return;
    }
    // After a transfer the panel closes and the bill is emptied. The totals are read again, then
    // the open accounts, and the buttons are refilled.
    fechaTransferencia();
    itensAlterados();
    AtualizaValoresMesas();
    DmTrevalo->Dados_MesasAbertas();
    PreencheMesas();
}

void TFrmMovMesas::CancelarItemdaMesa1Click() {
    if (retomaQuadroParaItem()) {
        return;
    }
    // Only a cancel that went through empties the bill.
    if (CancelaItemAtual(*DmTrevalo)) {
        itensAlterados();
    }
}

namespace {

const QString kPerguntaComposto = QStringLiteral("É venda de produto com ADICIONAIS (composto)?");

// Both registration windows expose sIDMesa: it is set before exec and read after, which answers
// the table the window ended with. ActAbreMesaExecute passes 0.
template <typename Janela> int mostraJanelaRegistro(QWidget* pai, int idMesa) {
    Janela janela(pai);
    janela.sIDMesa = idMesa;
    janela.exec();
    return janela.sIDMesa;
}

} // namespace

int TFrmMovMesas::mostraRegistro(bool composto, int idMesa) {
    return composto ? mostraJanelaRegistro<TFrmAbreRegistra_multiplos>(this, idMesa)
                    : mostraJanelaRegistro<TFrmAbreRegistra>(this, idMesa);
}

void TFrmMovMesas::ActAbreMesaExecute() {
    // Yes picks the composite window. The table the window answers is not used here.
    const bool composto = ConfirmaMensagem(kPerguntaComposto);
    mostraRegistro(composto, 0);
    itensAlterados();
    AtualizaValoresMesas();
    // CdsMesas is moved to its last record before the open accounts are read and the buttons
    // refilled.
    DmTrevalo->CdsMesas.ultimo();
    DmTrevalo->Dados_MesasAbertas();
    PreencheMesas();
}

void TFrmMovMesas::ActVendeItemExecute() {
    // Asked before the board is checked, so the question comes even when no table is open.
    const bool composto = ConfirmaMensagem(kPerguntaComposto);
    // The answer is ignored: after a reread the sale goes on against the board as read again.
    retomaQuadro();
    if (DmTrevalo->CdsMesasAbertas.vazio()) {
        Dialogos::MostraInformacao(
            QStringLiteral("Não há mesas abertas para registro de itens!!!"));
        return;
    }
    // The items go to the table pressed last, the one the grid shows.
    if (!mQuadro.ExigeMesaSelecionada(QStringLiteral("vender o item"))) {
        return;
    }
    const int idMesa =
        mostraRegistro(composto, DmTrevalo->CdsMesasAbertas.inteiro(QStringLiteral("ID_MESA")));
    itensAlterados();
    AtualizaValoresMesas();
    // CdsMesas is placed on the table the registration window ended with, found by its ID.
    DmTrevalo->CdsMesas.localiza(QStringLiteral("ID"), idMesa);
}
