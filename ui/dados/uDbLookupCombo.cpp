/*
 * Drives a combo box from two data sources: a ModeloDataSet over the list supplies the rows, and a
 * LigacaoCampo optionally ties the box to a key field of another source. mostra chooses the row to
 * show and runs again on every list reset, row insert or removal, and, when unbound, on every move
 * of the list's cursor. escolhido runs when the user picks a row. When bound, it starts an edit,
 * writes that row's key through the binding, then moves the list's cursor. When unbound, it only
 * moves the cursor. mLigado, set by defineCampo, selects which of these two modes applies.
 */
#include "ui/dados/uDbLookupCombo.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Valores.h"
#include "ui/dados/uLigacaoCampo.h"
#include "ui/dados/uModeloDataSet.h"
#include "ui/uDialogos.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

// The binding shows the field through mostra and reads the key of the box's current row as the
// value to write, so grava in escolhido writes the key of the row just activated.
DbLookupCombo::DbLookupCombo(QWidget* parent)
    : QComboBox(parent)
    , mLigacao(new LigacaoCampo(
          this, [this] { mostra(); }, [this] { return chaveDaLinha(currentIndex()); }))
    , mLista(new ModeloDataSet(this)) {
    setModel(mLista);
    // Several list fields show side by side in the open list.
    auto* vista = new QTableView(this);
    vista->horizontalHeader()->hide();
    vista->verticalHeader()->hide();
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setShowGrid(false);
    vista->setWordWrap(false);
    setView(vista);
    // activated is emitted only for the user's choices, not for setCurrentIndex, so the index
    // changes made by mostra never lead to a write.
    connect(this, &QComboBox::activated, this, [this](int linha) { escolhido(linha); });
    // A list read again loses the box's row.
    connect(mLista, &QAbstractItemModel::modelReset, this, [this] { mostra(); });
    connect(mLista, &QAbstractItemModel::rowsInserted, this, [this] { mostra(); });
    connect(mLista, &QAbstractItemModel::rowsRemoved, this, [this] { mostra(); });
    // Only an unbound box follows the list's cursor; a bound box shows the row matching the field,
    // which a list cursor move does not change.
    connect(mLista, &ModeloDataSet::registroAtualMudou, this, [this] {
        if (!mLigado) {
            mostra();
        }
    });
}

void DbLookupCombo::defineCampo(FonteDados* fonte, const QString& campo) {
    mLigado = true;
    mLigacao->define(fonte, campo);
}

void DbLookupCombo::defineLista(FonteDados* lista, const QString& campoChave,
                                const QStringList& camposLista) {
    mCampoChave = campoChave;
    QList<ColunaGrid> colunas;
    for (const QString& c : camposLista) {
        colunas.append({c});
    }
    mLista->defineColunas(colunas);
    mLista->defineFonte(lista);
    // Column 0 is the first list field, the one the closed box shows.
    setModelColumn(0);
}

void DbLookupCombo::defineLarguraLista(int largura) {
    mLarguraLista = largura;
    view()->setMinimumWidth(largura);
}

// Sizes the open list to its columns. For example, columns of 120 and 80 pixels inside a 1-pixel
// frame give 202, plus the scroll bar width when there are more rows than maxVisibleItems. The
// result is never less than mLarguraLista.
void DbLookupCombo::showPopup() {
    auto* vista = static_cast<QTableView*>(view());
    vista->resizeColumnsToContents();
    int largura = vista->horizontalHeader()->length() + 2 * vista->frameWidth();
    if (count() > maxVisibleItems()) {
        largura += vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista);
    }
    vista->setMinimumWidth(std::max(largura, mLarguraLista));
    QComboBox::showPopup();
}

// Row numbers are used directly as record indexes. The result is null when the list dataset is
// missing or closed, lacks the key field, or the row is out of range.
QVariant DbLookupCombo::chaveDaLinha(int linha) const {
    const dataset::ClientDataSet* ds = mLista->dataSet();
    const qsizetype campo = ds != nullptr && ds->ativo() ? ds->indiceCampo(mCampoChave) : -1;
    if (campo < 0 || linha < 0 || linha >= ds->quantidade()) {
        return {};
    }
    return ds->valor(linha, campo);
}

// Index -1 clears the box. The index is set only when it differs, so no currentIndexChanged is
// emitted for the same row.
void DbLookupCombo::mostra() {
    int linha = -1;
    if (!mLigado) {
        const dataset::ClientDataSet* lista = mLista->dataSet();
        if (lista != nullptr && lista->ativo()) {
            linha = int(lista->registroAtual());
        }
        if (linha != currentIndex()) {
            setCurrentIndex(linha);
        }
        return;
    }
    const QVariant valor = mLigacao->valor();
    // Linear search for the first row whose key equals the field's value; a null field value skips
    // the search and shows no row.
    for (int i = 0; i < mLista->rowCount() && !valor.isNull() && linha < 0; ++i) {
        if (dataset::ValoresIguais(chaveDaLinha(i), valor)) {
            linha = i;
        }
    }
    if (linha != currentIndex()) {
        setCurrentIndex(linha);
    }
}

void DbLookupCombo::escolhido(int linha) {
    dataset::ClientDataSet* lista = mLista->dataSet();
    if (!mLigado) {
        if (lista != nullptr && linha >= 0) {
            Dialogos::Executa([lista, linha] { lista->vaiPara(linha); });
        }
        // Brings the box back to the list's current record, which also covers a cursor move that
        // was refused.
        mostra();
        return;
    }
    // The field could not be edited or the edit was refused: the box goes back to the row of the
    // field's current value.
    if (!mLigacao->iniciaEdicao()) {
        mostra();
        return;
    }
    // The list's cursor moves only after the key was written, so a refused write leaves the list
    // where it was.
    if (mLigacao->grava() && lista != nullptr && linha >= 0) {
        Dialogos::Executa([lista, linha] { lista->vaiPara(linha); });
    }
}
