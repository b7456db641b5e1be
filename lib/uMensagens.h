#pragma once

// Where the data layer's shared routines report an error to the user; the window layer installs
// the dialog at start-up, tests install a recorder.
#include <QString>
#include <functional>

using ExibidorMensagens = std::function<void(const QString&)>;

void DefineExibidorMensagens(ExibidorMensagens exibidor);
void ExibeMensagemErro(const QString& texto);
