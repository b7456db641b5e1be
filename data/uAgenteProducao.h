#pragma once

// The printing agent: claims the due production tickets, sends each to its sector's printer and
// marks it printed, on a connection of its own. Woken by the database's event as soon as a ticket
// is committed, with a slow poll as a fallback; a lost connection is opened again. A ticket handed
// to a CUPS queue is followed until the spooler delivered it, with or without the database: one
// the spooler stopped in the middle (it would send it again from its start, unmarked) is replaced
// there by the same ticket headed as a reprint.
#include "platform/fb/FbConexao.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class EntregasCups;
class FilaProducao;
namespace fb {
class Eventos;
}

class AgenteProducao {
public:
    struct Opcoes {
        fb::ParametrosConexao banco;
        QString nome;             // tells this agent's claims apart; host and process when empty
        int segundosReserva = 60; // an unmarked claim older than this is printed again
        int msVarredura = 30000;  // the slow poll
        // Called after a ticket went to its printer and before it is marked: for tests that end
        // the agent right there.
        std::function<void(int idTicket)> antesDeMarcar;
        // One line of what the agent did or met (printed, failed, connection lost).
        std::function<void(const QString&)> registro;
    };

    explicit AgenteProducao(Opcoes pOpcoes);
    // Stops the loop and waits for its thread.
    ~AgenteProducao();
    AgenteProducao(const AgenteProducao&) = delete;
    AgenteProducao& operator=(const AgenteProducao&) = delete;

    // One pass over the due tickets; answers how many went to their printers. Opens the
    // connection when needed; database errors are thrown.
    int Trabalha();
    // Runs the loop on the calling thread until Para().
    void Executa();
    // Runs the loop on a thread of its own.
    void Inicia();
    void Para();
    // Asks for a pass now.
    void Acorda();

private:
    void conecta();
    void desconecta();
    void registra(const QString& texto) const;

    Opcoes mOpcoes;
    std::unique_ptr<fb::Conexao> mConexao;
    std::unique_ptr<FilaProducao> mFila;
    std::unique_ptr<fb::Eventos> mEventos;
    mutable std::mutex mTravaRegistro; // the record is written from the follower's thread too
    std::unique_ptr<EntregasCups> mEntregas;
    std::mutex mTrava;
    std::condition_variable mSinal;
    bool mAcordado = false;
    bool mEvento = false;
    std::atomic<bool> mParar{false};
    std::thread mLinha;
};
