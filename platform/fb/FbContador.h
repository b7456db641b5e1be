#pragma once

// How many calls went to the engine: statement prepares, executions and row fetches, transaction
// starts and ends, apart; and how many of them the engine refused with a lock conflict.
#include <QtGlobal>
#include <atomic>

namespace fb {

// What the counter holds at one moment.
struct Idas {
    quint64 preparos = 0;
    quint64 execucoes = 0; // a select's cursor opening included
    quint64 buscas = 0;    // every fetch call, the one that finds no more rows included
    quint64 inicios = 0;   // transactions started
    quint64 fins = 0;      // transactions committed or rolled back
};

class Contador {
public:
    std::atomic<quint64> preparos{0};
    std::atomic<quint64> execucoes{0};
    std::atomic<quint64> buscas{0};
    std::atomic<quint64> inicios{0};
    std::atomic<quint64> fins{0};
    // Lock and update conflicts the engine reported, whether the caller then tried again or not.
    std::atomic<quint64> conflitos{0};

    Idas leitura() const {
        return {preparos.load(), execucoes.load(), buscas.load(), inicios.load(), fins.load()};
    }
    void zera();
};

// The process's one counter, fed by fb::Comando and fb::Transacao.
Contador& ContadorIdas();

} // namespace fb
