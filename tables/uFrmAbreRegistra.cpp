/*
 * A fixed-size window that opens a table and registers one product on it. CdsAuxiliar holds the
 * single row being filled: the table chosen in ComboMesa, bound through DataAuxiliar and listed
 * from DataMesas, plus the product, price and quantity set by the product search and the quantity
 * field. FormShow loads the tables, starts the row with sIDMesa and, when a table is already
 * given, locks the combo and opens the search at once. Confirm checks the quantity and the fields,
 * checks that the table is free and writes the item through GravaItensMesa, while cancel discards
 * the row.
 */
#include "tables/uFrmAbreRegistra.h"

#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "lib/uProdutos.h"
#include "products/uFrmProdutos.h"
#include "tables/uRegistroItens.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uDialogos.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using dataset::DefCampo;
using dataset::TipoCampo;

namespace {

QLabel* rotulo(QWidget* pai, const QString& texto, const QRect& geometria) {
    auto* r = new QLabel(texto, pai);
    r->setGeometry(geometria);
    return r;
}

// This reads the current product of CdsProdutos, so it holds only after Dados_Produto has made the
// product current.
bool produtoAGranel() {
    return DmProdutos->CdsProdutos.texto(QStringLiteral("A_GRANEL")) == QLatin1String("S");
}

// A product whose FRACIONADO is "N" is sold in whole units (one sold by weight is weighed).
bool produtoInteiro() {
    return DmProdutos->CdsProdutos.texto(QStringLiteral("FRACIONADO")) == QLatin1String("N") &&
           !produtoAGranel();
}

} // namespace

TFrmAbreRegistra::TFrmAbreRegistra(QWidget* parent)
    : TFrmPadrao(parent)
    , CdsAuxiliar(QList<DefCampo>{{QStringLiteral("ID_MESA"), TipoCampo::Inteiro},
                                  {QStringLiteral("ID_PRODUTO"), TipoCampo::Inteiro},
                                  {QStringLiteral("QUANT"), TipoCampo::Real},
                                  {QStringLiteral("PRECO"), TipoCampo::Real}})
    , DataAuxiliar(new FonteDados(this))
    , DataMesas(new FonteDados(this)) {
    setWindowTitle(QStringLiteral("Abertura e Registro de Itens"));
    setFixedSize(554, 327);
    DataAuxiliar->defineDataSet(&CdsAuxiliar);

    rotulo(this, QStringLiteral("Mesa"), {24, 16, 200, 16});
    ComboMesa = new DbLookupCombo(this);
    ComboMesa->setObjectName(QStringLiteral("ComboMesa"));
    ComboMesa->setGeometry(24, 34, 300, 24);
    ComboMesa->defineCampo(DataAuxiliar, QStringLiteral("ID_MESA"));
    // The combo writes the chosen table's ID into ID_MESA of CdsAuxiliar and shows the table's
    // DESCRICAO.
    ComboMesa->defineLista(DataMesas, QStringLiteral("ID"), {QStringLiteral("DESCRICAO")});

    rotulo(this, QStringLiteral("Produto"), {24, 70, 200, 16});
    EdtProduto = new QLineEdit(this);
    EdtProduto->setObjectName(QStringLiteral("EdtProduto"));
    EdtProduto->setGeometry(24, 88, 460, 24);
    // The product field cannot be typed into; only the search fills it.
    EdtProduto->setEnabled(false);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setGeometry(490, 88, 30, 24);

    LblPeso = rotulo(this, QStringLiteral("Insira a  o peso por GRAMAS"), {24, 124, 300, 16});
    rotulo(this, QStringLiteral("Quantidade"), {24, 142, 200, 16});
    DbQuant = new QLineEdit(this);
    DbQuant->setObjectName(QStringLiteral("DbQuant"));
    DbQuant->setGeometry(24, 160, 120, 24);
    LblGramas = rotulo(this, QStringLiteral("GRAMAS"), {152, 164, 80, 16});

    Frame = new TFrameConfirmaCancela(this);
    // The frame sits at the bottom right, 16 and 12 pixels from the edges, which relies on the
    // fixed size set above.
    Frame->move(width() - Frame->width() - 16, height() - Frame->height() - 12);

    // The search and confirm handlers run through Dialogos::Executa, while cancel runs directly.
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { Dialogos::Executa([this] { SpeedButton1Click(); }); });
    connect(Frame->BtnConfirmar, &QToolButton::clicked, this,
            [this] { Dialogos::Executa([this] { BtnConfirmarClick(); }); });
    connect(Frame->BtnCancelar, &QToolButton::clicked, this, [this] { BtnCancelarClick(); });
    CdsAuxiliar.criaDataSet();
}

void TFrmAbreRegistra::mostraPeso(bool visivel) {
    LblPeso->setVisible(visivel);
    LblGramas->setVisible(visivel);
}

void TFrmAbreRegistra::FormShow() {
    mostraPeso(false);
    DataMesas->defineDataSet(&DmTrevalo->CdsMesas);
    DmTrevalo->Dados_Mesa();
    // The row is created anew on each show, so values from an earlier opening are cleared.
    CdsAuxiliar.criaDataSet();
    CdsAuxiliar.acrescenta();
    CdsAuxiliar.define(QStringLiteral("ID_MESA"), sIDMesa);
    ComboMesa->setEnabled(true);
    if (sIDMesa > 0) {
        ComboMesa->setEnabled(false);
        Dialogos::Executa([this] { SpeedButton1Click(); });
    }
}

void TFrmAbreRegistra::SpeedButton1Click() {
    mostraPeso(false);
    // sIDProd is set to 0 first, so a value above 0 after exec means a product was chosen.
    TFrmProdutos consulta(this);
    consulta.sIDProd = 0;
    consulta.registraMesa = 1;
    consulta.isFood = true;
    consulta.sApenasConsulta = true;
    consulta.exec();
    if (consulta.sIDProd > 0 && DmProdutos->Dados_Produto(consulta.sIDProd)) {
        const dataset::ClientDataSet& produto = DmProdutos->CdsProdutos;
        EdtProduto->setText(produto.texto(QStringLiteral("DESCRICAO")));
        CdsAuxiliar.define(QStringLiteral("ID_PRODUTO"), produto.inteiro(QStringLiteral("ID")));
        CdsAuxiliar.define(QStringLiteral("PRECO"), produto.valor(QStringLiteral("PRECO_VENDA")));
        // Products sold by weight show the weight labels and get an empty quantity to be typed.
        if (produtoAGranel()) {
            mostraPeso(true);
            DbQuant->clear();
        }
    }
    // Focus goes to the quantity whenever a product text is shown, including one from an earlier
    // search.
    if (!EdtProduto->text().isEmpty()) {
        DbQuant->setFocus();
    }
}

void TFrmAbreRegistra::BtnConfirmarClick() {
    // The weight labels are hidden again before the quantity is read.
    const bool aGranel = CdsAuxiliar.inteiro(QStringLiteral("ID_PRODUTO")) > 0 && produtoAGranel();
    if (aGranel) {
        mostraPeso(false);
    }
    // A non-empty recusa means the typed text was refused; its message is shown and nothing is
    // written.
    const QuantidadeLida lida = QuantidadeDigitada(DbQuant->text(), aGranel);
    if (!lida.recusa.isEmpty()) {
        Dialogos::MostraAviso(lida.recusa);
        DbQuant->setFocus();
        return;
    }
    // A product sold in whole units refuses a fractional quantity.
    if (lida.quant && CdsAuxiliar.inteiro(QStringLiteral("ID_PRODUTO")) > 0 && produtoInteiro() &&
        !QuantidadeInteira(*lida.quant)) {
        Dialogos::MostraAviso(TDmTrevalo::MensagemSemFracao(EdtProduto->text()));
        DbQuant->setFocus();
        return;
    }
    // A missing quantity is stored as 0, which the check below then refuses.
    CdsAuxiliar.define(QStringLiteral("QUANT"), lida.quant.value_or(0));
    const int idMesa = CdsAuxiliar.inteiro(QStringLiteral("ID_MESA"));
    if (CdsAuxiliar.inteiro(QStringLiteral("ID_PRODUTO")) <= 0 || idMesa <= 0 ||
        CdsAuxiliar.valor(QStringLiteral("QUANT")).toDouble() <= 0 ||
        CdsAuxiliar.valor(QStringLiteral("PRECO")).toDouble() <= 0) {
        Dialogos::MostraAviso(QStringLiteral("É necessários informar todos os dados!!!"));
        if (ComboMesa->isEnabled()) {
            ComboMesa->setFocus();
        }
        return;
    }
    // When the table is not free, the combo gets focus and nothing is written.
    if (!MesaEscolhidaLivre(*DmTrevalo, sIDMesa, idMesa)) {
        ComboMesa->setFocus();
        return;
    }
    if (ConfirmaMensagem(QStringLiteral("Confirma este registro?"))) {
        const double preco = CdsAuxiliar.valor(QStringLiteral("PRECO")).toDouble();
        const double qtd = CdsAuxiliar.valor(QStringLiteral("QUANT")).toDouble();
        // One item is written, with its total worked out as price × quantity; for example, 12.90 ×
        // 2 gives 25.80. A false answer keeps the window open.
        if (!GravaItensMesa(*DmTrevalo, sIDMesa, idMesa,
                            {{CdsAuxiliar.inteiro(QStringLiteral("ID_PRODUTO")), EdtProduto->text(),
                              qtd, preco, preco * qtd}})) {
            ComboMesa->setFocus();
            return;
        }
    }
    // Declining the confirmation also closes the window, with nothing written.
    close();
}

void TFrmAbreRegistra::BtnCancelarClick() {
    CdsAuxiliar.cancela();
    close();
}
