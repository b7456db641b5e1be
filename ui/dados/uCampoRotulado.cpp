/*
 * Builds one labelled field: an edit bound to campo of fonte, parented to the layout's widget,
 * with its label one row above it.
 */
#include "ui/dados/uCampoRotulado.h"

#include "ui/dados/uDbEdit.h"

#include <QGridLayout>
#include <QLabel>

DbEdit* CampoRotulado(QGridLayout* layout, FonteDados* fonte, const QString& campo,
                      const QString& rotulo, int largura, int linha) {
    QWidget* pai = layout->parentWidget();
    auto* edit = new DbEdit(pai);
    // Named "Edt" followed by the field's name.
    edit->setObjectName(QStringLiteral("Edt") + campo);
    edit->defineCampo(fonte, campo);
    edit->setFixedWidth(largura);
    layout->addWidget(new QLabel(rotulo, pai), linha * 2, 0);
    layout->addWidget(edit, linha * 2 + 1, 0, Qt::AlignLeft);
    return edit;
}
