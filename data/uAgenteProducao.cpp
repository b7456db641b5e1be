#include "data/uAgenteProducao.h"

#include "data/uFilaProducao.h"
#include "data/uTicketProducao.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbEventos.h"
#include "platform/print/uImpressaoBruta.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <algorithm>
#include <chrono>

namespace {

constexpr int kMsReconexao = 2000;
// How often the spooler is asked about the jobs it is delivering: a queue paused in the middle
// of a ticket must be noticed before it is started again.
constexpr int kMsEntregas = 200;
// A little past the moment a retry or a claim's end is due, so that the database agrees.
constexpr int kMsFolga = 50;

QString nomePadrao() {
    return QStringLiteral("%1:%2")
        .arg(QHostInfo::localHostName())
        .arg(QCoreApplication::applicationPid());
}

} // namespace

AgenteProducao::AgenteProducao(Opcoes pOpcoes)
    : mOpcoes(std::move(pOpcoes)) {
    if (mOpcoes.nome.isEmpty()) {
        mOpcoes.nome = nomePadrao();
    }
}

AgenteProducao::~AgenteProducao() {
    Para();
}

void AgenteProducao::registra(const QString& texto) const {
    if (mOpcoes.registro) {
        mOpcoes.registro(texto);
    }
}

void AgenteProducao::conecta() {
    if (mFila) {
        return;
    }
    mConexao = std::make_unique<fb::Conexao>(mOpcoes.banco);
    mConexao->abre();
    mFila = std::make_unique<FilaProducao>(*mConexao, mOpcoes.nome, mOpcoes.segundosReserva);
    mEventos =
        std::make_unique<fb::Eventos>(*mConexao, QByteArrayLiteral("PRODUCAO_TICKET"), [this] {
            {
                const std::lock_guard trava(mTrava);
                mEvento = true;
                mAcordado = true;
            }
            mSinal.notify_all();
        });
}

void AgenteProducao::desconecta() {
    mEventos.reset();
    mFila.reset();
    mConexao.reset();
}

void AgenteProducao::acompanhaEntregas() {
    for (auto e = mEntregas.begin(); e != mEntregas.end();) {
        const SituacaoTrabalho situacao = SituacaoTrabalhoCups(e->trabalho);
        if (situacao == SituacaoTrabalho::EmCurso) {
            ++e;
            continue;
        }
        if (situacao == SituacaoTrabalho::Interrompido) {
            // Due again before the spooler's copy is cancelled: should the cancel come too
            // late, the sector gets a second copy that says it is one, and never none.
            mFila->MarcaInterrompido(
                e->idTicket, QStringLiteral("a fila \"%1\" parou no meio do pedido (trabalho %2)")
                                 .arg(e->trabalho.fila)
                                 .arg(e->trabalho.id));
            const bool cancelado = CancelaTrabalhoCups(e->trabalho);
            registra(QStringLiteral("pedido %1 interrompido na fila %2: %3")
                         .arg(e->idTicket)
                         .arg(e->trabalho.fila,
                              cancelado ? QStringLiteral("sai de novo como REIMPRESSÃO")
                                        : QStringLiteral("o spooler já o tinha enviado de novo")));
        }
        e = mEntregas.erase(e);
    }
}

int AgenteProducao::Trabalha() {
    conecta();
    acompanhaEntregas();
    int impressos = 0;
    for (;;) {
        const QList<int> devidos = mFila->Devidos();
        int reservados = 0;
        for (const int id : devidos) {
            if (mParar) {
                return impressos;
            }
            const std::optional<TicketReservado> r = mFila->Reserva(id);
            if (!r) {
                continue;
            }
            ++reservados;
            TrabalhoCups trabalho;
            const QString motivo =
                r->impressora.trimmed().isEmpty()
                    ? QStringLiteral("Setor %1 sem impressora definida").arg(r->ticket.setor)
                    : ImprimeBruto(r->impressora, BytesTicketProducao(r->ticket),
                                   QStringLiteral("Pedido %1").arg(id), &trabalho);
            if (!motivo.isEmpty()) {
                mFila->MarcaFalha(id, motivo);
                registra(QStringLiteral("pedido %1 (%2) não impresso: %3")
                             .arg(id)
                             .arg(r->ticket.setor, motivo));
                continue;
            }
            if (mOpcoes.antesDeMarcar) {
                mOpcoes.antesDeMarcar(id);
            }
            mFila->MarcaImpresso(id);
            if (trabalho.id != 0) {
                mEntregas.push_back({id, trabalho});
            }
            ++impressos;
            registra(QStringLiteral("pedido %1 impresso em %2%3")
                         .arg(id)
                         .arg(r->ticket.setor, r->ticket.reimpressao
                                                   ? QStringLiteral(" (REIMPRESSÃO)")
                                                   : QString()));
        }
        // Everything due was claimed by this or another agent, or failed and waits for its
        // next try.
        if (reservados == 0) {
            return impressos;
        }
    }
}

void AgenteProducao::Executa() {
    while (!mParar) {
        std::chrono::milliseconds espera(mOpcoes.msVarredura);
        try {
            conecta();
            bool rearma = false;
            {
                const std::lock_guard trava(mTrava);
                rearma = std::exchange(mEvento, false);
                mAcordado = false;
            }
            // Armed again before the pass: a ticket committed during it calls back at once.
            if (rearma) {
                mEventos->rearma();
            }
            Trabalha();
            if (const std::optional<qint64> ms = mFila->MsAteProximo()) {
                espera = std::min(espera, std::chrono::milliseconds(*ms + kMsFolga));
            }
            if (!mEntregas.empty()) {
                espera = std::min(espera, std::chrono::milliseconds(kMsEntregas));
            }
        } catch (const fb::Erro& e) {
            registra(QStringLiteral("banco de dados: %1").arg(e.mensagem()));
            desconecta();
            espera = std::chrono::milliseconds(kMsReconexao);
        }
        std::unique_lock trava(mTrava);
        mSinal.wait_for(trava, espera, [this] { return mAcordado || mParar.load(); });
    }
    desconecta();
}

void AgenteProducao::Inicia() {
    mParar = false;
    mLinha = std::thread([this] { Executa(); });
}

void AgenteProducao::Para() {
    {
        const std::lock_guard trava(mTrava);
        mParar = true;
    }
    mSinal.notify_all();
    if (mLinha.joinable()) {
        mLinha.join();
    }
}

void AgenteProducao::Acorda() {
    {
        const std::lock_guard trava(mTrava);
        mAcordado = true;
    }
    mSinal.notify_all();
}
