#pragma once

// Answers the dialog service's boxes from a script for one test and records each box shown.
#include "tests/ui/uImpressaoQt.h"
#include "ui/uDialogos.h"

#include <QList>
#include <QQueue>

class RoteiroDialogos {
public:
    // Installs itself as the responder.
    RoteiroDialogos();
    ~RoteiroDialogos();

    // The answer to the next question or input box; boxes with only OK need none.
    void responde(Dialogos::Resposta resposta) { mRespostas.enqueue(std::move(resposta)); }

    const QList<Dialogos::Dialogo>& mostrados() const { return mMostrados; }
    QStringList textos() const;
    void limpa() { mMostrados.clear(); }

private:
    QQueue<Dialogos::Resposta> mRespostas;
    QList<Dialogos::Dialogo> mMostrados;
};
