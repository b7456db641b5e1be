/*
 * A red warning button that counts late production tickets every 15 seconds and opens the Produção
 * window when clicked. Its text and visibility follow the last count that succeeded.
 */
#include "tables/uAvisoProducao.h"

#include "data/uConsultaProducao.h"
#include "lib/uRelogio.h"
#include "platform/fb/FbErro.h"
#include "tables/uFrmProducao.h"

#include <QTimer>

TAvisoProducao::TAvisoProducao(QWidget* parent)
    : QPushButton(parent)
    , mTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("AvisoProducao"));
    setAutoDefault(false);
    setStyleSheet(QStringLiteral("QPushButton { background: #c00000; color: white; "
                                 "font-weight: bold; }"));
    hide();
    connect(this, &QPushButton::clicked, this, [this] { AbreProducao(); });
    connect(mTimer, &QTimer::timeout, this, [this] { Confere(); });
    mTimer->start(kMsIntervalo);
}

void TAvisoProducao::Confere() {
    int atrasados = 0;
    try {
        // The cut-off passed is the current date and time less kSegundosAtraso: at 12:01:00 it is
        // 12:00:00.
        atrasados =
            TicketsProducaoAtrasados(QDateTime(DataAtual(), HoraAtual()).addSecs(-kSegundosAtraso));
    } catch (const fb::Erro&) {
        // The board shows the database's trouble itself at its next refresh.
        return;
    }
    setText(QStringLiteral("%1 PEDIDO(S) DE PRODUÇÃO ATRASADO(S) - F9").arg(atrasados));
    setVisible(atrasados > 0);
    if (atrasados > 0) {
        // raise puts the button above overlapping sibling widgets whenever it is shown.
        raise();
    }
}

void TAvisoProducao::AbreProducao() {
    TFrmProducao janela(window());
    janela.exec();
    Confere();
}
