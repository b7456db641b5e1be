/*
 * Edits the establishment's tables through the base form's DataWork: three labeled fields and a
 * navigator on the left, and the shared action buttons on the right. The buttons are enabled from
 * the state of DmTrevalo's CdsMesas, which FormShow binds and loads.
 */
#include "tables/uFrmCadMesas.h"

#include "data/uDmTrevalo.h"
#include "ui/dados/uCampoRotulado.h"
#include "ui/dados/uDbEdit.h"
#include "ui/dados/uDbNavegador.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uFrameBotaoVertical.h"
#include "ui/uHabilitaBotoes.h"

#include <QGridLayout>
#include <QHBoxLayout>

TFrmCadMesas::TFrmCadMesas(QWidget* parent)
    : TFrmCadPadrao(parent) {
    setWindowTitle(QStringLiteral("Cadastro de Mesas"));
    setFixedSize(487, 211);

    auto* painel = new QWidget(this);
    auto* campos = new QGridLayout(painel);
    campos->setContentsMargins(0, 0, 0, 0);
    // Each field is labeled with its own field name.
    const auto edita = [&](const QString& campo, int largura, int linha) {
        return CampoRotulado(campos, DataWork, campo, campo, largura, linha);
    };
    // The identifier is never typed: it comes from the generator when a table is added.
    edita(QStringLiteral("ID"), 49, 0)->setEnabled(false);
    edita(QStringLiteral("NUMERO_MESA"), 185, 1)->setMaxLength(20);
    edita(QStringLiteral("DESCRICAO"), 300, 2)->setMaxLength(50);
    auto* navegador = new DbNavegador(painel);
    navegador->defineFonte(DataWork);
    // Rows 3 to 5 stay empty; the stretch on row 7 keeps the fields and the navigator at the top.
    campos->addWidget(navegador, 6, 0, Qt::AlignLeft);
    campos->setRowStretch(7, 1);

    mFrame = new TFrameBotaoVertical(this);
    mFrame->ligaAcoes(acoes());
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(painel, 1);
    layout->addWidget(mFrame);
}

void TFrmCadMesas::FormShow() {
    // The dataset is bound before it is loaded, so the fields and the navigator show the rows that
    // Dados_Mesa brings.
    DataWork->defineDataSet(&DmTrevalo->CdsMesas);
    DmTrevalo->Dados_Mesa();
}

void TFrmCadMesas::ActionList1Update() {
    HabilitaBotoes(mFrame, DataWork->dataSet());
}
