/*
 * One follower thread, started by the constructor, waits on mSinal until Acompanha hands over a
 * job or the destructor asks it to stop. It then takes every job and looks at them outside the
 * lock, putting back those still to follow. mEntregas and mParar are shared under mTrava. The
 * destructor sets mParar and joins, so the thread ends before the object does.
 */
#include "platform/print/uEntregasCups.h"

#include <chrono>

EntregasCups::EntregasCups(std::function<void(const QString&)> pRegistro, int pMsIntervalo)
    : mRegistro(std::move(pRegistro))
    , mMsIntervalo(pMsIntervalo)
    , mLinha([this] { executa(); }) {}

EntregasCups::~EntregasCups() {
    {
        const std::lock_guard trava(mTrava);
        mParar = true;
    }
    mSinal.notify_all();
    mLinha.join();
}

void EntregasCups::Acompanha(Entrega pEntrega) {
    {
        const std::lock_guard trava(mTrava);
        mEntregas.push_back(std::move(pEntrega));
    }
    mSinal.notify_all();
}

std::size_t EntregasCups::EmCurso() const {
    const std::lock_guard trava(mTrava);
    return mEntregas.size();
}

void EntregasCups::executa() {
    std::unique_lock trava(mTrava);
    for (;;) {
        mSinal.wait(trava, [this] { return mParar || !mEntregas.empty(); });
        if (mParar) {
            return;
        }
        // The whole list is taken so that passa's spooler calls run without the lock, and
        // Acompanha is never kept waiting by them.
        std::vector<Entrega> entregas = std::move(mEntregas);
        mEntregas.clear();
        trava.unlock();
        std::vector<Entrega> seguem = passa(std::move(entregas));
        trava.lock();
        // Those handed over during the look come after.
        seguem.insert(seguem.end(), std::make_move_iterator(mEntregas.begin()),
                      std::make_move_iterator(mEntregas.end()));
        mEntregas = std::move(seguem);
        // While jobs are left, the next look comes after mMsIntervalo ms (200 by default) unless
        // stopping. With none left, the loop waits at the top for a new job.
        if (!mEntregas.empty()) {
            mSinal.wait_for(trava, std::chrono::milliseconds(mMsIntervalo),
                            [this] { return mParar; });
        }
    }
}

void EntregasCups::registra(const QString& pTexto) const {
    if (mRegistro) {
        mRegistro(pTexto);
    }
}

std::vector<EntregasCups::Entrega> EntregasCups::passa(std::vector<Entrega> pEntregas) const {
    std::vector<Entrega> seguem;
    for (Entrega& e : pEntregas) {
        const SituacaoTrabalho situacao = SituacaoTrabalhoCups(e.trabalho);
        if (situacao == SituacaoTrabalho::Terminado) {
            continue;
        }
        if (situacao == SituacaoTrabalho::EmCurso) {
            seguem.push_back(std::move(e));
            continue;
        }
        if (situacao == SituacaoTrabalho::Abandonado) {
            registra(QStringLiteral("%1: o spooler desistiu do trabalho %2 na fila %3")
                         .arg(e.nomeDocumento)
                         .arg(e.trabalho.id)
                         .arg(e.trabalho.fila));
            continue;
        }
        // Any other situation means a job to replace: the substitute bytes go in as a new job
        // first, and only after that is the old job cancelled.
        TrabalhoCups novo;
        const QString motivo =
            EnviaNaFilaCups(e.trabalho.fila, e.substituto, e.nomeDocumento, &novo);
        if (!motivo.isEmpty()) {
            // Tried again at the next look; the old job is left as it is meanwhile.
            seguem.push_back(std::move(e));
            continue;
        }
        // A failed cancel means the spooler had already resent the old job; the new job is still
        // followed, so both reach the printer.
        const bool cancelado = CancelaTrabalhoCups(e.trabalho);
        registra(QStringLiteral("%1 interrompido na fila %2 (trabalho %3): %4 %5")
                     .arg(e.nomeDocumento, e.trabalho.fila)
                     .arg(e.trabalho.id)
                     .arg(cancelado ? QStringLiteral("substituído pelo trabalho")
                                    : QStringLiteral("o spooler já o enviara de novo; "
                                                     "também sai o trabalho"))
                     .arg(novo.id));
        seguem.push_back({novo, std::move(e.substituto), std::move(e.nomeDocumento)});
    }
    return seguem;
}
