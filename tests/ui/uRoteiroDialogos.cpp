/*
 * Installs a responder that records every box and answers from the queue. Question, confirmation,
 * input, file, choice and password boxes take the next scripted answer; the rest get Ok. An asking
 * box with nothing queued fails the test and gets Cancelar. The destructor removes the responder
 * and fails the test on unused answers.
 */
#include "tests/ui/uRoteiroDialogos.h"

#include <gtest/gtest.h>

using Dialogos::Dialogo;
using Dialogos::Resposta;
using Dialogos::Tipo;

RoteiroDialogos::RoteiroDialogos() {
    Dialogos::DefineRespondedor([this](const Dialogo& d) -> Resposta {
        mMostrados.append(d);
        const bool pede = d.tipo == Tipo::Pergunta || d.tipo == Tipo::Confirmacao ||
                          d.tipo == Tipo::Entrada || d.tipo == Tipo::Arquivo ||
                          d.tipo == Tipo::Escolha || d.tipo == Tipo::Senha;
        if (!pede) {
            return Resposta::Ok;
        }
        if (mRespostas.isEmpty()) {
            ADD_FAILURE() << "no answer scripted for: " << d.texto.toStdString();
            return Resposta::Cancelar;
        }
        return mRespostas.dequeue();
    });
}

RoteiroDialogos::~RoteiroDialogos() {
    Dialogos::DefineRespondedor(nullptr);
    EXPECT_TRUE(mRespostas.isEmpty()) << mRespostas.size() << " scripted answers left unused";
}

QStringList RoteiroDialogos::textos() const {
    QStringList t;
    for (const Dialogo& d : mMostrados) {
        t << d.texto;
    }
    return t;
}
