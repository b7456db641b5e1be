#include "web/uSessoesWeb.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <array>
#include <chrono>

namespace {

QByteArray digesto(const QByteArray& token) {
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

} // namespace

RelogioWeb RelogioMonotonico() {
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

SessoesWeb::SessoesWeb(qint64 duracao, RelogioWeb relogio)
    : mDuracao(duracao)
    , mRelogio(std::move(relogio)) {}

QByteArray SessoesWeb::NovoSegredo() {
    std::array<quint32, 8> bytes{};
    QRandomGenerator::system()->fillRange(bytes.data(), bytes.size());
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), sizeof(bytes))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool SessoesWeb::Iguais(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diferenca == 0;
}

SessoesWeb::Aberta SessoesWeb::abre(int idUsuario, const QString& usuario) {
    Aberta nova{NovoSegredo(), NovoSegredo()};
    const std::lock_guard trava(mTrava);
    const qint64 agora = mRelogio();
    limpa(agora);
    if (mSessoes.size() >= kMaximo) {
        // Full even without the expired ones: the session closest to its end gives way.
        auto proxima = mSessoes.begin();
        for (auto it = mSessoes.begin(); it != mSessoes.end(); ++it) {
            if (it->expira < proxima->expira) {
                proxima = it;
            }
        }
        mSessoes.erase(proxima);
    }
    mSessoes.insert(digesto(nova.token),
                    SessaoWeb{idUsuario, usuario, nova.csrf, agora + mDuracao});
    return nova;
}

std::optional<SessaoWeb> SessoesWeb::valida(const QByteArray& token) {
    if (token.isEmpty()) {
        return std::nullopt;
    }
    const std::lock_guard trava(mTrava);
    const qint64 agora = mRelogio();
    const auto it = mSessoes.find(digesto(token));
    if (it == mSessoes.end()) {
        return std::nullopt;
    }
    if (it->expira <= agora) {
        mSessoes.erase(it);
        return std::nullopt;
    }
    it->expira = agora + mDuracao;
    return *it;
}

void SessoesWeb::encerra(const QByteArray& token) {
    const std::lock_guard trava(mTrava);
    mSessoes.remove(digesto(token));
}

void SessoesWeb::limpa(qint64 agora) {
    mSessoes.removeIf([agora](const auto& par) { return par.value().expira <= agora; });
}

LimiteTentativas::LimiteTentativas(int maximo, qint64 janela, RelogioWeb relogio)
    : mMaximo(maximo)
    , mJanela(janela)
    , mRelogio(std::move(relogio)) {}

qint64 LimiteTentativas::espera(const QString& chave) {
    const std::lock_guard trava(mTrava);
    const qint64 agora = mRelogio();
    const auto it = mRegistros.find(chave);
    if (it == mRegistros.end() || it->falhas < mMaximo) {
        return 0;
    }
    const qint64 fim = it->inicio + mJanela;
    if (fim <= agora) {
        mRegistros.erase(it);
        return 0;
    }
    return fim - agora;
}

void LimiteTentativas::falhou(const QString& chave) {
    const std::lock_guard trava(mTrava);
    const qint64 agora = mRelogio();
    if (mRegistros.size() >= kChaves) {
        limpa(agora);
    }
    Registro& r = mRegistros[chave];
    if (r.falhas == 0 || r.inicio + mJanela <= agora) {
        r = Registro{0, agora};
    }
    ++r.falhas;
}

void LimiteTentativas::acertou(const QString& chave) {
    const std::lock_guard trava(mTrava);
    mRegistros.remove(chave);
}

void LimiteTentativas::limpa(qint64 agora) {
    mRegistros.removeIf(
        [this, agora](const auto& par) { return par.value().inicio + mJanela <= agora; });
    // Still full: a flood of names never seen; the oldest records go first.
    while (mRegistros.size() >= kChaves) {
        auto maisAntigo = mRegistros.begin();
        for (auto it = mRegistros.begin(); it != mRegistros.end(); ++it) {
            if (it->inicio < maisAntigo->inicio) {
                maisAntigo = it;
            }
        }
        mRegistros.erase(maisAntigo);
    }
}
