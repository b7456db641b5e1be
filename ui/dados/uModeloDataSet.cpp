/*
 * Presents a dataset as a flat table model. Rows are records, and columns come from the requested
 * ColunaGrid list or, when none were requested, from every field. religa reconnects on each
 * dataset switch of the source. It turns each dataset signal into the matching Qt model
 * notification, and falls back to a full reset whenever the counts it keeps disagree with the
 * dataset. mLinhas and mAtual mirror the row count and current record the views were last told
 * about. Edits from views go back through setData to the dataset.
 */
#include "ui/dados/uModeloDataSet.h"

#include "platform/dataset/ClientDataSet.h"
#include "ui/dados/uTextoCampo.h"
#include "ui/uDialogos.h"

#include <QFont>

using dataset::ClientDataSet;
using dataset::DefCampo;

ModeloDataSet::ModeloDataSet(QObject* parent)
    : QAbstractTableModel(parent) {}

// Two levels of connection: the source's dataSetTrocado triggers religa, which connects to the
// dataset's own signals.
void ModeloDataSet::defineFonte(FonteDados* fonte) {
    disconnect(mConexaoFonte);
    mFonte = fonte;
    if (fonte != nullptr) {
        mConexaoFonte = connect(fonte, &FonteDados::dataSetTrocado, this, [this] { religa(); });
    }
    religa();
}

ClientDataSet* ModeloDataSet::dataSet() const {
    return mFonte != nullptr ? mFonte->dataSet() : nullptr;
}

void ModeloDataSet::religa() {
    for (const QMetaObject::Connection& c : mConexoes) {
        disconnect(c);
    }
    mConexoes.clear();
    if (ClientDataSet* ds = dataSet()) {
        // A state change repaints only the current row.
        mConexoes = {
            connect(ds, &ClientDataSet::estruturaAlterada, this, [this] { reinicia(); }),
            connect(ds, &ClientDataSet::registroAlterado, this,
                    [this](qsizetype r) { linhaAlterada(r); }),
            connect(ds, &ClientDataSet::registroInserido, this,
                    [this](qsizetype r) { registroInserido(r); }),
            connect(ds, &ClientDataSet::registrosAcrescentados, this,
                    [this](qsizetype p, qsizetype u) { registrosAcrescentados(p, u); }),
            connect(ds, &ClientDataSet::registroRemovido, this,
                    [this](qsizetype r) { registroRemovido(r); }),
            connect(ds, &ClientDataSet::cursorMovido, this,
                    [this](qsizetype r) { cursorMovido(r); }),
            connect(ds, &ClientDataSet::estadoAlterado, this, [this] { linhaAlterada(mAtual); }),
        };
    }
    // The reset comes first, so views know the new row count before the current row is announced.
    reinicia();
    cursorMovido(dataSet() != nullptr ? dataSet()->registroAtual() : -1);
}

void ModeloDataSet::defineColunas(QList<ColunaGrid> colunas) {
    mColunasPedidas = std::move(colunas);
    reinicia();
}

void ModeloDataSet::reinicia() {
    beginResetModel();
    const ClientDataSet* ds = dataSet();
    const bool ativo = ds != nullptr && ds->ativo();
    mColunas.clear();
    if (!mColunasPedidas.isEmpty()) {
        for (const ColunaGrid& c : std::as_const(mColunasPedidas)) {
            // A requested column whose field is missing, or whose dataset is closed, keeps index
            // -1: its cells are empty and its title falls back to the field name.
            mColunas.append({c, ativo ? ds->indiceCampo(c.campo) : -1});
        }
    } else if (ds != nullptr) {
        for (qsizetype i = 0; i < ds->campos().size(); ++i) {
            mColunas.append({{ds->campos()[i].nome}, i});
        }
    }
    // A closed dataset has no rows.
    mLinhas = ativo ? int(ds->quantidade()) : 0;
    mAtual = ativo ? ds->registroAtual() : -1;
    endResetModel();
}

void ModeloDataSet::linhaAlterada(qsizetype registro) {
    // Rows outside the model and models without columns emit nothing.
    if (registro >= 0 && registro < mLinhas && !mColunas.isEmpty()) {
        emit dataChanged(index(int(registro), 0), index(int(registro), int(mColunas.size()) - 1));
    }
}

void ModeloDataSet::registroInserido(qsizetype registro) {
    // With mLinhas 10, a dataset now holding 11 records and record 3 inserted, row 3 is inserted.
    // Any other count, as when notifications were missed, resets the model instead.
    if (registro < 0 || registro > mLinhas || mLinhas + 1 != dataSet()->quantidade()) {
        reinicia();
        return;
    }
    // While beginInsertRows runs, views still see the old rows but the dataset already holds the
    // new record. registroDaLinha shifts old rows 3 and up by one, so old row 5 reads record 6.
    // The shift is cleared before endInsertRows, after which rows and records match again.
    mLinhaMudando = int(registro);
    mDeslocamento = 1;
    beginInsertRows({}, int(registro), int(registro));
    mLinhaMudando = -1;
    ++mLinhas;
    endInsertRows();
}

void ModeloDataSet::registrosAcrescentados(qsizetype primeiro, qsizetype ultimo) {
    // An appended block must start right after the last known row and end at the dataset's last
    // record.
    if (primeiro != mLinhas || ultimo + 1 != dataSet()->quantidade()) {
        reinicia();
        return;
    }
    beginInsertRows({}, int(primeiro), int(ultimo));
    mLinhas = int(ultimo) + 1;
    endInsertRows();
}

void ModeloDataSet::registroRemovido(qsizetype registro) {
    if (registro < 0 || registro >= mLinhas || mLinhas - 1 != dataSet()->quantidade()) {
        reinicia();
        return;
    }
    // The removed record was current: mAtual is cleared so no later repaint targets its row.
    if (mAtual == registro) {
        mAtual = -1;
    }
    // During beginRemoveRows the removed row has no record and later rows read one record lower:
    // removing record 3 of 10, old row 3 reads -1 and old row 7 reads record 6.
    mLinhaMudando = int(registro);
    mDeslocamento = -1;
    beginRemoveRows({}, int(registro), int(registro));
    mLinhaMudando = -1;
    --mLinhas;
    endRemoveRows();
}

void ModeloDataSet::cursorMovido(qsizetype registro) {
    const qsizetype anterior = mAtual;
    mAtual = registro;
    // The window's painting may depend on which row is current.
    linhaAlterada(anterior);
    linhaAlterada(registro);
    emit registroAtualMudou(registro);
}

qsizetype ModeloDataSet::registroDaLinha(int linha) const {
    if (mLinhaMudando < 0 || linha < mLinhaMudando) {
        return linha;
    }
    if (mDeslocamento < 0 && linha == mLinhaMudando) {
        return -1;
    }
    return linha + mDeslocamento;
}

int ModeloDataSet::larguraColuna(int coluna) const {
    return coluna >= 0 && coluna < mColunas.size() ? mColunas[coluna].definicao.largura : 0;
}

const DefCampo* ModeloDataSet::campoDaColuna(int coluna) const {
    if (coluna < 0 || coluna >= mColunas.size() || mColunas[coluna].indiceCampo < 0) {
        return nullptr;
    }
    return &dataSet()->campos()[mColunas[coluna].indiceCampo];
}

void ModeloDataSet::defineEditavel(bool editavel) {
    mEditavel = editavel;
}

void ModeloDataSet::defineCorTitulo(int coluna, const QColor& cor) {
    mCoresTitulo.insert(coluna, cor);
    emit headerDataChanged(Qt::Horizontal, coluna, coluna);
}

QColor ModeloDataSet::corTitulo(int coluna) const {
    return mCoresTitulo.value(coluna);
}

// A flat table: no index has children.
int ModeloDataSet::rowCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : mLinhas;
}

int ModeloDataSet::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : int(mColunas.size());
}

QVariant ModeloDataSet::data(const QModelIndex& indice, int papel) const {
    const DefCampo* def = campoDaColuna(indice.column());
    const ClientDataSet* ds = dataSet();
    const qsizetype registro = registroDaLinha(indice.row());
    // No field for the column, or a row without a record in the dataset, gives an empty value for
    // every role.
    if (def == nullptr || registro < 0 || registro >= ds->quantidade()) {
        return {};
    }
    const auto valor = [&] { return ds->valor(registro, mColunas[indice.column()].indiceCampo); };
    // estiloLinha is optional; without it, rows get no colors and no bold.
    const auto estilo = [&] { return estiloLinha ? estiloLinha(registro) : EstiloLinha{}; };
    switch (papel) {
    case Qt::DisplayRole:
        return TextoExibicao(*def, valor());
    case Qt::EditRole:
        return TextoEdicao(*def, valor());
    case Qt::TextAlignmentRole:
        // Numeric fields are aligned right, all others left.
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (CampoNumerico(*def) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole: {
        const QColor cor = estilo().fundo;
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor cor = estilo().texto;
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    case Qt::FontRole:
        if (estilo().negrito) {
            QFont fonte;
            fonte.setBold(true);
            return fonte;
        }
        break;
    default:
        break;
    }
    return {};
}

QVariant ModeloDataSet::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao != Qt::Horizontal || secao < 0 || secao >= mColunas.size()) {
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    }
    if (papel == Qt::DisplayRole) {
        const ColunaGrid& c = mColunas[secao].definicao;
        const DefCampo* def = campoDaColuna(secao);
        // The title is the column's own title, else the field's title, else the requested field
        // name.
        return !c.titulo.isEmpty() ? c.titulo : (def != nullptr ? def->titulo() : c.campo);
    }
    if (papel == Qt::BackgroundRole && corTitulo(secao).isValid()) {
        return corTitulo(secao);
    }
    return {};
}

Qt::ItemFlags ModeloDataSet::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    const DefCampo* def = campoDaColuna(indice.column());
    // The same rule as LigacaoCampo::editavel, plus the model's editable flag and the column's own
    // read-only flag.
    if (mEditavel && def != nullptr && !def->calculado && def->tipo != dataset::TipoCampo::Blob &&
        !mColunas[indice.column()].definicao.somenteLeitura) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool ModeloDataSet::setData(const QModelIndex& indice, const QVariant& valor, int papel) {
    const DefCampo* def = campoDaColuna(indice.column());
    if (papel != Qt::EditRole || def == nullptr || !(flags(indice) & Qt::ItemIsEditable)) {
        return false;
    }
    const QString nome = def->nome;
    // The declaration is copied and its name kept before any dataset call, so nothing below reads
    // through the pointer into the dataset's field list.
    const DefCampo copia = *def;
    return Dialogos::Executa([&] {
        ClientDataSet* ds = dataSet();
        // Converting comes before the cursor move and the edit, so a conversion that throws leaves
        // both untouched.
        const QVariant convertido = ValorDoTexto(copia, valor.toString());
        // The view's row is taken as the record index; the cursor moves only when another record
        // is current.
        if (ds->registroAtual() != indice.row()) {
            ds->vaiPara(indice.row());
        }
        ds->edita();
        ds->define(nome, convertido);
    });
}

// Lets views ask for more records when scrolled to the end, for as long as the dataset reports
// more.
bool ModeloDataSet::canFetchMore(const QModelIndex& pai) const {
    const ClientDataSet* ds = dataSet();
    return !pai.isValid() && ds != nullptr && ds->haMaisRegistros();
}

void ModeloDataSet::fetchMore(const QModelIndex& pai) {
    if (canFetchMore(pai)) {
        Dialogos::Executa([&] { dataSet()->buscaMais(); });
    }
}
