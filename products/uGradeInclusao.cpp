/*
 * Adds spreadsheet-like keys to a DbGrid through an event filter that the grid owns, so the filter
 * lives exactly as long as the grid. Insert, or Down on the last row, appends a row to the grid's
 * dataset, and Esc cancels the row being typed.
 */
#include "products/uGradeInclusao.h"

#include "platform/dataset/ClientDataSet.h"
#include "ui/dados/uDbGrid.h"
#include "ui/uDialogos.h"

#include <QKeyEvent>

namespace {

using dataset::ClientDataSet;

class InclusaoNaGrade : public QObject {
public:
    explicit InclusaoNaGrade(DbGrid* grade)
        : QObject(grade)
        , mGrade(grade) {
        grade->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto != mGrade || evento->type() != QEvent::KeyPress) {
            return false;
        }
        ClientDataSet* ds = mGrade->modelo().dataSet();
        // The grid counts as editable when any edit trigger is set.
        const bool editavel = mGrade->editTriggers() != QAbstractItemView::NoEditTriggers;
        // A key an open cell editor let through is not the grid's.
        if (ds == nullptr || !ds->ativo() || !editavel || !mGrade->hasFocus()) {
            return false;
        }
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Only plain keys and keypad keys are handled; Shift, Ctrl or Alt combinations pass
        // through.
        if (tecla->modifiers() != Qt::NoModifier && tecla->modifiers() != Qt::KeypadModifier) {
            return false;
        }
        // The row counts as last when the dataset is empty or on its last record. For example,
        // with 5 records the current index must be 4.
        const bool ultima = ds->vazio() || ds->registroAtual() == ds->quantidade() - 1;
        // The key is consumed so the grid does not also move the cursor.
        if (tecla->key() == Qt::Key_Insert || (tecla->key() == Qt::Key_Down && ultima)) {
            Dialogos::Executa([ds] { ds->acrescenta(); });
            return true;
        }
        const bool digitando = ds->estado() == ClientDataSet::Estado::Edicao ||
                               ds->estado() == ClientDataSet::Estado::Insercao;
        // Esc is consumed only while a row is being edited or inserted. Otherwise it passes on, so
        // the window can still handle it.
        if (tecla->key() == Qt::Key_Escape && digitando) {
            ds->cancela();
            return true;
        }
        return false;
    }

private:
    DbGrid* mGrade;
};

} // namespace

void PermiteIncluirNaGrade(DbGrid* grade) {
    new InclusaoNaGrade(grade);
}
