#pragma once

// The printing agent: claims the due production tickets, sends each to its sector's printer and
// marks it printed, on a connection of its own. Woken by the database's event as soon as a ticket
// is committed, with a slow poll as a fallback; a lost connection is opened again, and the event
// asked for again on it. Right before a ticket's bytes go out the agent makes sure, in the
// database, that its claim still holds, and holds it until the outcome is written: a claim
// another agent took over sends nothing. A ticket handed to a CUPS queue stays claimed while its
// job is followed, its job kept in the database so that any agent can go on following it, and is
// printed only when the spooler says the job completed (see data/uAgenteProducaoCups). Each
// printer's tickets go out on a thread of their own, one after the other: a printer that hangs
// holds back only its own tickets, and the end waits a few seconds at most for it.
#include "data/uAgenteProducaoCups.h"
#include "platform/fb/FbConexao.h"

#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class FilaProducao;
struct TicketReservado;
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
        // Called after a ticket was claimed and before its claim is checked and its bytes go
        // out: for tests of an agent frozen there.
        std::function<void(int idTicket)> antesDeEnviar;
        // One line of what the agent did or met (printed, failed, connection lost).
        std::function<void(const QString&)> registro;
    };

    explicit AgenteProducao(Opcoes pOpcoes);
    // Stops the loop and waits for its thread; a send that still hangs after a few seconds is left
    // behind, its ticket printed again later as a reprint.
    ~AgenteProducao();
    AgenteProducao(const AgenteProducao&) = delete;
    AgenteProducao& operator=(const AgenteProducao&) = delete;

    // One pass over the due tickets; answers how many went to their printers. Opens the
    // connection when needed; database errors are thrown.
    int Trabalha();
    // One look at the jobs this agent follows in CUPS queues, each ticket marked printed, put
    // back in the queue or left as the spooler's answer says; answers how many are still
    // followed. Database errors are thrown.
    int Acompanha();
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
    void registraEventos();
    struct Despertar;
    struct Resultado;
    struct Envio;
    // Claims the due tickets whose printers are free and starts their sends; answers how many
    // it claimed.
    int despacha();
    bool impressoraOcupada(const QString& pImpressora) const;
    // Checks the claim and starts sending the ticket on a thread of its own.
    void iniciaEnvio(const TicketReservado& pReservado);
    // Writes the outcome of an ended send; true when the ticket went to its printer.
    bool terminaEnvio(Envio& pEnvio);
    // Writes the sends that ended, or waits for all of them; answers how many went.
    int recolheEnvios(bool pTodos);
    // At the end: the sends that still hang are left to their threads, unwritten.
    void abandonaEnvios();
    // Acts on what the spooler says of a job; true when it could not be asked.
    bool trataTrabalho(const TrabalhoSeguido& seguido);
    // A job as the database keeps it, with what was seen of it while the database was away
    // written there first.
    TrabalhoSeguido comOQueSeViu(TrabalhoSeguido seguido);
    // While the database is away the jobs followed are still watched: one the spooler puts back
    // or starts over is cancelled at once, before it goes out again whole and unmarked, and its
    // ticket goes back to the queue as a reprint once the database answers (a job cancelled after
    // it began does).
    void vigiaSemBanco();
    void registra(const QString& texto) const;

    Opcoes mOpcoes;
    std::unique_ptr<fb::Conexao> mConexao;
    std::unique_ptr<FilaProducao> mFila;
    std::unique_ptr<fb::Eventos> mEventos;
    // The attachment the event was asked for on.
    fb::api::Ref<Firebird::IAttachment> mAnexoEventos;
    int mSeguidos = 0;
    // The jobs followed as last read, and what was seen of them since.
    QList<TrabalhoSeguido> mVigiados;
    std::vector<std::unique_ptr<Envio>> mEnvios;
    mutable std::mutex mTravaRegistro; // the record is written from the event's thread too
    std::shared_ptr<Despertar> mDespertar;
    std::atomic<bool> mParar{false};
    std::thread mLinha;
};
