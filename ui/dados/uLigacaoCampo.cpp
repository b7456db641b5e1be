/*
 * Keeps one widget's binding in three flags. mPendente marks a user change not yet written,
 * mMostrando marks the widget being refreshed by code, and mIniciando marks edit mode being
 * entered. iniciaEdicao puts the dataset into edit, grava reads the widget through mValorDigitado
 * and writes the field, and mostra shows the field again. Dataset signals arrive through atualiza,
 * which keeps a pending change unless the field's own value moved away from what was shown.
 */
#include "ui/dados/uLigacaoCampo.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Valores.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uDialogos.h"

#include <QWidget>

using dataset::ClientDataSet;

LigacaoCampo::LigacaoCampo(QWidget* widget, Mostra mostra, ValorDigitado valorDigitado)
    : QObject(widget)
    , mWidget(widget)
    , mMostra(std::move(mostra))
    , mValorDigitado(std::move(valorDigitado)) {}

// Unregisters so gravaEdicoes on the source no longer reaches this binding.
LigacaoCampo::~LigacaoCampo() {
    if (mFonte != nullptr) {
        mFonte->remove(this);
    }
}

void LigacaoCampo::define(FonteDados* fonte, const QString& campo) {
    if (mFonte != nullptr) {
        mFonte->remove(this);
        disconnect(mConexaoFonte);
    }
    mFonte = fonte;
    mCampo = campo;
    if (fonte != nullptr) {
        fonte->registra(this);
        // When the source switches datasets, the binding reconnects to the new one.
        mConexaoFonte = connect(fonte, &FonteDados::dataSetTrocado, this, [this] { religa(); });
    }
    religa();
}

void LigacaoCampo::religa() {
    for (const QMetaObject::Connection& c : mConexoes) {
        disconnect(c);
    }
    mConexoes.clear();
    if (ClientDataSet* ds = dataSet()) {
        // Changes to other records are ignored; only a change to the current record refreshes the
        // widget.
        const auto atualizaSeAtual = [this, ds](qsizetype registro) {
            if (registro == ds->registroAtual()) {
                atualiza();
            }
        };
        mConexoes = {
            connect(ds, &ClientDataSet::estruturaAlterada, this, [this] { atualiza(); }),
            connect(ds, &ClientDataSet::cursorMovido, this, [this] { atualiza(); }),
            connect(ds, &ClientDataSet::registroAlterado, this, atualizaSeAtual),
        };
    }
    // Shows at once, so the widget reflects the new field, or nothing when unbound.
    mostra();
}

ClientDataSet* LigacaoCampo::dataSet() const {
    return mFonte != nullptr ? mFonte->dataSet() : nullptr;
}

const dataset::DefCampo* LigacaoCampo::defCampo() const {
    const ClientDataSet* ds = dataSet();
    if (ds == nullptr || !ds->ativo() || ds->indiceCampo(mCampo) < 0) {
        return nullptr;
    }
    return &ds->campo(mCampo);
}

QVariant LigacaoCampo::valor() const {
    return defCampo() != nullptr ? dataSet()->valor(mCampo) : QVariant();
}

bool LigacaoCampo::editavel() const {
    const dataset::DefCampo* def = defCampo();
    // Calculated and Blob fields are never editable.
    return def != nullptr && !def->calculado && def->tipo != dataset::TipoCampo::Blob;
}

bool LigacaoCampo::iniciaEdicao() {
    // A further change while one is pending needs no new edit.
    if (mPendente) {
        return true;
    }
    if (!editavel()) {
        return false;
    }
    // Going into edit may append a record; this widget keeps what the user is typing.
    mIniciando = true;
    const bool ok = Dialogos::Executa([this] { dataSet()->edita(); });
    mIniciando = false;
    // Pending only when the dataset really ended in edit or insert, not merely when the call did
    // not fail.
    mPendente = ok && mFonte->editando();
    return mPendente;
}

bool LigacaoCampo::grava() {
    if (!mPendente) {
        return true;
    }
    const bool ok = Dialogos::Executa([this] {
        const QVariant v = mValorDigitado();
        ClientDataSet* ds = dataSet();
        ds->edita();
        // Cleared before the write, so a refresh the write triggers shows the written value
        // instead of being skipped as a pending change.
        mPendente = false;
        ds->define(mCampo, v);
    });
    // Reading or writing failed: the change stays pending and the focus goes back to the widget
    // for the user to correct it.
    if (!ok) {
        mPendente = true;
        mWidget->setFocus();
    }
    return ok;
}

void LigacaoCampo::mostra() {
    mPendente = false;
    mMostrado = valor();
    mMostrando = true;
    mMostra();
    mMostrando = false;
}

void LigacaoCampo::atualiza() {
    // Signals raised by the edit call itself are ignored, so the widget keeps the text being
    // typed.
    if (mIniciando) {
        return;
    }
    // Another field of the record changed while the user is still typing in this one.
    if (mPendente && mFonte->editando() && dataset::ValoresIguais(valor(), mMostrado)) {
        return;
    }
    mostra();
}
