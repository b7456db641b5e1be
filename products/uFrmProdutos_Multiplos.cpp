/*
 * A multi-select form of the product lookup. It uses its own statement with a SELECIONADO column
 * that a click on a row toggles, and an in-memory dataset, CdsAuxiliarMultiplo, that collects the
 * codes of the ticked rows when "INCLUIR PRODUTOS" is pressed. A double click does nothing, and
 * Enter in pick mode just closes the window. Rows with TIPOPROD 1 are drawn bold.
 */
#include "products/uFrmProdutos_Multiplos.h"

#include "data/uDefinicaoCampos.h"
#include "products/uConsultaProdutos.h"
#include "products/uConsultaProdutosSelecao.h"
#include "ui/dados/uDbGrid.h"
#include "ui/uDialogos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TFrmProdutos_Multiplos::TFrmProdutos_Multiplos(QWidget* parent)
    : TFrmProdutos(parent)
    , CdsAuxiliarMultiplo(
          {CampoInteiro(QStringLiteral("ID_MESA")), CampoInteiro(QStringLiteral("ID_PRODUTO")),
           CampoReal(QStringLiteral("QUANT")), CampoReal(QStringLiteral("PRECO"))}) {
    // The in-memory dataset must be created before rows can be appended to it.
    CdsAuxiliarMultiplo.criaDataSet();

    BtnIncluirProdutos =
        new QPushButton(QStringLiteral("INCLUIR PRODUTOS"), SbLocalizar->parentWidget());
    BtnIncluirProdutos->setAutoDefault(false);
    // The button goes in row 1, column 3 of the grid layout that holds SbLocalizar.
    qobject_cast<QGridLayout*>(SbLocalizar->parentWidget()->layout())
        ->addWidget(BtnIncluirProdutos, 1, 3);
    connect(BtnIncluirProdutos, &QPushButton::clicked, this,
            [this] { Dialogos::Executa([this] { incluirProdutos(); }); });

    const QList<ColunaGrid> colunas = ColunasConsultaProdutosMultiplos();
    DefineColunas(colunas, ColunasOcultasConsultaProdutos(true));
    // The tick column is found by field name and gets the selection delegate, so it can sit at any
    // position in the list.
    for (int c = 0; c < colunas.size(); ++c) {
        if (colunas[c].campo == QLatin1String("SELECIONADO")) {
            GridDados->setItemDelegateForColumn(c, new DelegadoSelecaoProduto(GridDados));
        }
    }
    GridDados->modelo().estiloLinha = [this](qsizetype registro) {
        EstiloLinha estilo = EstiloLinhaConsultaProdutos(registro, CdsConsulta.registroAtual(),
                                                         CdsConsulta.quantidade());
        // The field index is looked up each time a row is drawn. When TIPOPROD is absent, the
        // index is negative and the row is not made bold.
        const qsizetype tipo = CdsConsulta.indiceCampo(QStringLiteral("TIPOPROD"));
        if (tipo >= 0 && CdsConsulta.valor(registro, tipo).toInt() == 1) {
            estilo.negrito = true;
        }
        return estilo;
    };
    connect(GridDados, &DbGrid::clicked, this, [this](const QModelIndex& indice) {
        Dialogos::Executa([this, indice] { alternaSelecao(indice.row()); });
    });
}

void TFrmProdutos_Multiplos::Localizar() {
    // Once movMesa is set, every search asks the question, and the answer decides multiplo for
    // that search. A yes sets movMesa, so the question is asked from then on.
    if (movMesa) {
        multiplo =
            Dialogos::Confirma(QStringLiteral("É venda de produto com ADICIONAIS (composto)?"));
    }
    AbreConsulta([this](int tipo) { return SqlConsultaProdutosMultiplos(multiplo, tipo); });
    CdsConsulta.ultimo();
    CdsConsulta.primeiro();
    MostraResultado();
    if (multiplo) {
        movMesa = true;
    }
    EdtLocalizar->setFocus();
}

void TFrmProdutos_Multiplos::EnterNaGrade() {
    if (CdsConsulta.vazio()) {
        return;
    }
    // Unlike the base form, Enter in pick mode does not set sIDProd; the result is handed back
    // through CdsAuxiliarMultiplo.
    if (sApenasConsulta) {
        FechaJanela();
    } else {
        ActAlterarExecute();
    }
}

void TFrmProdutos_Multiplos::DuploClique() {}

void TFrmProdutos_Multiplos::alternaSelecao(int linha) {
    // A click outside the rows, or on a closed dataset, is ignored. Otherwise the click moves to
    // the row and flips SELECIONADO: 1 becomes 0 and any other value becomes 1. The change is
    // posted at once.
    if (!CdsConsulta.ativo() || linha < 0 || linha >= CdsConsulta.quantidade()) {
        return;
    }
    CdsConsulta.vaiPara(linha);
    CdsConsulta.edita();
    CdsConsulta.define(QStringLiteral("SELECIONADO"),
                       CdsConsulta.inteiro(QStringLiteral("SELECIONADO")) == 1 ? 0 : 1);
    CdsConsulta.posta();
}

void TFrmProdutos_Multiplos::incluirProdutos() {
    if (CdsConsulta.ativo()) {
        // Walks every row from the first and leaves the dataset at its end. Ticked rows are
        // appended after any rows CdsAuxiliarMultiplo already holds.
        for (CdsConsulta.primeiro(); !CdsConsulta.eof(); CdsConsulta.proximo()) {
            if (CdsConsulta.texto(QStringLiteral("SELECIONADO")) == QLatin1String("1")) {
                CdsAuxiliarMultiplo.acrescenta();
                CdsAuxiliarMultiplo.define(QStringLiteral("ID_PRODUTO"),
                                           CdsConsulta.inteiro(QStringLiteral("ID")));
                CdsAuxiliarMultiplo.posta();
            }
        }
    }
    // The check is on CdsAuxiliarMultiplo, so rows appended by an earlier press also count.
    if (CdsAuxiliarMultiplo.vazio()) {
        Dialogos::MostraInformacao(QStringLiteral("Não há itens selecionados!!!"));
        return;
    }
    Dialogos::MostraInformacao(QStringLiteral("Itens selecionados com sucesso!!!"));
    FechaJanela();
}
