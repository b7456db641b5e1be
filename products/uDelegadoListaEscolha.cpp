/*
 * Edits a cell through a combo box filled with the fixed items and writes back the chosen text.
 */
#include "products/uDelegadoListaEscolha.h"

#include <QComboBox>

DelegadoListaEscolha::DelegadoListaEscolha(QStringList itens, QObject* parent)
    : QStyledItemDelegate(parent)
    , mItens(std::move(itens)) {}

QWidget* DelegadoListaEscolha::createEditor(QWidget* pai, const QStyleOptionViewItem&,
                                            const QModelIndex&) const {
    auto* lista = new QComboBox(pai);
    lista->addItems(mItens);
    return lista;
}

void DelegadoListaEscolha::setEditorData(QWidget* editor, const QModelIndex& indice) const {
    auto* lista = static_cast<QComboBox*>(editor);
    // A value not in the list gives index -1, so the combo shows no selection.
    lista->setCurrentIndex(lista->findText(indice.data(Qt::EditRole).toString()));
}

void DelegadoListaEscolha::setModelData(QWidget* editor, QAbstractItemModel* modelo,
                                        const QModelIndex& indice) const {
    const auto* lista = static_cast<const QComboBox*>(editor);
    // With nothing selected, the model keeps its old value instead of getting an empty string.
    if (lista->currentIndex() >= 0) {
        modelo->setData(indice, lista->currentText(), Qt::EditRole);
    }
}
