#pragma once

// The board's warning of production tickets not printed a minute after they were made: a red
// button, hidden while nothing is late, that opens the "Produção" window. Checked every few
// seconds and at each call of Confere.
#include <QPushButton>

class QTimer;

class TAvisoProducao : public QPushButton {
    Q_OBJECT
public:
    explicit TAvisoProducao(QWidget* parent);

    // How long a ticket may wait for its printer before the board warns.
    static constexpr int kSegundosAtraso = 60;
    static constexpr int kMsIntervalo = 15000;

    // Shows the warning when some ticket is late, hides it otherwise; a database error leaves it
    // as it was.
    void Confere();
    // Opens the "Produção" window, modal, and checks again when it closes.
    void AbreProducao();

private:
    QTimer* mTimer;
};
