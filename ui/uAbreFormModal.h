#pragma once

// Opens a window of a class for one modal use.
class QWidget;

// Creates the window, shows it modally and destroys it when it closes, also when showing it
// raised an error (which goes on to the caller). No reference to it remains.
template <typename Janela> void AbreFormModal(QWidget* pai = nullptr) {
    Janela janela(pai);
    janela.exec();
}
