#pragma once

// Enter as Tab: in a window's controls, Enter moves the focus to the next control.
class QKeyEvent;
class QWidget;

// When the key is Enter and the window's focused control is not a data grid, moves the focus to
// the next control in tab order (a focused push button is pressed instead; a check box or option
// never changes) and answers true: the key is spent. Any other key, or Enter in a grid, answers
// false and goes on to the control.
bool EnterComoTab(QWidget* janela, QKeyEvent* evento);

// Applies EnterComoTab to every key pressed in the window, for as long as it lives.
void InstalaEnterComoTab(QWidget* janela);
