/*
 * Draws a reproducible fault schedule from a seed and plays it against a clock. PlanejaFalhas
 * builds the sorted plan once. InjetorFalhas walks that plan with an index, asks AlvosFalhas to
 * start each fault that is due, holds the started ones until their end time and then heals them.
 * Each healed fault is appended to the log as one JSON line. passo is called repeatedly, and
 * curaTudo ends the run.
 */
#include "tools/simulador/uInjetorFalhas.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <unistd.h>

namespace {

struct Duracao {
    TipoFalha tipo;
    const char* nome;
    int minimoMs; // how long the fault lasts before it is healed
    int maximoMs;
};
// A killed workstation and a signalled phone are healed at once (the new process is the heal); a
// server is down for a moment, a link or a queue for a few seconds.
constexpr std::array<Duracao, 5> kTipos{{
    {TipoFalha::Estacao, "estacao", 0, 0},
    {TipoFalha::Servidor, "servidor", 500, 3000},
    {TipoFalha::Rede, "rede", 2000, 5000},
    {TipoFalha::Impressora, "impressora", 2000, 6000},
    {TipoFalha::Telefone, "telefone", 0, 0},
}};

const Duracao& duracao(TipoFalha tipo) {
    return *std::find_if(kTipos.begin(), kTipos.end(),
                         [tipo](const Duracao& d) { return d.tipo == tipo; });
}

} // namespace

QString NomeFalha(TipoFalha tipo) {
    return QLatin1String(duracao(tipo).nome);
}

// Names are trimmed and empty pieces skipped. A repeated kind keeps its first place, any unknown
// name rejects the whole list, and an empty string gives an empty list.
std::optional<QList<TipoFalha>> LeTiposFalha(const QString& lista) {
    QList<TipoFalha> tipos;
    for (const QString& nome : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto d = std::find_if(kTipos.begin(), kTipos.end(), [&](const Duracao& x) {
            return nome.trimmed() == QLatin1String(x.nome);
        });
        if (d == kTipos.end()) {
            return std::nullopt;
        }
        if (!tipos.contains(d->tipo)) {
            tipos << d->tipo;
        }
    }
    return tipos;
}

QList<FalhaPlanejada> PlanejaFalhas(const QList<TipoFalha>& tipos, int intervaloSegundos,
                                    int segundos, quint64 semente) {
    QList<FalhaPlanejada> plano;
    // A non-positive interval would never advance the window loop, so it gives an empty plan.
    if (intervaloSegundos <= 0) {
        return plano;
    }
    std::mt19937_64 sorteio(semente);
    const qint64 intervalo = qint64(intervaloSegundos) * 1000;
    // Only whole windows are planned: a 10 s interval over a 25 s run gives windows at 0 and 10000
    // ms, and none in the last 5 s.
    for (qint64 janela = 0; janela + intervalo <= qint64(segundos) * 1000; janela += intervalo) {
        for (const TipoFalha tipo : tipos) {
            const Duracao& d = duracao(tipo);
            const qint64 dura =
                std::uniform_int_distribution<qint64>(d.minimoMs, d.maximoMs)(sorteio);
            // Room to heal before the interval ends, however short it is.
            const qint64 ultimo = std::max<qint64>(0, intervalo - dura - 1);
            // For example, a 10000 ms window and a 3000 ms draw give ultimo 6999, so the heal
            // comes by 9999 ms into the window at the latest.
            const qint64 inicio =
                janela + std::uniform_int_distribution<qint64>(0, ultimo)(sorteio);
            // When the draw exceeds the interval, ultimo is 0 and this clip cuts the duration: a
            // 1000 ms interval and a 3000 ms draw give a fault of 999 ms starting at the window's
            // start.
            plano.append({tipo, inicio, std::min(dura, janela + intervalo - inicio - 1)});
        }
    }
    // The sort is stable, so equal starts keep window order and then tipos order, and the same
    // seed always gives the same plan.
    std::stable_sort(
        plano.begin(), plano.end(),
        [](const FalhaPlanejada& a, const FalhaPlanejada& b) { return a.inicio < b.inicio; });
    return plano;
}

InjetorFalhas::InjetorFalhas(QList<FalhaPlanejada> plano, qint64 largada, quint64 semente,
                             AlvosFalhas& alvos, QString registro, std::function<qint64()> agora)
    : mPlano(std::move(plano))
    , mLargada(largada)
    , mSorteio(static_cast<std::mt19937::result_type>(semente))
    , mAlvos(alvos)
    , mRegistro(std::move(registro))
    , mAgora(std::move(agora)) {}

void InjetorFalhas::passo() {
    const qint64 agora = mAgora();
    // Heals first: a kind's next fault never starts while its last one is on.
    for (auto a = mAtivas.begin(); a != mAtivas.end();) {
        if (a->fim <= agora) {
            cura(*a);
            a = mAtivas.erase(a);
        } else {
            ++a;
        }
    }
    while (mProxima < mPlano.size() && mLargada + mPlano[mProxima].inicio <= agora) {
        const FalhaPlanejada& f = mPlano[mProxima++];
        const QString alvo = mAlvos.inicia(f.tipo, mSorteio());
        // A fault with no target is dropped: it is not counted, healed or logged.
        if (alvo.isEmpty()) {
            continue;
        }
        ++mInjetadas;
        // The clock is read again after inicia, so the fault's start and end count from when the
        // target was actually hit.
        const qint64 inicio = mAgora();
        mAtivas.push_back({f.tipo, alvo, inicio, inicio + f.duracao});
        if (f.duracao == 0) {
            cura(mAtivas.back());
            mAtivas.pop_back();
        }
    }
}

void InjetorFalhas::curaTudo() {
    for (const Ativa& a : mAtivas) {
        cura(a);
    }
    mAtivas.clear();
    // Moving the index to the end makes later passo calls start nothing.
    mProxima = mPlano.size();
}

void InjetorFalhas::cura(const Ativa& falha) {
    mAlvos.cura(falha.tipo, falha.alvo);
    const QJsonObject linha{{QStringLiteral("tipo"), NomeFalha(falha.tipo)},
                            {QStringLiteral("alvo"), falha.alvo},
                            {QStringLiteral("inicio"), falha.inicio},
                            {QStringLiteral("fim"), mAgora()}};
    // The file is reopened in append mode for each line, then flushed and fsynced, so each logged
    // heal reaches the disk. If opening fails, the target has already been healed when this
    // throws.
    QFile arquivo(mRegistro);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(mRegistro, arquivo.errorString()).toStdString());
    }
    arquivo.write(QJsonDocument(linha).toJson(QJsonDocument::Compact) + '\n');
    arquivo.flush();
    fsync(arquivo.handle());
}
