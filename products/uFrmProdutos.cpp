/*
 * Searches the product catalogue into CdsConsulta and shows it in GridDados, reading 100 rows at a
 * time. Each search rebuilds the statement through AbreConsulta, and MostraResultado then formats,
 * hides and sizes the columns. Enter or a double click either hands back the row's code and closes
 * the window (pick mode) or opens the product register, after which the search runs again.
 * mMostrando marks the search made inside FormShow, so that a pick made then does not close a
 * window still being shown. Two extra buttons open stock per company and clone the current product
 * into a chosen colour and size.
 */
#include "products/uFrmProdutos.h"

#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "lib/uSessao.h"
#include "products/uConsultaProdutos.h"
#include "products/uFrmCadProdutos.h"
#include "products/uFrmEstoqueLojas.h"
#include "products/uFrmProdutoCores.h"
#include "products/uFrmProdutoTamanho.h"
#include "products/uRelatorioProdutos.h"
#include "ui/dados/uDbGrid.h"
#include "ui/uDialogos.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QValidator>
#include <cmath>

namespace {

// Turns the letters typed into the search text to upper case.
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // The text is upper-cased in place on every edit and always accepted, so no typed character is
    // ever refused.
    State validate(QString& texto, int& /*posicao*/) const override {
        texto = texto.toUpper();
        return Acceptable;
    }
};

} // namespace

TFrmProdutos::TFrmProdutos(QWidget* parent)
    : TFrmConsPadrao(parent) {
    setWindowTitle(QStringLiteral("Consulta de Produtos"));
    EdtLocalizar->setValidator(new Maiusculas(EdtLocalizar));
    // A whole catalogue is listed: the rows come a screenful at a time as the grid needs them.
    CdsConsulta.defineLinhasPorPacote(100);

    BtnEstoqueLojas = new QPushButton(QStringLiteral("Estoque Lojas"), this);
    BtnClonarProduto = new QPushButton(QStringLiteral("Clonar Produto"), this);
    // The two buttons go right after BtnImprimir, in this order, because posicao is incremented
    // before each insert. For example, with printing at index 2, "Estoque Lojas" lands at 3 and
    // "Clonar Produto" at 4.
    int posicao = LayoutBotoes->indexOf(BtnImprimir);
    for (QPushButton* botao : {BtnEstoqueLojas, BtnClonarProduto}) {
        // Neither button becomes the window's default button when it takes the focus.
        botao->setAutoDefault(false);
        LayoutBotoes->insertWidget(++posicao, botao);
    }
    // Cloning is offered only when the DmTrevalo setting is exactly "S".
    BtnClonarProduto->setVisible(DmTrevalo->sClonarProdutos == QLatin1String("S"));
    connect(BtnEstoqueLojas, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { estoqueLojas(); }); });
    connect(BtnClonarProduto, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { clonarProduto(); }); });

    QFont negrito = GridDados->horizontalHeader()->font();
    negrito.setBold(true);
    GridDados->horizontalHeader()->setFont(negrito);
    GridDados->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DefineColunas(ColunasConsultaProdutos(), ColunasOcultasConsultaProdutos(false));
    // How each row is drawn depends on its index compared with the current row and the row count,
    // so the current row stands out.
    GridDados->modelo().estiloLinha = [this](qsizetype registro) {
        return EstiloLinhaConsultaProdutos(registro, CdsConsulta.registroAtual(),
                                           CdsConsulta.quantidade());
    };
    // Rows read later may hold wider values.
    connect(&GridDados->modelo(), &QAbstractItemModel::rowsInserted, this,
            [this] { ajustaLarguras(); });
    connect(GridDados, &DbGrid::enterPressionado, this,
            [this] { Dialogos::Executa([this] { EnterNaGrade(); }); });
    connect(GridDados, &DbGrid::doubleClicked, this,
            [this] { Dialogos::Executa([this] { DuploClique(); }); });
}

void TFrmProdutos::DefineColunas(const QList<ColunaGrid>& colunas, const QStringList& ocultas) {
    GridDados->defineColunas(colunas);
    mOcultas = ocultas;
}

void TFrmProdutos::FormShow() {
    TFrmConsPadrao::FormShow();
    // sDoCadastro is read only here, so it must be set before the window is shown. The new, change
    // and delete actions and the matching buttons, plus cloning, are then disabled.
    for (QAction* acao : {ActNovo, ActAlterar, ActExcluir}) {
        acao->setEnabled(!sDoCadastro);
    }
    for (QPushButton* botao : {BtnNovo, BtnAlterar, BtnExcluir, BtnClonarProduto}) {
        botao->setEnabled(!sDoCadastro);
    }
    EdtLocalizar->setFocus();
    // In food mode, Localizar calls DuploClique, and in pick mode that calls FechaJanela. While
    // this flag is true, the close is skipped, so the window is not closed during its own show.
    mMostrando = true;
    Dialogos::Executa([this] { Localizar(); });
    mMostrando = false;
}

void TFrmProdutos::ActLocalizarExecute() {
    Localizar();
}

// Steps run in order: close the result, clear the parameters, empty the statement, and then write
// the new one. The search type passed to sql comes from TipoPesquisaEfetivo, which takes both the
// chosen type and the typed text.
void TFrmProdutos::AbreConsulta(const std::function<QStringList(int tipo)>& sql) {
    CdsConsulta.fecha();
    CdsConsulta.limpaParametros();
    QryConsulta.defineSql({});
    const int tipo = TipoPesquisaEfetivo(CbxTipoPesq->currentIndex(), EdtLocalizar->text());
    QryConsulta.defineSql(sql(tipo));
    // The parameter list is refreshed from the new statement before the values from
    // ParametrosConsultaProdutos are set by name.
    CdsConsulta.atualizaParametros();
    for (const auto& [nome, valor] :
         ParametrosConsultaProdutos(gIDEmpresa, tipo, EdtLocalizar->text())) {
        CdsConsulta.defineParametro(nome, valor);
    }
    CdsConsulta.abre();
}

void TFrmProdutos::Localizar() {
    AbreConsulta([this](int tipo) { return SqlConsultaProdutos(registraMesa, tipo); });
    MostraResultado();
    // In food mode, every search switches the type to search by code and runs the double-click
    // action on the current row. Focus then returns to the search text for the next entry.
    if (isFood) {
        CbxTipoPesq->setCurrentIndex(PesqCodigo);
        GridDados->setFocus();
        DuploClique();
        EdtLocalizar->setFocus();
    }
}

void TFrmProdutos::MostraResultado() {
    FormataConsultaProdutos(CdsConsulta);
    // Columns are hidden by field name from mOcultas. A column with no field is always shown.
    for (int coluna = 0; coluna < GridDados->modelo().columnCount(); ++coluna) {
        const dataset::DefCampo* campo = GridDados->modelo().campoDaColuna(coluna);
        GridDados->setColumnHidden(coluna, campo != nullptr && mOcultas.contains(campo->nome));
    }
    ajustaLarguras();
    GridDados->setFocus();
}

void TFrmProdutos::ajustaLarguras() {
    QFont negrito = GridDados->font();
    negrito.setBold(true);
    const QFontMetricsF medida(negrito);
    // The text's margins on both sides, and the grid line.
    const int margem =
        2 * (GridDados->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, GridDados) +
             1) +
        1;
    const ModeloDataSet& modelo = GridDados->modelo();
    for (int coluna = 0; coluna < modelo.columnCount(); ++coluna) {
        const dataset::DefCampo* campo = modelo.campoDaColuna(coluna);
        if (GridDados->isColumnHidden(coluna) || campo == nullptr) {
            continue;
        }
        // Each pass starts again from the larger of the model's width and the heading's size hint,
        // so widths are recomputed rather than kept from the previous pass.
        int largura = std::max(modelo.larguraColuna(coluna),
                               GridDados->horizontalHeader()->sectionSizeHint(coluna));
        // DESCRICAO skips the row measuring and keeps its starting width. Every other column
        // measures all rows read so far, and this runs again whenever more rows arrive.
        if (campo->nome != QLatin1String("DESCRICAO")) {
            for (int linha = 0; linha < modelo.rowCount(); ++linha) {
                const QString texto = modelo.index(linha, coluna).data().toString();
                // The fractional text advance is rounded up so the widest value is not clipped.
                largura = std::max(
                    largura, static_cast<int>(std::ceil(medida.horizontalAdvance(texto))) + margem);
            }
        }
        GridDados->setColumnWidth(coluna, largura);
    }
}

void TFrmProdutos::EnterNaGrade() {
    DuploClique();
}

void TFrmProdutos::DuploClique() {
    // An empty result does nothing.
    if (CdsConsulta.vazio()) {
        return;
    }
    // In pick mode, the code is kept in sIDProd and the window closes. Otherwise the current
    // product opens in the register.
    if (sApenasConsulta) {
        sIDProd = IDAtual();
        FechaJanela();
    } else {
        ActAlterarExecute();
    }
}

void TFrmProdutos::FechaJanela() {
    if (!mMostrando) {
        close();
    }
}

// Returns 0 both when the dataset is closed and when it is empty; callers treat 0 as no row.
int TFrmProdutos::IDAtual() const {
    return CdsConsulta.ativo() && !CdsConsulta.vazio() ? CdsConsulta.inteiro(QStringLiteral("ID"))
                                                       : 0;
}

void TFrmProdutos::ActNovoExecute() {
    abreCadastro(0);
}

void TFrmProdutos::ActAlterarExecute() {
    if (IDAtual() != 0) {
        abreCadastro(IDAtual());
    }
}

// The register runs modally on the stack. The search runs again afterwards however the register
// was closed, so the list reflects any change.
void TFrmProdutos::abreCadastro(int id) {
    TFrmCadProdutos cadastro(this);
    cadastro.sIDProduto = id;
    cadastro.exec();
    Localizar();
}

void TFrmProdutos::ActExcluirExecute() {
    // Stops when there is no row, when Dados_Produto cannot load the product into DmProdutos's
    // CdsProdutos, or when the user declines. Loading it is what positions CdsProdutos on the row
    // to delete.
    if (IDAtual() == 0 || !DmProdutos->Dados_Produto(IDAtual()) ||
        !ConfirmaMensagem(QStringLiteral("Confirma a exclusão do produto selecionado?"))) {
        return;
    }
    // The delete is written to the database by GravaAlteracoes before the search runs again.
    DmProdutos->CdsProdutos.exclui();
    GravaAlteracoes(DmProdutos->CdsProdutos);
    Localizar();
}

void TFrmProdutos::ActImprimirExecute() {
    // The report reads the same CdsConsulta the grid shows, so it follows the current search.
    MostraRelatorioProdutos(CdsConsulta, this);
}

void TFrmProdutos::estoqueLojas() {
    TFrmEstoqueLoja janela(this);
    janela.sIDProduto = IDAtual();
    janela.exec();
}

// The user picks a colour and then a size, each in pick mode, and either may be left at 0. If
// VerificaProdutoGrade answers true for that combination, nothing is cloned. Otherwise a positive
// code from ClonarProdutoCodTamanho is loaded into DmProdutos's product view, and any other answer
// is reported as an error. The search is not repeated.
void TFrmProdutos::clonarProduto() {
    const int origem = IDAtual();
    if (origem == 0) {
        return;
    }
    TFrmProdutoCores cores(this);
    cores.sApenasConsulta = true;
    cores.exec();
    TFrmProdutoTamanho tamanhos(this);
    tamanhos.sApenasConsulta = true;
    tamanhos.exec();
    if (VerificaProdutoGrade(origem, cores.sIDCor, tamanhos.sIDTamanho)) {
        return;
    }
    const int novo = ClonarProdutoCodTamanho(origem, cores.sIDCor, tamanhos.sIDTamanho);
    if (novo > 0) {
        DmProdutos->Dados_Produto(novo);
    } else {
        Dialogos::MostraAviso(QStringLiteral("Erro ao clonar o produto. Verifique!!!"));
    }
}
