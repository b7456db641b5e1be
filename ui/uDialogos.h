#pragma once

// Every message box of the program goes through here, so that tests can answer them with a
// scripted responder and see what was shown.
#include <QString>
#include <functional>

namespace Dialogos {

enum class Tipo { Mensagem, Aviso };
enum class Resposta { Ok };

struct Dialogo {
    Tipo tipo;
    QString titulo;
    QString texto;
};

using Respondedor = std::function<Resposta(const Dialogo&)>;

// Replaces the real boxes by the responder; an empty one brings the real boxes back.
void DefineRespondedor(Respondedor respondedor);

Resposta Mostra(const Dialogo& dialogo);
// A plain box with an OK button and no icon.
void MostraMensagem(const QString& texto);
// A warning box with an OK button.
void MostraAviso(const QString& texto);

} // namespace Dialogos
