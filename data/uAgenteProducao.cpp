#include "data/uAgenteProducao.h"

#include "data/uFilaProducao.h"
#include "data/uTicketProducao.h"
#include "lib/uCriaBanco.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbEventos.h"
#include "platform/fb/FbTransacao.h"
#include "platform/print/uImpressaoBruta.h"
#include "platform/print/uImpressaoCups.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <algorithm>
#include <chrono>

namespace {

constexpr int kMsReconexao = 2000;
// How often the spooler is asked about the jobs followed.
constexpr int kMsAcompanhamento = 200;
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
    // A database whose production tables came before the jobs were kept gets their table.
    CompletaSchema(*mConexao, QStringLiteral("PRODUCAO_TRABALHO"),
                   QStringLiteral("producao_trabalhos.sql"));
    mFila = std::make_unique<FilaProducao>(*mConexao, mOpcoes.nome, mOpcoes.segundosReserva);
    registraEventos();
}

void AgenteProducao::registraEventos() {
    mEventos.reset();
    mEventos =
        std::make_unique<fb::Eventos>(*mConexao, QByteArrayLiteral("PRODUCAO_TICKET"), [this] {
            {
                const std::lock_guard trava(mTrava);
                mEvento = true;
                mAcordado = true;
            }
            mSinal.notify_all();
        });
    mAnexoEventos = mConexao->compartilhaAnexo();
}

void AgenteProducao::desconecta() {
    mEventos.reset();
    mAnexoEventos = {};
    mFila.reset();
    mConexao.reset();
}

bool AgenteProducao::envia(const TicketReservado& r) {
    const int id = r.ticket.id;
    if (mOpcoes.antesDeEnviar) {
        mOpcoes.antesDeEnviar(id);
    }
    const std::unique_ptr<fb::Transacao> t = mFila->Garante(id);
    if (!t) {
        registra(QStringLiteral("pedido %1 (%2) não enviado: outro agente o assumiu")
                     .arg(id)
                     .arg(r.ticket.setor));
        return false;
    }
    TrabalhoCups trabalho;
    const QString motivo =
        r.impressora.trimmed().isEmpty()
            ? QStringLiteral("Setor %1 sem impressora definida").arg(r.ticket.setor)
            : ImprimeBruto(r.impressora, BytesTicketProducao(r.ticket),
                           QStringLiteral("Pedido %1").arg(id), &trabalho);
    if (!motivo.isEmpty()) {
        mFila->MarcaFalha(*t, id, motivo);
        registra(
            QStringLiteral("pedido %1 (%2) não impresso: %3").arg(id).arg(r.ticket.setor, motivo));
        return false;
    }
    if (mOpcoes.antesDeMarcar) {
        mOpcoes.antesDeMarcar(id);
    }
    const QString reimpressao = r.ticket.reimpressao ? QStringLiteral(" (REIMPRESSÃO)") : QString();
    if (trabalho.id != 0) {
        mFila->AnotaTrabalho(*t, id, trabalho);
        ++mSeguidos;
        registra(QStringLiteral("pedido %1%2 entregue ao spooler: trabalho %3 da fila %4")
                     .arg(id)
                     .arg(reimpressao)
                     .arg(trabalho.id)
                     .arg(trabalho.fila));
        return true;
    }
    mFila->MarcaImpresso(*t, id);
    registra(QStringLiteral("pedido %1 impresso em %2%3").arg(id).arg(r.ticket.setor, reimpressao));
    return true;
}

void AgenteProducao::trataTrabalho(const TrabalhoSeguido& s) {
    using Acao = DecisaoTrabalho::Acao;
    const EstadoTrabalhoCups estado = ConsultaTrabalhoCups(s.trabalho);
    const DecisaoTrabalho d = DecideTrabalho(s, estado);
    switch (d.acao) {
    case Acao::Segue:
        return;
    case Acao::AnotaInicio:
        mFila->AnotaInicio(s.idTicket, estado.inicio);
        return;
    case Acao::AnotaSemResposta:
        mFila->AnotaSemResposta(s.idTicket);
        registra(QStringLiteral("pedido %1: o spooler não respondeu sobre o trabalho %2 da fila "
                                "%3: %4")
                     .arg(s.idTicket)
                     .arg(s.trabalho.id)
                     .arg(s.trabalho.fila, d.motivo));
        return;
    case Acao::Impresso:
    case Acao::Falhou:
    case Acao::Interrompido:
        break;
    }
    // Held until the outcome is written: the ticket is this agent's alone meanwhile.
    const std::unique_ptr<fb::Transacao> t = mFila->Garante(s.idTicket);
    if (!t) {
        return;
    }
    bool impresso = d.acao == Acao::Impresso;
    // Cancelled before the ticket goes back to the queue, so that the spooler does not send it
    // again besides the reprint; one that completed meanwhile is printed after all.
    if (d.acao == Acao::Interrompido && !CancelaTrabalhoCups(s.trabalho)) {
        impresso = ConsultaTrabalhoCups(s.trabalho).fase == EstadoTrabalhoCups::Fase::Concluido;
    }
    if (impresso) {
        mFila->MarcaImpresso(*t, s.idTicket);
        registra(QStringLiteral("pedido %1 impresso em %2").arg(s.idTicket).arg(s.setor));
        return;
    }
    mFila->MarcaFalha(*t, s.idTicket, d.motivo, d.reimpressao);
    registra(
        QStringLiteral("pedido %1 (%2) não impresso: %3").arg(s.idTicket).arg(s.setor, d.motivo));
}

int AgenteProducao::Acompanha() {
    conecta();
    const QList<TrabalhoSeguido> seguidos = mFila->Seguidos();
    for (const TrabalhoSeguido& s : seguidos) {
        if (mParar) {
            break;
        }
        trataTrabalho(s);
    }
    mFila->RenovaReservas();
    mSeguidos = static_cast<int>(mFila->Seguidos().size());
    return mSeguidos;
}

int AgenteProducao::Trabalha() {
    conecta();
    Acompanha();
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
            if (r->trabalho) {
                ++mSeguidos;
                registra(QStringLiteral("pedido %1 (%2): segue o trabalho %3 da fila %4, "
                                        "deixado por outro agente")
                             .arg(id)
                             .arg(r->ticket.setor)
                             .arg(r->trabalho->trabalho.id)
                             .arg(r->trabalho->trabalho.fila));
                continue;
            }
            if (envia(*r)) {
                ++impressos;
            }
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
            // A connection renewed under the agent (the server came back) lost the interest:
            // asked for again, then a pass finds what was committed meanwhile.
            if (mConexao->compartilhaAnexo().get() != mAnexoEventos.get()) {
                registraEventos();
            } else if (rearma) {
                // Armed again before the pass: a ticket committed during it calls back at once.
                mEventos->rearma();
            }
            Trabalha();
            if (const std::optional<qint64> ms = mFila->MsAteProximo()) {
                espera = std::min(espera, std::chrono::milliseconds(*ms + kMsFolga));
            }
            if (mSeguidos > 0) {
                espera = std::min(espera, std::chrono::milliseconds(kMsAcompanhamento));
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
