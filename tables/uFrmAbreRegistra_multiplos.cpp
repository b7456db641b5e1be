/*
 * Builds a table entry from several products at once: the multi-select product lookup hands back
 * its choices, and each becomes a row of CdsAuxiliar2 with quantity 1 or a weight asked in grams.
 * Each product also adds a line to the read-only list, whose headings ajustaColunas realigns after
 * every addition. CdsAuxiliar holds only the chosen table in ID_MESA, bound to ComboMesa, and
 * FormShow resets it from sIDMesa. Confirming checks that the table is free, then hands every row
 * to GravaItensMesa in one call.
 */
#include "tables/uFrmAbreRegistra_multiplos.h"

#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "lib/uProdutos.h"
#include "products/uFrmProdutos_Multiplos.h"
#include "tables/uRegistroItens.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uDialogos.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <cmath>

using dataset::DefCampo;
using dataset::TipoCampo;

namespace {

constexpr int kTamanhoDescricao = 20;

// Both datasets share this layout, so CdsAuxiliar carries product columns it never uses; DESCRICAO
// is capped at kTamanhoDescricao, which BtnIncluirClick also uses to cut the product's description
// before storing it.
QList<DefCampo> camposItens() {
    return {{QStringLiteral("ID_MESA"), TipoCampo::Inteiro},
            {QStringLiteral("ID_PRODUTO"), TipoCampo::Inteiro},
            {QStringLiteral("QUANT"), TipoCampo::Real},
            {QStringLiteral("PRECO"), TipoCampo::Real},
            {QStringLiteral("TOTAL"), TipoCampo::Real},
            {QStringLiteral("DESCRICAO"), TipoCampo::Texto, kTamanhoDescricao}};
}

QLabel* rotulo(QWidget* pai, const QString& texto, const QRect& geometria) {
    auto* r = new QLabel(texto, pai);
    r->setGeometry(geometria);
    return r;
}

} // namespace

TFrmAbreRegistra_multiplos::TFrmAbreRegistra_multiplos(QWidget* parent)
    : TFrmPadrao(parent)
    , CdsAuxiliar(camposItens())
    , CdsAuxiliar2(camposItens())
    , DataAuxiliar(new FonteDados(this))
    , DataMesas(new FonteDados(this)) {
    setWindowTitle(QStringLiteral("Abertura e Registro de Itens composto"));
    setFixedSize(537, 442);
    DataAuxiliar->defineDataSet(&CdsAuxiliar);

    rotulo(this, QStringLiteral("Mesa"), {16, 12, 200, 16});
    ComboMesa = new DbLookupCombo(this);
    ComboMesa->setObjectName(QStringLiteral("ComboMesa"));
    ComboMesa->setGeometry(16, 30, 280, 24);
    // The combo writes the chosen list ID into CdsAuxiliar's ID_MESA and shows DESCRICAO;
    // DataMesas gets its dataset only in FormShow, so the list is empty until the window is shown.
    ComboMesa->defineCampo(DataAuxiliar, QStringLiteral("ID_MESA"));
    ComboMesa->defineLista(DataMesas, QStringLiteral("ID"), {QStringLiteral("DESCRICAO")});
    BtnIncluir = new QPushButton(QStringLiteral("INCLUIR PRODUTOS"), this);
    BtnIncluir->setObjectName(QStringLiteral("BtnIncluir"));
    BtnIncluir->setGeometry(310, 26, 200, 32);

    LblPeso = rotulo(this, QStringLiteral("Insira a  o peso por GRAMAS"), {16, 62, 300, 16});
    LblGramas = rotulo(this, QStringLiteral("GRAMAS"), {320, 62, 80, 16});
    rotulo(this, QStringLiteral("Produtos selecionados:...."), {16, 84, 300, 16});
    for (const QString& titulo :
         {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Qtd"),
          QStringLiteral("Pr.Unit"), QStringLiteral("Vl.Total")}) {
        // Headings start with zero width; ajustaColunas gives each one its position and width over
        // its column.
        mTitulos.append(rotulo(this, titulo, {16, 104, 0, 16}));
    }
    ProdutosSelecionados = new QPlainTextEdit(this);
    ProdutosSelecionados->setObjectName(QStringLiteral("ProdutosSelecionados"));
    ProdutosSelecionados->setGeometry(16, 122, 505, 220);
    ProdutosSelecionados->setEnabled(false);
    // A line longer than the list scrolls instead of breaking under the wrong headings.
    ProdutosSelecionados->setLineWrapMode(QPlainTextEdit::NoWrap);
    ajustaColunas();

    Frame = new TFrameConfirmaCancela(this);
    Frame->move(width() - Frame->width() - 16, height() - Frame->height() - 12);

    connect(BtnIncluir, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { BtnIncluirClick(); }); });
    connect(Frame->BtnConfirmar, &QToolButton::clicked, this,
            [this] { Dialogos::Executa([this] { BtnConfirmarClick(); }); });
    connect(Frame->BtnCancelar, &QToolButton::clicked, this, [this] { BtnCancelarClick(); });
    CdsAuxiliar.criaDataSet();
    CdsAuxiliar2.criaDataSet();
}

void TFrmAbreRegistra_multiplos::FormShow() {
    LblPeso->hide();
    LblGramas->hide();
    DataMesas->defineDataSet(&DmTrevalo->CdsMesas);
    DmTrevalo->Dados_Mesa();
    CdsAuxiliar.criaDataSet();
    CdsAuxiliar.acrescenta();
    // ID_MESA starts as sIDMesa: with a table handed in, the entry already names it and the combo
    // is locked; with 0 the user must pick one, since BtnConfirmarClick refuses 0 or less.
    CdsAuxiliar.define(QStringLiteral("ID_MESA"), sIDMesa);
    ComboMesa->setEnabled(sIDMesa <= 0);
}

bool TFrmAbreRegistra_multiplos::perguntaPeso() {
    PesoGramas.clear();
    valorValido = false;
    // Each refusal shows PesoDigitado's reason as a yes/no question: yes empties the box and asks
    // again, no reports that the product was not included; Cancel returns false with no message.
    // PesoGramas keeps the accepted text and pQuant the value read from it.
    while (!valorValido) {
        const std::optional<QString> texto = Dialogos::InputBox(
            QStringLiteral("Peso"), QStringLiteral("Insira o peso em GRAMAS:"), PesoGramas);
        if (!texto) {
            return false;
        }
        PesoGramas = *texto;
        const QuantidadeLida peso = PesoDigitado(PesoGramas);
        if (peso.quant) {
            pQuant = *peso.quant;
            valorValido = true;
        } else if (Dialogos::Pergunta(QStringLiteral("Erro"), peso.recusa)) {
            PesoGramas.clear();
        } else {
            Dialogos::MostraInformacao(QStringLiteral("O Produto não foi incluído"));
            PesoGramas.clear();
            return false;
        }
    }
    return true;
}

void TFrmAbreRegistra_multiplos::BtnIncluirClick() {
    LblPeso->hide();
    LblGramas->hide();
    // The lookup opens in query mode with multiple choice; whatever it leaves in
    // CdsAuxiliarMultiplo after exec is read row by row, and an inactive dataset adds nothing.
    TFrmProdutos_Multiplos consulta(this);
    consulta.sIDProd = 0;
    consulta.sApenasConsulta = true;
    consulta.multiplo = true;
    consulta.exec();
    dataset::ClientDataSet& escolhidos = consulta.CdsAuxiliarMultiplo;
    const dataset::ClientDataSet& produto = DmProdutos->CdsProdutos;
    for (qsizetype r = 0; escolhidos.ativo() && r < escolhidos.quantidade(); ++r) {
        sIDProd = escolhidos.valor(r, escolhidos.indiceCampo(QStringLiteral("ID_PRODUTO"))).toInt();
        // A product that Dados_Produto cannot load is skipped; the fields below are read from
        // DmProdutos->CdsProdutos right after this call.
        if (!DmProdutos->Dados_Produto(sIDProd)) {
            continue;
        }
        pQuant = 1;
        // Giving up on a weight ends the whole loop: products already added stay in the list and
        // in CdsAuxiliar2, and the rest of the selection is dropped.
        if (produto.texto(QStringLiteral("A_GRANEL")) == QLatin1String("S") && !perguntaPeso()) {
            return;
        }
        TDmTrevalo::ItemMesa item;
        item.idProduto = produto.inteiro(QStringLiteral("ID"));
        item.descricao = produto.texto(QStringLiteral("DESCRICAO")).left(kTamanhoDescricao);
        item.precoUnit = produto.valor(QStringLiteral("PRECO_VENDA")).toDouble();
        item.quant = pQuant;
        // The line as it will be stored, cut to cents as the product's IAT says.
        item.precoTotal =
            TotalLinhaCentavos(item.precoUnit * pQuant, produto.texto(QStringLiteral("IAT")));
        CdsAuxiliar2.acrescenta();
        CdsAuxiliar2.define(QStringLiteral("ID_PRODUTO"), item.idProduto);
        CdsAuxiliar2.define(QStringLiteral("DESCRICAO"), item.descricao);
        CdsAuxiliar2.define(QStringLiteral("PRECO"), item.precoUnit);
        CdsAuxiliar2.define(QStringLiteral("QUANT"), item.quant);
        CdsAuxiliar2.define(QStringLiteral("TOTAL"), item.precoTotal);
        CdsAuxiliar2.posta();
        aTotal += item.precoTotal;
        // The whole text is rewritten with the new line appended and the columns are measured
        // again, so a wider value widens its column and moves the headings after it.
        ProdutosSelecionados->setPlainText(ProdutosSelecionados->toPlainText() +
                                           LinhaProdutoSelecionado(item));
        ajustaColunas();
    }
}

// Widths are measured in the list's font so the headings match the text below them. For example,
// if "Código" measures 38.4, the widest code is 20 and a space is 4, the gap is 8 and column 0
// gets ceil(46.4) = 47; the first tab stop is then at 47 and the second heading at floor(inicio +
// 47).
void TFrmAbreRegistra_multiplos::ajustaColunas() {
    const QFontMetricsF medida(ProdutosSelecionados->font());
    QList<qreal> larguras;
    for (const QLabel* titulo : std::as_const(mTitulos)) {
        larguras.append(medida.horizontalAdvance(titulo->text()));
    }
    const QStringList linhas = ProdutosSelecionados->toPlainText().split(QLatin1Char('\n'));
    for (const QString& linha : linhas) {
        const QStringList celulas = linha.split(QLatin1Char('\t'));
        // Cells past the last heading are ignored; a line with fewer cells leaves the other
        // columns as they are.
        for (qsizetype c = 0; c < celulas.size() && c < larguras.size(); ++c) {
            larguras[c] = std::max(larguras[c], medida.horizontalAdvance(celulas[c]));
        }
    }
    const qreal espaco = 2 * medida.horizontalAdvance(QLatin1Char(' '));
    // Where the text of a line starts, in the window.
    const qreal inicio = ProdutosSelecionados->x() + ProdutosSelecionados->contentsRect().x() +
                         ProdutosSelecionados->document()->documentMargin();
    QList<QTextOption::Tab> paradas;
    qreal x = 0;
    // Tab stops count from where the text begins and the headings from the same point in window
    // coordinates, so both use the same running x; column 0 needs no stop because text starts
    // there.
    for (qsizetype c = 0; c < mTitulos.size(); ++c) {
        if (c > 0) {
            paradas.append(QTextOption::Tab(x, QTextOption::LeftTab));
        }
        const qreal largura = std::ceil(larguras[c] + espaco);
        mTitulos[c]->setGeometry(static_cast<int>(std::floor(inicio + x)), mTitulos[c]->y(),
                                 static_cast<int>(largura), mTitulos[c]->height());
        x += largura;
    }
    QTextOption opcao = ProdutosSelecionados->document()->defaultTextOption();
    opcao.setTabs(paradas);
    ProdutosSelecionados->document()->setDefaultTextOption(opcao);
}

void TFrmAbreRegistra_multiplos::BtnConfirmarClick() {
    const int idMesa = CdsAuxiliar.inteiro(QStringLiteral("ID_MESA"));
    // An empty product list or a table ID of 0 or less stops here; focus goes to the combo only
    // when it is enabled, that is, when no table was handed in.
    if (CdsAuxiliar2.vazio() || idMesa <= 0) {
        Dialogos::MostraAviso(
            QStringLiteral("É necessários informar todos os dados da mesa e os produtos!!!"));
        if (ComboMesa->isEnabled()) {
            ComboMesa->setFocus();
        }
        return;
    }
    // MesaEscolhidaLivre receives both the handed-in table and the chosen one; when it returns
    // false, the window stays open.
    if (!MesaEscolhidaLivre(*DmTrevalo, sIDMesa, idMesa)) {
        if (ComboMesa->isEnabled()) {
            ComboMesa->setFocus();
        }
        return;
    }
    // Answering no also reaches close(), so the window closes without recording the products.
    if (ConfirmaMensagem(QStringLiteral("Confirma este registro?"))) {
        QList<TDmTrevalo::ItemMesa> itens;
        for (qsizetype r = 0; r < CdsAuxiliar2.quantidade(); ++r) {
            const auto campo = [&](const char* nome) {
                return CdsAuxiliar2.valor(r, CdsAuxiliar2.indiceCampo(QLatin1String(nome)));
            };
            // The last field is false for the first row and true for every later one.
            itens.append({campo("ID_PRODUTO").toInt(), campo("DESCRICAO").toString(),
                          campo("QUANT").toDouble(), campo("PRECO").toDouble(),
                          campo("TOTAL").toDouble(), r > 0});
        }
        // On failure the window stays open with CdsAuxiliar2 unchanged, so confirming can be tried
        // again.
        if (!GravaItensMesa(*DmTrevalo, sIDMesa, idMesa, itens)) {
            ComboMesa->setFocus();
            return;
        }
    }
    close();
}

void TFrmAbreRegistra_multiplos::BtnCancelarClick() {
    CdsAuxiliar2.cancela();
    close();
}
