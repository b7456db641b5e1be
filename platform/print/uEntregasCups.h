#pragma once

// Jobs handed to CUPS queues, followed on a thread of their own until the spooler ends them. A
// job the spooler stopped after it had begun sending it to the printer (a queue paused, a printer
// failing) would be sent again from its start once the queue goes on, as if it were new: it is
// replaced instead. The replacement's bytes go to the same queue as a new job, which waits there
// while the queue is stopped, and only then is the old job cancelled, so that the printer gets the
// replacement at worst besides the old job, never neither. Every replacement is followed in its
// turn. A job the spooler gave up, as its queue's policy for a failing printer says, is only
// reported: sending it again would meet the same policy.
#include "platform/print/uImpressaoCups.h"

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class EntregasCups {
public:
    struct Entrega {
        TrabalhoCups trabalho;
        QByteArray substituto; // what goes in its place when the spooler stops it midway
        QString nomeDocumento;
    };

    // pRegistro: one line for each job replaced or given up (called on the follower's thread).
    explicit EntregasCups(std::function<void(const QString&)> pRegistro, int pMsIntervalo = 200);
    // Stops following; the jobs stay with the spooler as they are.
    ~EntregasCups();
    EntregasCups(const EntregasCups&) = delete;
    EntregasCups& operator=(const EntregasCups&) = delete;

    void Acompanha(Entrega pEntrega);
    // How many jobs are still followed.
    std::size_t EmCurso() const;

private:
    void executa();
    // One look at every job followed; answers those still to follow.
    std::vector<Entrega> passa(std::vector<Entrega> pEntregas) const;
    void registra(const QString& pTexto) const;

    std::function<void(const QString&)> mRegistro;
    int mMsIntervalo;
    mutable std::mutex mTrava;
    std::condition_variable mSinal;
    std::vector<Entrega> mEntregas;
    bool mParar = false;
    std::thread mLinha;
};
