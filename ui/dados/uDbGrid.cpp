#include "ui/dados/uDbGrid.h"

#include "platform/dataset/ClientDataSet.h"
#include "ui/uDialogos.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace {

// Paints a row the window coloured in its own colours even when it is the selected one, and a
// selected row that has only a text colour of its own (a cancelled item in red) as a bar of that
// colour with white text; a text cell's editor takes no more characters than the field holds, as
// the edit boxes do.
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
        const QVariant texto = indice.data(Qt::ForegroundRole);
        if (indice.data(Qt::BackgroundRole).isValid()) {
            o.state &= ~QStyle::State_Selected;
        } else if (texto.isValid() && o.state.testFlag(QStyle::State_Selected)) {
            QColor barra = texto.value<QColor>();
            while (contraste(barra, Qt::white) < kContrasteLegivel) {
                barra = barra.darker(115);
            }
            o.palette.setColor(QPalette::Highlight, barra);
            o.palette.setColor(QPalette::HighlightedText, Qt::white);
        }
        QStyledItemDelegate::paint(painter, o, indice);
    }

private:
    // The least contrast of text that reads well (the web's accessibility rules for body text).
    static constexpr double kContrasteLegivel = 4.5;

    static double luminancia(const QColor& cor) {
        const auto canal = [](int valor) {
            const double v = valor / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(cor.red()) + 0.7152 * canal(cor.green()) + 0.0722 * canal(cor.blue());
    }
    static double contraste(const QColor& a, const QColor& b) {
        const double la = luminancia(a);
        const double lb = luminancia(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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
