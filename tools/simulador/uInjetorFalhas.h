#pragma once

// The fault injector of a run: from the seed, one fault of each enabled kind in every interval of
// the run, at a random moment of it, healed a few seconds later (a killed workstation or server
// comes back at once). What a fault does is the targets' business; the injector keeps the times
// and writes each fault, once healed, as one line of falhas.jsonl.
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <random>

enum class TipoFalha { Estacao, Servidor, Rede, Impressora, Telefone };

QString NomeFalha(TipoFalha tipo);
// "estacao,rede" → the kinds; nothing when a name is unknown.
std::optional<QList<TipoFalha>> LeTiposFalha(const QString& lista);

struct FalhaPlanejada {
    TipoFalha tipo;
    qint64 inicio;  // ms since the run's start
    qint64 duracao; // ms until it is healed; 0 heals right after the fault
    bool operator==(const FalhaPlanejada&) const = default;
};

// One fault of each kind in every whole interval of `segundos`, at a random moment that leaves
// room to heal it inside the interval; sorted by start. The same seed gives the same plan.
QList<FalhaPlanejada> PlanejaFalhas(const QList<TipoFalha>& tipos, int intervaloSegundos,
                                    int segundos, quint64 semente);

// What each fault does. Each start answers the target's name (a marca, a queue, "-"), empty when
// there was nothing to hit; `sorteio` picks among several targets.
class AlvosFalhas {
public:
    virtual ~AlvosFalhas() = default;
    virtual QString inicia(TipoFalha tipo, quint32 sorteio) = 0;
    virtual void cura(TipoFalha tipo, const QString& alvo) = 0;
};

class InjetorFalhas {
public:
    // `registro` is falhas.jsonl; `agora` the clock in ms since the epoch.
    InjetorFalhas(QList<FalhaPlanejada> plano, qint64 largada, quint64 semente, AlvosFalhas& alvos,
                  QString registro, std::function<qint64()> agora);

    // Starts the faults that are due and heals those whose time came.
    void passo();
    // Heals every fault still on; the plan's later faults are dropped.
    void curaTudo();

    int injetadas() const { return mInjetadas; }
    bool ativas() const { return !mAtivas.empty(); }

private:
    struct Ativa {
        TipoFalha tipo;
        QString alvo;
        qint64 inicio; // ms since the epoch
        qint64 fim;
    };
    void cura(const Ativa& falha);

    QList<FalhaPlanejada> mPlano;
    qsizetype mProxima = 0;
    qint64 mLargada;
    std::mt19937 mSorteio;
    AlvosFalhas& mAlvos;
    QString mRegistro;
    std::function<qint64()> mAgora;
    std::vector<Ativa> mAtivas;
    int mInjetadas = 0;
};
