#include "ui/dados/uDbGrid.h"

#include "platform/dataset/ClientDataSet.h"
#include "ui/uDialogos.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// Paints a row the window coloured in its own colours even when it is the selected one; a text
// cell's editor takes no more characters than the field holds, as the edit boxes do.
class DelegadoDbGrid : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(pai, opcao, indice);
        const auto* modelo = qobject_cast<const ModeloDataSet*>(indice.model());
        const dataset::DefCampo* def =
            modelo != nullptr ? modelo->campoDaColuna(indice.column()) : nullptr;
        if (auto* linha = qobject_cast<QLineEdit*>(editor);
            linha != nullptr && def != nullptr && def->tipo == dataset::TipoCampo::Texto &&
            def->tamanho > 0) {
            linha->setMaxLength(def->tamanho);
        }
        return editor;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override {
        QStyleOptionViewItem o = opcao;
        if (indice.data(Qt::BackgroundRole).isValid() ||
            indice.data(Qt::ForegroundRole).isValid()) {
            o.state &= ~QStyle::State_Selected;
        }
        QStyledItemDelegate::paint(painter, o, indice);
    }
};

} // namespace

DbGrid::DbGrid(QWidget* parent)
    : QTableView(parent)
    , mModelo(new ModeloDataSet(this)) {
    // Rows coming or going move the view's current row before the dataset's cursor has moved:
    // the grid hears of the change first, so that such a move is not taken for the user's.
    const auto comeca = [this] { ++mMudancas; };
    connect(mModelo, &QAbstractItemModel::rowsAboutToBeInserted, this, comeca);
    connect(mModelo, &QAbstractItemModel::rowsAboutToBeRemoved, this, comeca);
    setModel(mModelo);
    setItemDelegate(new DelegadoDbGrid(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    defineSomenteLeitura(true);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { emit tituloClicado(coluna); });
    connect(mModelo, &ModeloDataSet::registroAtualMudou, this,
            [this](qsizetype r) { seguirCursor(r); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { linhaEscolhida(atual.row()); });

    const auto termina = [this] {
        --mMudancas;
        const dataset::ClientDataSet* ds = mModelo->dataSet();
        seguirCursor(ds != nullptr ? ds->registroAtual() : -1);
    };
    connect(mModelo, &QAbstractItemModel::modelAboutToBeReset, this, comeca);
    connect(mModelo, &QAbstractItemModel::modelReset, this, [this, termina] {
        aplicaLarguras();
        termina();
    });
    connect(mModelo, &QAbstractItemModel::rowsInserted, this, termina);
    connect(mModelo, &QAbstractItemModel::rowsRemoved, this, termina);
}

void DbGrid::defineFonte(FonteDados* fonte) {
    mModelo->defineFonte(fonte);
}

void DbGrid::defineColunas(QList<ColunaGrid> colunas) {
    mModelo->defineColunas(std::move(colunas));
}

void DbGrid::defineSomenteLeitura(bool somenteLeitura) {
    mModelo->defineEditavel(!somenteLeitura);
    setSelectionBehavior(somenteLeitura ? QAbstractItemView::SelectRows
                                        : QAbstractItemView::SelectItems);
    setEditTriggers(somenteLeitura
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
}

void DbGrid::aplicaLarguras() {
    for (int c = 0; c < mModelo->columnCount(); ++c) {
        if (mModelo->larguraColuna(c) > 0) {
            setColumnWidth(c, mModelo->larguraColuna(c));
        }
    }
}

void DbGrid::seguirCursor(qsizetype registro) {
    if (mMudancas > 0) {
        return;
    }
    ++mMudancas;
    if (registro < 0 || registro >= mModelo->rowCount()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    } else {
        const int coluna = std::max(currentIndex().column(), 0);
        const QModelIndex indice = mModelo->index(int(registro), coluna);
        selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        scrollTo(indice);
    }
    --mMudancas;
}

void DbGrid::linhaEscolhida(int linha) {
    dataset::ClientDataSet* ds = mModelo->dataSet();
    if (mMudancas > 0 || ds == nullptr || linha < 0 || linha == ds->registroAtual()) {
        return;
    }
    // Leaving a record posts it; when that is refused the grid goes back to it.
    if (!Dialogos::Executa([ds, linha] { ds->vaiPara(linha); })) {
        seguirCursor(ds->registroAtual());
    }
}

void DbGrid::keyPressEvent(QKeyEvent* evento) {
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (enter && state() != QAbstractItemView::EditingState) {
        emit enterPressionado();
        evento->accept();
        return;
    }
    QTableView::keyPressEvent(evento);
}
