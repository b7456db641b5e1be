#pragma once

// A grid cell typed by picking one of a fixed list of values.
#include <QStringList>
#include <QStyledItemDelegate>

class DelegadoListaEscolha : public QStyledItemDelegate {
    Q_OBJECT
public:
    DelegadoListaEscolha(QStringList itens, QObject* parent);

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo,
                      const QModelIndex& indice) const override;

private:
    QStringList mItens;
};
