#include "data/uAgenteProducao.h"

#include "data/uFilaProducao.h"
#include "data/uTicketProducao.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbEventos.h"
#include "platform/print/uEntregasCups.h"
#include "platform/print/uImpressaoBruta.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <algorithm>
#include <chrono>

namespace {

constexpr int kMsReconexao = 2000;
// A little past the moment a retry or a claim's end is due, so that the database agrees.
constexpr int kMsFolga = 50;

QString nomePadrao() {
    return QStringLiteral("%1:%2")
        .arg(QHostInfo::localHostName())
        .arg(QCoreApplication::applicationPid());
}

} // namespace

AgenteProducao::AgenteProducao(Opcoes pOpcoes)
    : mOpcoes(std::move(pOpcoes))
    , mEntregas(std::make_unique<EntregasCups>([this](const QString& texto) { registra(texto); })) {
    if (mOpcoes.nome.isEmpty()) {
        mOpcoes.nome = nomePadrao();
    }
}

AgenteProducao::~AgenteProducao() {
    Para();
}

void AgenteProducao::registra(const QString& texto) const {
    if (mOpcoes.registro) {
        const std::lock_guard trava(mTravaRegistro);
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

int AgenteProducao::Trabalha() {
    conecta();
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
            const QString documento = QStringLiteral("Pedido %1").arg(id);
            const QString motivo =
                r->impressora.trimmed().isEmpty()
                    ? QStringLiteral("Setor %1 sem impressora definida").arg(r->ticket.setor)
                    : ImprimeBruto(r->impressora, BytesTicketProducao(r->ticket), documento,
                                   &trabalho);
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
            if (trabalho.id != 0) {
                TicketProducao reimpressao = r->ticket;
                reimpressao.reimpressao = true;
                mEntregas->Acompanha({trabalho, BytesTicketProducao(reimpressao), documento});
            }
            mFila->MarcaImpresso(id);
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
