/*
 * Makes a button mirror an action's text and tooltip, and trigger the action when clicked.
 */
#include "ui/uLigaAcao.h"

#include <QAbstractButton>
#include <QAction>

void LigaBotaoAcao(QAbstractButton* botao, QAction* acao) {
    const auto copia = [botao, acao] {
        botao->setText(acao->text());
        botao->setToolTip(acao->toolTip());
    };
    copia();
    // With the button as context, the connection ends when the button is destroyed.
    QObject::connect(acao, &QAction::changed, botao, copia);
    QObject::connect(botao, &QAbstractButton::clicked, acao, [acao] { acao->trigger(); });
}
