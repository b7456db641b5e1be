// The process's count of the calls that went to the engine.
#include "platform/fb/FbContador.h"

namespace fb {

void Contador::zera() {
    preparos = 0;
    execucoes = 0;
    buscas = 0;
    inicios = 0;
    fins = 0;
    conflitos = 0;
}

Contador& ContadorIdas() {
    static Contador contador;
    return contador;
}

} // namespace fb
