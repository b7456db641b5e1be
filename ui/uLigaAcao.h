#pragma once

// A button that stands for an action: it shows the action's caption and hint, and a click runs
// the action. Its enabled state stays the window's to set.
class QAbstractButton;
class QAction;

void LigaBotaoAcao(QAbstractButton* botao, QAction* acao);
