/*
 * Builds the register window's seven commands as window actions on F2 to F10, and carries out
 * insert, delete, confirm and cancel on DataWork's dataset. Each action runs its virtual Execute
 * method through Dialogos::Executa, so descendants override the Execute methods rather than
 * connect to the actions. Delete, confirm and cancel end by passing the dataset to
 * GravaAlteracoes. ActionList1Update is called after every data change and on each show, and
 * FormCloseQuery blocks closing while a row is pending.
 */
#include "ui/uFrmCadPadrao.h"

#include "lib/uLibrary.h"
#include "platform/dataset/ClientDataSet.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uDialogos.h"

#include <QAction>

// Members are built in declaration order, so DataWork exists before the actions. The actions store
// pointers to virtual methods, and a call through such a pointer still reaches a descendant's
// override when the action fires later.
TFrmCadPadrao::TFrmCadPadrao(QWidget* parent)
    : TFrmPadrao(parent)
    , DataWork(new FonteDados(this))
    , ActIncluir(criaAcao(QStringLiteral("F2 - &Incluir"), Qt::Key_F2,
                          QStringLiteral("Incluir um novo registro no banco de dados"),
                          &TFrmCadPadrao::ActIncluirExecute))
    , ActExcluir(criaAcao(QStringLiteral("F3 - &Excluir"), Qt::Key_F3,
                          QStringLiteral("Excluir um registro do banco de dados"),
                          &TFrmCadPadrao::ActExcluirExecute))
    , ActConfirmar(criaAcao(QStringLiteral("F4 - &Confirmar"), Qt::Key_F4,
                            QStringLiteral("Confirmar o registro no banco de dados"),
                            &TFrmCadPadrao::ActConfirmarExecute))
    , ActCancelar(criaAcao(QStringLiteral("F5 - C&ancelar"), Qt::Key_F5,
                           QStringLiteral("Cancelar o registro no banco de dados"),
                           &TFrmCadPadrao::ActCancelarExecute))
    , ActPesquisar(criaAcao(QStringLiteral("F6 - &Pesquisar"), Qt::Key_F6,
                            QStringLiteral("Consultar dados no banco de dados"),
                            &TFrmCadPadrao::ActPesquisarExecute))
    , ActRelatorio(criaAcao(QStringLiteral("F7 - &Relatorio"), Qt::Key_F7,
                            QStringLiteral("Imprimir relatório dos dados registrados"),
                            &TFrmCadPadrao::ActRelatorioExecute))
    , ActEncerrar(criaAcao(QStringLiteral("F10 - &Encerrar"), Qt::Key_F10,
                           QStringLiteral("Encerrar a tela de cadastro ativa"),
                           &TFrmCadPadrao::ActEncerrarExecute)) {
    // Replaces the 661 × 446 fixed size that the base constructor set.
    setFixedSize(680, 444);
    connect(DataWork, &FonteDados::dadosAlterados, this, [this] { ActionList1Update(); });
}

// Adding the action to the window itself makes its shortcut work while the window is active, even
// with no button or menu showing it.
QAction* TFrmCadPadrao::criaAcao(const QString& texto, Qt::Key tecla, const QString& dica,
                                 void (TFrmCadPadrao::*execucao)()) {
    auto* acao = new QAction(texto, this);
    acao->setShortcut(tecla);
    acao->setToolTip(dica);
    acao->setStatusTip(dica);
    addAction(acao);
    // The member pointer is called on this, so the most derived override runs inside
    // Dialogos::Executa.
    connect(acao, &QAction::triggered, this,
            [this, execucao] { Dialogos::Executa([this, execucao] { (this->*execucao)(); }); });
    return acao;
}

// The order matches the members' declaration, F2 through F10.
QList<QAction*> TFrmCadPadrao::acoes() const {
    return {ActIncluir,   ActExcluir,   ActConfirmar, ActCancelar,
            ActPesquisar, ActRelatorio, ActEncerrar};
}

dataset::ClientDataSet* TFrmCadPadrao::dataSet() const {
    return DataWork->dataSet();
}

bool TFrmCadPadrao::editando() const {
    return DataWork->editando();
}

// Does nothing with no dataset, or while a row is already being inserted or edited.
void TFrmCadPadrao::ActIncluirExecute() {
    if (dataSet() != nullptr && !editando()) {
        dataSet()->acrescenta();
    }
}

// Asks before anything is touched. A refusal, or a failed gravaEdicoes, leaves the dataset as it
// was.
void TFrmCadPadrao::ActExcluirExecute() {
    if (dataSet() == nullptr ||
        !ConfirmaMensagem(QStringLiteral("Confirma a exclusão deste registro?"))) {
        return;
    }
    // While editing nothing is deleted: the pending row is posted and saved instead.
    if (!DataWork->gravaEdicoes()) {
        return;
    }
    if (!editando()) {
        dataSet()->exclui();
    }
    GravaAlteracoes(*dataSet());
}

// If gravaEdicoes fails, nothing is posted or saved. Otherwise a row still being edited is posted
// before the dataset is saved.
void TFrmCadPadrao::ActConfirmarExecute() {
    if (dataSet() == nullptr || !DataWork->gravaEdicoes()) {
        return;
    }
    if (editando()) {
        dataSet()->posta();
    }
    GravaAlteracoes(*dataSet());
}

// Only a row in insert or edit is discarded. Rows posted earlier remain.
void TFrmCadPadrao::ActCancelarExecute() {
    if (dataSet() == nullptr ||
        !ConfirmaMensagem(QStringLiteral("Confirma o cancelamento dos dados informados?"))) {
        return;
    }
    if (editando()) {
        dataSet()->cancela();
    }
    // Other changes still pending in the dataset are saved.
    GravaAlteracoes(*dataSet());
}

// The close goes through done, and so through FormCloseQuery.
void TFrmCadPadrao::ActEncerrarExecute() {
    close();
}

// Answers false while a row is pending, after warning the user, which keeps the window open.
bool TFrmCadPadrao::FormCloseQuery() {
    if (!editando()) {
        return true;
    }
    Dialogos::MostraAviso(QStringLiteral("É necessário confirmar ou cancelar os dados no botão "
                                         "correspondente (Confirmar ou Cancelar) !!!"));
    return false;
}

// Runs after the base, which has already run FormShow, so the buttons reflect whatever FormShow
// opened. It also runs on spontaneous shows, which the base skips.
void TFrmCadPadrao::showEvent(QShowEvent* evento) {
    TFrmPadrao::showEvent(evento);
    ActionList1Update();
}
