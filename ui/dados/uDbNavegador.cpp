/*
 * Builds four navigation buttons over a FonteDados and enables each one from the cursor position.
 * Each button calls one ClientDataSet cursor method through Dialogos::Executa. Whenever the source
 * emits dadosAlterados, atualiza recomputes which buttons are enabled. At the first record it
 * disables first and prior, and at the last record it disables next and last.
 */
#include "ui/dados/uDbNavegador.h"

#include "platform/dataset/ClientDataSet.h"
#include "ui/dados/uFonteDados.h"
#include "ui/uDialogos.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

using dataset::ClientDataSet;

namespace {

// A button that takes no focus leaves the keyboard focus, and any text still being typed, in the
// widget that had it.
QToolButton* criaBotao(QWidget* pai, QStyle::StandardPixmap figura, const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setIcon(pai->style()->standardIcon(figura));
    b->setToolTip(dica);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    pai->layout()->addWidget(b);
    return b;
}

} // namespace

DbNavegador::DbNavegador(QWidget* parent)
    : QWidget(parent) {
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    BtnPrimeiro = criaBotao(this, QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro"));
    BtnAnterior = criaBotao(this, QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"));
    BtnProximo = criaBotao(this, QStyle::SP_MediaSeekForward, QStringLiteral("Próximo"));
    BtnUltimo = criaBotao(this, QStyle::SP_MediaSkipForward, QStringLiteral("Último"));
    // Pairs each button with a pointer to the ClientDataSet member it calls.
    const std::pair<QToolButton*, void (ClientDataSet::*)()> movimentos[] = {
        {BtnPrimeiro, &ClientDataSet::primeiro},
        {BtnAnterior, &ClientDataSet::anterior},
        {BtnProximo, &ClientDataSet::proximo},
        {BtnUltimo, &ClientDataSet::ultimo},
    };
    // The method is copied into the lambda by name: clang 14 cannot capture a structured binding.
    for (const auto& [botao, metodo] : movimentos) {
        connect(botao, &QToolButton::clicked, this, [this, movimento = metodo] {
            // The dataset is looked up at click time, so a dataset switched into the source later
            // is the one moved.
            if (mFonte != nullptr && mFonte->dataSet() != nullptr) {
                Dialogos::Executa([this, movimento] { (mFonte->dataSet()->*movimento)(); });
            }
        });
    }
    atualiza();
}

void DbNavegador::defineFonte(FonteDados* fonte) {
    // The old source's connection is dropped first, so only the current source drives the buttons.
    disconnect(mConexao);
    mFonte = fonte;
    if (fonte != nullptr) {
        mConexao = connect(fonte, &FonteDados::dadosAlterados, this, [this] { atualiza(); });
    }
    atualiza();
}

void DbNavegador::atualiza() {
    const ClientDataSet* ds = mFonte != nullptr ? mFonte->dataSet() : nullptr;
    // An empty or closed dataset disables all four. With 5 records and the cursor on record 4,
    // noFim is true and next and last are disabled; on record 0, first and prior are disabled.
    const bool ativo = ds != nullptr && ds->ativo() && !ds->vazio();
    const bool noInicio = !ativo || ds->registroAtual() <= 0;
    const bool noFim = !ativo || ds->registroAtual() >= ds->quantidade() - 1;
    BtnPrimeiro->setEnabled(!noInicio);
    BtnAnterior->setEnabled(!noInicio);
    BtnProximo->setEnabled(!noFim);
    BtnUltimo->setEnabled(!noFim);
}
