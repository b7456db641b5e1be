#include "ui/dados/uDbLookupCombo.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Valores.h"
#include "ui/dados/uLigacaoCampo.h"
#include "ui/dados/uModeloDataSet.h"
#include "ui/uDialogos.h"

#include <QHeaderView>
#include <QTableView>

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
    setView(vista);
    connect(this, &QComboBox::activated, this, [this](int linha) { escolhido(linha); });
    // A list read again loses the box's row.
    connect(mLista, &QAbstractItemModel::modelReset, this, [this] { mostra(); });
    connect(mLista, &QAbstractItemModel::rowsInserted, this, [this] { mostra(); });
    connect(mLista, &QAbstractItemModel::rowsRemoved, this, [this] { mostra(); });
}

void DbLookupCombo::defineCampo(FonteDados* fonte, const QString& campo) {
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
    setModelColumn(0);
}

void DbLookupCombo::defineLarguraLista(int largura) {
    view()->setMinimumWidth(largura);
}

QVariant DbLookupCombo::chaveDaLinha(int linha) const {
    const dataset::ClientDataSet* ds = mLista->dataSet();
    const qsizetype campo = ds != nullptr && ds->ativo() ? ds->indiceCampo(mCampoChave) : -1;
    if (campo < 0 || linha < 0 || linha >= ds->quantidade()) {
        return {};
    }
    return ds->valor(linha, campo);
}

void DbLookupCombo::mostra() {
    const QVariant valor = mLigacao->valor();
    int linha = -1;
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
    if (!mLigacao->iniciaEdicao()) {
        mostra();
        return;
    }
    dataset::ClientDataSet* lista = mLista->dataSet();
    if (mLigacao->grava() && lista != nullptr && linha >= 0) {
        Dialogos::Executa([lista, linha] { lista->vaiPara(linha); });
    }
}
