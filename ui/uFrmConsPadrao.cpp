/*
 * Builds the query window: a search panel on top, a grid in the middle showing CdsConsulta through
 * DataConsulta, and a bottom row of buttons, each tied to its action by LigaBotaoAcao. Each action
 * runs its virtual Execute method through Dialogos::Executa, and only closing has a body here.
 * FormShow binds the query to gConexao and empties the result each time the window appears.
 */
#include "ui/uFrmConsPadrao.h"

#include "lib/uLibrary.h"
#include "ui/dados/uDbGrid.h"
#include "ui/uDialogos.h"
#include "ui/uLigaAcao.h"
#include "ui/uOrdenaGrid.h"
#include "ui/uTag.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The base fixed the size, so the constructor lifts the limits first, then sets an initial 885 ×
// 440 with a resize grip.
TFrmConsPadrao::TFrmConsPadrao(QWidget* parent)
    : TFrmPadrao(parent)
    , DataConsulta(new FonteDados(this))
    , ActNovo(criaAcao(QStringLiteral("Novo"), &TFrmConsPadrao::ActNovoExecute))
    , ActAlterar(criaAcao(QStringLiteral("Alterar"), &TFrmConsPadrao::ActAlterarExecute))
    , ActExcluir(criaAcao(QStringLiteral("Excluir"), &TFrmConsPadrao::ActExcluirExecute))
    , ActImprimir(criaAcao(QStringLiteral("Imprimir"), &TFrmConsPadrao::ActImprimirExecute))
    , ActFechar(criaAcao(QStringLiteral("Fechar"), &TFrmConsPadrao::ActFecharExecute))
    , ActLocalizar(criaAcao(QStringLiteral("Localizar"), &TFrmConsPadrao::ActLocalizarExecute)) {
    setWindowTitle(QStringLiteral("Consulta"));
    // The base's setFixedSize set both the minimum and the maximum. Resetting both is what lets
    // the window be resized.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(885, 440);
    setSizeGripEnabled(true);

    auto* pesquisa = new QGroupBox(this);
    auto* grade = new QGridLayout(pesquisa);
    LblTipoPesq = new QLabel(QStringLiteral("Tipo de pesquisa"), pesquisa);
    CbxTipoPesq = new QComboBox(pesquisa);
    CbxTipoPesq->addItems({QStringLiteral("Código"), QStringLiteral("Descrição")});
    // Index 1 makes "Descrição" the default search type.
    CbxTipoPesq->setCurrentIndex(1);
    LblLocalizar = new QLabel(QStringLiteral("Localizar"), pesquisa);
    EdtLocalizar = new QLineEdit(pesquisa);
    SbLocalizar = new QPushButton(pesquisa);
    LigaBotaoAcao(SbLocalizar, ActLocalizar);
    grade->addWidget(LblTipoPesq, 0, 0);
    grade->addWidget(CbxTipoPesq, 1, 0);
    grade->addWidget(LblLocalizar, 0, 1);
    grade->addWidget(EdtLocalizar, 1, 1);
    grade->addWidget(SbLocalizar, 1, 2);
    grade->setColumnStretch(1, 1);

    DataConsulta->defineDataSet(&CdsConsulta);
    GridDados = new DbGrid(this);
    GridDados->defineFonte(DataConsulta);
    // A click on a title sorts CdsConsulta by that column and highlights the title.
    connect(GridDados, &DbGrid::tituloClicado, this,
            [this](int coluna) { OrdenaGridPeloTitulo(&CdsConsulta, GridDados, coluna); });
    // Watches focus across the whole application. The grid's tag becomes 1 when it gains focus and
    // 0 when it loses it; other focus moves leave the tag alone.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        if (antes == GridDados || agora == GridDados) {
            DefineTag(GridDados, agora == GridDados ? 1 : 0);
        }
    });

    LayoutBotoes = new QHBoxLayout;
    BtnNovo = criaBotao(ActNovo);
    BtnAlterar = criaBotao(ActAlterar);
    BtnExcluir = criaBotao(ActExcluir);
    BtnImprimir = criaBotao(ActImprimir);
    // The stretch pushes Fechar to the right end. Buttons a descendant appends to LayoutBotoes
    // later land after Fechar.
    LayoutBotoes->addStretch();
    BtnFechar = criaBotao(ActFechar);

    auto* janela = new QVBoxLayout(this);
    janela->addWidget(pesquisa);
    janela->addWidget(GridDados, 1);
    janela->addLayout(LayoutBotoes);
}

QAction* TFrmConsPadrao::criaAcao(const QString& texto, void (TFrmConsPadrao::*execucao)()) {
    auto* acao = new QAction(texto, this);
    connect(acao, &QAction::triggered, this,
            [this, execucao] { Dialogos::Executa([this, execucao] { (this->*execucao)(); }); });
    return acao;
}

// With autoDefault off, a focused button does not become the dialog's default button, so Enter
// does not press it.
QPushButton* TFrmConsPadrao::criaBotao(QAction* acao) {
    auto* botao = new QPushButton(this);
    botao->setAutoDefault(false);
    LigaBotaoAcao(botao, acao);
    LayoutBotoes->addWidget(botao);
    return botao;
}

void TFrmConsPadrao::ActFecharExecute() {
    close();
}

// Closing CdsConsulta on every show means the grid starts empty until a search fills it.
void TFrmConsPadrao::FormShow() {
    QryConsulta.defineConexao(gConexao);
    CdsConsulta.fecha();
    EdtLocalizar->setFocus();
}

// Releases the result rows once the window has closed.
void TFrmConsPadrao::FormClose() {
    CdsConsulta.fecha();
}
