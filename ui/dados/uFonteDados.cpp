/*
 * Forwards each change signal of the current dataset as dadosAlterados, and keeps the field
 * bindings that gravaEdicoes asks to write. Switching datasets drops the old connections first,
 * then emits dataSetTrocado before dadosAlterados, so listeners rebind before they refresh.
 */
#include "ui/dados/uFonteDados.h"

#include "platform/dataset/ClientDataSet.h"
#include "ui/dados/uLigacaoCampo.h"

using dataset::ClientDataSet;

FonteDados::FonteDados(QObject* parent)
    : QObject(parent) {}

void FonteDados::defineDataSet(ClientDataSet* dataSet) {
    // Setting the same dataset again changes nothing and emits no signal.
    if (dataSet == mDataSet) {
        return;
    }
    for (const QMetaObject::Connection& c : mConexoes) {
        disconnect(c);
    }
    mConexoes.clear();
    mDataSet = dataSet;
    if (dataSet != nullptr) {
        const auto alterado = [this] { emit dadosAlterados(); };
        mConexoes = {
            connect(dataSet, &ClientDataSet::estruturaAlterada, this, alterado),
            connect(dataSet, &ClientDataSet::registroAlterado, this, alterado),
            connect(dataSet, &ClientDataSet::registroInserido, this, alterado),
            connect(dataSet, &ClientDataSet::registroRemovido, this, alterado),
            connect(dataSet, &ClientDataSet::cursorMovido, this, alterado),
            connect(dataSet, &ClientDataSet::estadoAlterado, this, alterado),
            connect(dataSet, &QObject::destroyed, this,
                    [this] {
                        // A destroyed dataset is reported like a switch, so every listener rebinds
                        // and refreshes.
                        emit dataSetTrocado();
                        emit dadosAlterados();
                    }),
        };
    }
    emit dataSetTrocado();
    emit dadosAlterados();
}

bool FonteDados::editando() const {
    return mDataSet != nullptr && (mDataSet->estado() == ClientDataSet::Estado::Edicao ||
                                   mDataSet->estado() == ClientDataSet::Estado::Insercao);
}

bool FonteDados::gravaEdicoes() {
    // Stops at the first binding that refuses, leaving later ones unwritten; bindings already
    // destroyed read as null and are skipped.
    for (const QPointer<LigacaoCampo>& l : std::as_const(mLigacoes)) {
        if (l != nullptr && !l->grava()) {
            return false;
        }
    }
    return true;
}

void FonteDados::registra(LigacaoCampo* ligacao) {
    mLigacoes.append(ligacao);
}

void FonteDados::remove(LigacaoCampo* ligacao) {
    mLigacoes.removeIf([ligacao](const QPointer<LigacaoCampo>& l) { return l == ligacao; });
}
