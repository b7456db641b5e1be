#pragma once

// Answers a modal window from a test: the action runs on the next modal window of a class once it
// is shown, from inside the window's own event loop.
#include <QApplication>
#include <QTimer>
#include <functional>

// Runs the action on the next modal window of that class, once it is shown.
template <typename Janela> void quandoAbrir(std::function<void(Janela&)> acao) {
    auto* relogio = new QTimer;
    relogio->setInterval(10);
    QObject::connect(relogio, &QTimer::timeout, [relogio, acao] {
        auto* janela = qobject_cast<Janela*>(QApplication::activeModalWidget());
        if (janela != nullptr && janela->isVisible()) {
            relogio->stop();
            relogio->deleteLater();
            acao(*janela);
        }
    });
    relogio->start();
}
