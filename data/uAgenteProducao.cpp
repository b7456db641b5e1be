#include "data/uAgenteProducao.h"

#include "data/uFilaProducao.h"
#include "data/uTicketProducao.h"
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
// How long the end waits for the sends under way.
constexpr int kMsFimEnvios = 3000;
// A little past the moment a retry or a claim's end is due, so that the database agrees.
constexpr int kMsFolga = 50;

QString nomePadrao() {
    return QStringLiteral("%1:%2")
        .arg(QHostInfo::localHostName())
        .arg(QCoreApplication::applicationPid());
}

} // namespace

// What wakes the agent's loop: a pass asked for, the database's event, a send that ended, the
// end. Shared with the threads of the sends, which may outlive the agent.
struct AgenteProducao::Despertar {
    std::mutex trava;
    std::condition_variable sinal;
    bool acordado = false;
    bool evento = false;

    void acorda(bool pEvento = false) {
        {
            const std::lock_guard t(trava);
            acordado = true;
            evento = evento || pEvento;
        }
        sinal.notify_all();
    }
};

// What a send's thread answers.
struct AgenteProducao::Resultado {
    std::mutex trava;
    bool pronto = false;
    QString motivo;
    TrabalhoCups trabalho;
    bool talvezImpresso = false; // a failed direct send may have left part of the ticket printed

    bool terminou() {
        const std::lock_guard t(trava);
        return pronto;
    }
};

// A ticket's bytes on their way to its printer on a thread of their own, its claim held in the
// transaction where the outcome will be written.
struct AgenteProducao::Envio {
    TicketReservado reservado;
    std::unique_ptr<fb::Transacao> transacao;
    std::shared_ptr<Resultado> resultado;
    std::thread linha;
};

AgenteProducao::AgenteProducao(Opcoes pOpcoes)
    : mOpcoes(std::move(pOpcoes))
    , mDespertar(std::make_shared<Despertar>()) {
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
    registraEventos();
}

void AgenteProducao::registraEventos() {
    mEventos.reset();
    mEventos = std::make_unique<fb::Eventos>(*mConexao, QByteArrayLiteral("PRODUCAO_TICKET"),
                                             [d = mDespertar] { d->acorda(true); });
    mAnexoEventos = mConexao->compartilhaAnexo();
}

void AgenteProducao::desconecta() {
    abandonaEnvios();
    mEventos.reset();
    mAnexoEventos = {};
    mFila.reset();
    mConexao.reset();
}

bool AgenteProducao::impressoraOcupada(const QString& pImpressora) const {
    return std::any_of(mEnvios.begin(), mEnvios.end(), [&](const std::unique_ptr<Envio>& e) {
        return e->reservado.impressora == pImpressora;
    });
}

void AgenteProducao::iniciaEnvio(const TicketReservado& r) {
    const int id = r.ticket.id;
    if (mOpcoes.antesDeEnviar) {
        mOpcoes.antesDeEnviar(id);
    }
    auto envio = std::make_unique<Envio>();
    envio->reservado = r;
    envio->transacao = mFila->Garante(id);
    if (!envio->transacao) {
        registra(QStringLiteral("pedido %1 (%2) não enviado: outro agente o assumiu")
                     .arg(id)
                     .arg(r.ticket.setor));
        return;
    }
    if (r.impressora.trimmed().isEmpty()) {
        const QString motivo =
            QStringLiteral("Setor %1 sem impressora definida").arg(r.ticket.setor);
        mFila->MarcaFalha(*envio->transacao, id, motivo);
        registra(
            QStringLiteral("pedido %1 (%2) não impresso: %3").arg(id).arg(r.ticket.setor, motivo));
        return;
    }
    envio->resultado = std::make_shared<Resultado>();
    // Each printer on a thread of its own: one that hangs holds only its own tickets.
    envio->linha = std::thread([resultado = envio->resultado, despertar = mDespertar,
                                impressora = r.impressora, bytes = BytesTicketProducao(r.ticket),
                                documento = QStringLiteral("Pedido %1").arg(id)] {
        TrabalhoCups trabalho;
        bool talvezImpresso = false;
        const QString motivo =
            ImprimeBruto(impressora, bytes, documento, &trabalho, &talvezImpresso);
        {
            const std::lock_guard t(resultado->trava);
            resultado->motivo = motivo;
            resultado->trabalho = trabalho;
            resultado->talvezImpresso = talvezImpresso;
            resultado->pronto = true;
        }
        despertar->acorda();
    });
    mEnvios.push_back(std::move(envio));
}

bool AgenteProducao::terminaEnvio(Envio& e) {
    e.linha.join();
    const TicketReservado& r = e.reservado;
    const int id = r.ticket.id;
    if (!e.resultado->motivo.isEmpty()) {
        mFila->MarcaFalha(*e.transacao, id, e.resultado->motivo, e.resultado->talvezImpresso);
        registra(QStringLiteral("pedido %1 (%2) não impresso: %3")
                     .arg(id)
                     .arg(r.ticket.setor, e.resultado->motivo));
        return false;
    }
    if (mOpcoes.antesDeMarcar) {
        mOpcoes.antesDeMarcar(id);
    }
    const QString reimpressao = r.ticket.reimpressao ? QStringLiteral(" (REIMPRESSÃO)") : QString();
    const TrabalhoCups& trabalho = e.resultado->trabalho;
    if (trabalho.id != 0) {
        mFila->AnotaTrabalho(*e.transacao, id, trabalho);
        ++mSeguidos;
        // Watched from now on, even if the database goes away before the next look.
        mVigiados.append({id, r.ticket.setor, trabalho, 0, false});
        registra(QStringLiteral("pedido %1%2 entregue ao spooler: trabalho %3 da fila %4")
                     .arg(id)
                     .arg(reimpressao)
                     .arg(trabalho.id)
                     .arg(trabalho.fila));
        return true;
    }
    mFila->MarcaImpresso(*e.transacao, id);
    registra(QStringLiteral("pedido %1 impresso em %2%3").arg(id).arg(r.ticket.setor, reimpressao));
    return true;
}

int AgenteProducao::recolheEnvios(bool pTodos) {
    int impressos = 0;
    while (!mEnvios.empty()) {
        const auto fim = std::find_if(mEnvios.begin(), mEnvios.end(),
                                      [](const auto& e) { return e->resultado->terminou(); });
        if (fim == mEnvios.end()) {
            if (!pTodos) {
                break;
            }
            std::unique_lock t(mDespertar->trava);
            mDespertar->sinal.wait_for(t, std::chrono::milliseconds(kMsAcompanhamento));
            continue;
        }
        const std::unique_ptr<Envio> envio = std::move(*fim);
        mEnvios.erase(fim);
        if (terminaEnvio(*envio)) {
            ++impressos;
        }
    }
    return impressos;
}

void AgenteProducao::abandonaEnvios() {
    // Those that end within a little while are written as usual.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMsFimEnvios);
    while (!mEnvios.empty() && std::chrono::steady_clock::now() < limite) {
        try {
            recolheEnvios(false);
        } catch (const fb::Erro&) {
            break;
        }
        std::unique_lock t(mDespertar->trava);
        mDespertar->sinal.wait_until(
            t, std::min(limite, std::chrono::steady_clock::now() +
                                    std::chrono::milliseconds(kMsAcompanhamento)));
    }
    // A send still hanging is left to its thread; its claim runs out and the ticket is printed
    // again, headed as a reprint.
    for (const std::unique_ptr<Envio>& e : mEnvios) {
        registra(QStringLiteral("pedido %1 (%2): a impressora %3 não respondeu; o pedido sairá "
                                "de novo como reimpressão")
                     .arg(e->reservado.ticket.id)
                     .arg(e->reservado.ticket.setor, e->reservado.impressora));
        e->linha.detach();
    }
    mEnvios.clear();
}

bool AgenteProducao::trataTrabalho(const TrabalhoSeguido& s) {
    using Acao = DecisaoTrabalho::Acao;
    using Fase = EstadoTrabalhoCups::Fase;
    const EstadoTrabalhoCups estado = ConsultaTrabalhoCups(s.trabalho);
    const bool semResposta = estado.fase == Fase::SemResposta;
    const DecisaoTrabalho d = DecideTrabalho(s, estado);
    switch (d.acao) {
    case Acao::Segue:
        return semResposta;
    case Acao::AnotaInicio:
        mFila->AnotaInicio(s.idTicket, estado.inicio);
        return false;
    case Acao::AnotaSemResposta:
        mFila->AnotaSemResposta(s.idTicket);
        registra(QStringLiteral("pedido %1: o spooler não respondeu sobre o trabalho %2 da fila "
                                "%3: %4")
                     .arg(s.idTicket)
                     .arg(s.trabalho.id)
                     .arg(s.trabalho.fila, d.motivo));
        return true;
    case Acao::Impresso:
    case Acao::Falhou:
    case Acao::Interrompido:
        break;
    }
    // Held until the outcome is written: the ticket is this agent's alone meanwhile.
    const std::unique_ptr<fb::Transacao> t = mFila->Garante(s.idTicket);
    if (!t) {
        return false;
    }
    bool impresso = d.acao == Acao::Impresso;
    // Cancelled before the ticket goes back to the queue, so that the spooler does not send it
    // again besides the reprint; one that completed meanwhile, unbroken, is printed after all.
    if (d.acao == Acao::Interrompido && !CancelaTrabalhoCups(s.trabalho) &&
        estado.fase != Fase::Concluido) {
        impresso = ConsultaTrabalhoCups(s.trabalho).fase == Fase::Concluido;
    }
    if (impresso) {
        mFila->MarcaImpresso(*t, s.idTicket);
        registra(QStringLiteral("pedido %1 impresso em %2").arg(s.idTicket).arg(s.setor));
        return false;
    }
    mFila->MarcaFalha(*t, s.idTicket, d.motivo, d.reimpressao);
    registra(
        QStringLiteral("pedido %1 (%2) não impresso: %3").arg(s.idTicket).arg(s.setor, d.motivo));
    return false;
}

int AgenteProducao::Acompanha() {
    conecta();
    bool semResposta = false;
    QList<TrabalhoSeguido> seguidos = mFila->Seguidos();
    for (TrabalhoSeguido& s : seguidos) {
        if (mParar) {
            break;
        }
        s = comOQueSeViu(s);
        semResposta = trataTrabalho(s) || semResposta;
    }
    // The spooler went away: every job it was printing may be sent again from its start.
    if (semResposta) {
        for (const TrabalhoSeguido& s : seguidos) {
            if (s.inicio != 0 && !s.semResposta) {
                mFila->AnotaSemResposta(s.idTicket);
            }
        }
    }
    mFila->RenovaReservas();
    mVigiados = mFila->Seguidos();
    mSeguidos = static_cast<int>(mVigiados.size());
    return mSeguidos;
}

TrabalhoSeguido AgenteProducao::comOQueSeViu(TrabalhoSeguido s) {
    const auto visto = std::find_if(mVigiados.cbegin(), mVigiados.cend(), [&](const auto& v) {
        return v.idTicket == s.idTicket && v.trabalho.id == s.trabalho.id &&
               v.trabalho.fila == s.trabalho.fila;
    });
    if (visto == mVigiados.cend()) {
        return s;
    }
    if (s.inicio == 0 && visto->inicio != 0) {
        s.inicio = visto->inicio;
        mFila->AnotaInicio(s.idTicket, s.inicio);
    }
    if (!s.semResposta && visto->semResposta) {
        s.semResposta = true;
        mFila->AnotaSemResposta(s.idTicket);
    }
    return s;
}

void AgenteProducao::vigiaSemBanco() {
    using Acao = DecisaoTrabalho::Acao;
    bool semResposta = false;
    for (TrabalhoSeguido& s : mVigiados) {
        if (mParar) {
            return;
        }
        const EstadoTrabalhoCups estado = ConsultaTrabalhoCups(s.trabalho);
        const DecisaoTrabalho d = DecideTrabalho(s, estado);
        semResposta = semResposta || estado.fase == EstadoTrabalhoCups::Fase::SemResposta;
        if (d.acao == Acao::AnotaInicio) {
            s.inicio = estado.inicio;
        } else if (d.acao == Acao::AnotaSemResposta) {
            s.semResposta = true;
        } else if (d.acao == Acao::Interrompido && CancelaTrabalhoCups(s.trabalho)) {
            registra(QStringLiteral("pedido %1 (%2): %3; cancelado enquanto o banco de dados não "
                                    "responde, sairá de novo como reimpressão")
                         .arg(s.idTicket)
                         .arg(s.setor, d.motivo));
        }
    }
    if (semResposta) {
        for (TrabalhoSeguido& s : mVigiados) {
            s.semResposta = s.semResposta || s.inicio != 0;
        }
    }
}

int AgenteProducao::despacha() {
    int reservados = 0;
    for (const TicketDevido& devido : mFila->Devidos()) {
        if (mParar) {
            break;
        }
        // Its printer's tickets go one after the other.
        if (impressoraOcupada(devido.impressora)) {
            continue;
        }
        const std::optional<TicketReservado> r = mFila->Reserva(devido.id);
        if (!r) {
            continue;
        }
        ++reservados;
        if (r->trabalho) {
            ++mSeguidos;
            registra(QStringLiteral("pedido %1 (%2): segue o trabalho %3 da fila %4, deixado por "
                                    "outro agente")
                         .arg(r->ticket.id)
                         .arg(r->ticket.setor)
                         .arg(r->trabalho->trabalho.id)
                         .arg(r->trabalho->trabalho.fila));
            continue;
        }
        iniciaEnvio(*r);
    }
    return reservados;
}

int AgenteProducao::Trabalha() {
    conecta();
    Acompanha();
    int impressos = 0;
    // Until everything due was claimed by this or another agent, or failed and waits for its
    // next try.
    for (;;) {
        const int reservados = despacha();
        impressos += recolheEnvios(true);
        if (reservados == 0 || mParar) {
            return impressos;
        }
    }
}

void AgenteProducao::Executa() {
    using Relogio = std::chrono::steady_clock;
    Relogio::time_point proximaConexao;
    while (!mParar) {
        std::chrono::milliseconds espera(mOpcoes.msVarredura);
        {
            const std::lock_guard trava(mDespertar->trava);
            mDespertar->acordado = false;
        }
        if (!mConexao && Relogio::now() < proximaConexao) {
            vigiaSemBanco();
            espera = std::chrono::milliseconds(kMsAcompanhamento);
        } else {
            try {
                conecta();
                bool rearma = false;
                {
                    const std::lock_guard trava(mDespertar->trava);
                    rearma = std::exchange(mDespertar->evento, false);
                }
                // A connection renewed under the agent (the server came back) lost the interest:
                // asked for again, then a pass finds what was committed meanwhile.
                if (mConexao->compartilhaAnexo().get() != mAnexoEventos.get()) {
                    registraEventos();
                } else if (rearma) {
                    // Armed again before the pass: a ticket committed during it calls back at once.
                    mEventos->rearma();
                }
                recolheEnvios(false);
                Acompanha();
                while (despacha() > 0 && !mParar) {
                }
                recolheEnvios(false);
                if (const std::optional<qint64> ms = mFila->MsAteProximo()) {
                    espera = std::min(espera, std::chrono::milliseconds(*ms + kMsFolga));
                }
                if (!mEnvios.empty()) {
                    // A ticket waiting behind its printer's send is due already: the send's end
                    // wakes the loop.
                    espera = std::chrono::milliseconds(kMsAcompanhamento);
                } else if (mSeguidos > 0) {
                    espera = std::min(espera, std::chrono::milliseconds(kMsAcompanhamento));
                }
            } catch (const fb::Erro& e) {
                registra(QStringLiteral("banco de dados: %1").arg(e.mensagem()));
                desconecta();
                proximaConexao = Relogio::now() + std::chrono::milliseconds(kMsReconexao);
                vigiaSemBanco();
                espera =
                    std::chrono::milliseconds(mVigiados.empty() ? kMsReconexao : kMsAcompanhamento);
            }
        }
        std::unique_lock trava(mDespertar->trava);
        mDespertar->sinal.wait_for(trava, espera,
                                   [this] { return mDespertar->acordado || mParar.load(); });
    }
    desconecta();
}

void AgenteProducao::Inicia() {
    mParar = false;
    mLinha = std::thread([this] { Executa(); });
}

void AgenteProducao::Para() {
    {
        const std::lock_guard trava(mDespertar->trava);
        mParar = true;
    }
    mDespertar->sinal.notify_all();
    if (mLinha.joinable()) {
        mLinha.join();
    }
}

void AgenteProducao::Acorda() {
    mDespertar->acorda();
}
