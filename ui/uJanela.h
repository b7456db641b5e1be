#pragma once

// What every window of the program shares: a frame with only the close button, and its place
// in the middle of the screen.
class QWidget;

void SomenteBotaoFechar(QWidget* janela);
void CentralizaNaTela(QWidget* janela);
