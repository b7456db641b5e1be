/*
 * Window helpers: set the frame's buttons and move a window to the centre of its screen.
 */
#include "ui/uJanela.h"

#include <QScreen>
#include <QWidget>

void SomenteBotaoFechar(QWidget* janela) {
    // Replaces all the flags. CustomizeWindowHint drops the default buttons, so only the title and
    // close button remain.
    janela->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
}

void CentralizaNaTela(QWidget* janela) {
    const QScreen* tela = janela->screen();
    if (tela == nullptr) {
        return;
    }
    // frameGeometry includes the title bar, so the whole frame is centred in the screen's
    // available area.
    QRect area = janela->frameGeometry();
    area.moveCenter(tela->availableGeometry().center());
    janela->move(area.topLeft());
}
