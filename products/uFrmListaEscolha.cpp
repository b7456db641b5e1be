/*
 * Holds the behaviour shared by list windows. FormShow points DataLista at the subclass's Lista()
 * and calls Dados(). In pick mode, a double click or Enter runs Escolhe() and closes the window as
 * accepted. Otherwise Enter asks for confirmation, saves the list and reloads it.
 */
#include "products/uFrmListaEscolha.h"

#include "lib/uLibrary.h"
#include "platform/dataset/ClientDataSet.h"
#include "products/uGradeInclusao.h"
#include "ui/dados/uDbGrid.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uDialogos.h"

#include <QVBoxLayout>

TFrmListaEscolha::TFrmListaEscolha(QWidget* parent)
    : TFrmPadrao(parent)
    , DataLista(new FonteDados(this)) {
    Grid = new DbGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->defineFonte(DataLista);
    PermiteIncluirNaGrade(Grid);
    connect(Grid, &DbGrid::doubleClicked, this, [this] { duploClique(); });
    connect(Grid, &DbGrid::enterPressionado, this, [this] { enter(); });
    (new QVBoxLayout(this))->addWidget(Grid);
}

void TFrmListaEscolha::FormShow() {
    DataLista->defineDataSet(&Lista());
    Grid->defineSomenteLeitura(sApenasConsulta);
    Dados();
    Grid->setFocus();
}

void TFrmListaEscolha::duploClique() {
    // On an empty list a double click does nothing and the window stays open.
    if (sApenasConsulta && !Lista().vazio()) {
        Escolhe();
        accept();
    }
}

void TFrmListaEscolha::enter() {
    if (sApenasConsulta) {
        duploClique();
        return;
    }
    if (ConfirmaMensagem(QStringLiteral("Confirma os dados?")) && GravaAlteracoes(Lista())) {
        Dialogos::Executa([this] { Dados(); });
    }
}
