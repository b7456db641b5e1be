/*
 * Keeps the web sessions and the failed-login counts in memory, each table behind its own mutex
 * and timed by an injectable millisecond clock. SessoesWeb maps the SHA-256 digest of each random
 * token to its session: abre creates the token and its CSRF secret, valida checks a token and
 * slides its expiry, and verificada and encerra touch or drop a session. LimiteTentativas counts
 * failures per key: falhou records one, espera turns the count into a hold that doubles with each
 * further failure, and desconta and acertou undo it. Both tables are bounded: expired entries are
 * swept as new ones come, and if the table is still full the nearest-to-expire or oldest entry
 * goes.
 */
#include "web/uSessoesWeb.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <chrono>

namespace {

// The same token always gives the same 32-byte key, so lookups work without storing the token.
QByteArray digesto(const QByteArray& token) {
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

} // namespace

// Counts from an arbitrary start of steady_clock, so only differences matter and a change of the
// wall clock moves no expiry.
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

// Eight 32-bit words fill 32 bytes; base64url without padding turns them into 43 characters that
// fit a cookie or a header as they are.
QByteArray SessoesWeb::NovoSegredo() {
    std::array<quint32, 8> bytes{};
    QRandomGenerator::system()->fillRange(bytes.data(), bytes.size());
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), sizeof(bytes))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Different lengths return at once, so only the length can show. Inputs of equal length are read
// to the end, ORing each byte's difference, so the time does not depend on where they first
// differ.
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

SessoesWeb::Aberta SessoesWeb::abre(int idUsuario, const QString& usuario,
                                    const QByteArray& marca) {
    // Both secrets are made before the lock is taken, which keeps the system random source out of
    // the critical section.
    Aberta nova{NovoSegredo(), NovoSegredo()};
    const std::lock_guard trava(mTrava);
    const qint64 agora = mRelogio();
    // Expired sessions are swept first, so they neither count against the limits below nor get
    // chosen to give way.
    limpa(agora);
    // The session closest to its end gives way: the user's own when the user has the most
    // allowed, any when the table is full even without the expired ones.
    const auto abreEspaco = [this](const std::function<bool(const SessaoWeb&)>& entre) {
        // Among the sessions the predicate picks, the one with the earliest expiry is erased; if
        // none is picked, nothing is.
        auto proxima = mSessoes.end();
        for (auto it = mSessoes.begin(); it != mSessoes.end(); ++it) {
            if (entre(*it) && (proxima == mSessoes.end() || it->expira < proxima->expira)) {
                proxima = it;
            }
        }
        if (proxima != mSessoes.end()) {
            mSessoes.erase(proxima);
        }
    };
    const auto doUsuario = [idUsuario](const SessaoWeb& s) { return s.idUsuario == idUsuario; };
    // Example with kPorUsuario at 10: a user with 10 live sessions who logs in loses the one
    // expiring first and ends with 10 again.
    if (std::count_if(mSessoes.cbegin(), mSessoes.cend(), doUsuario) >= kPorUsuario) {
        abreEspaco(doUsuario);
    }
    // The table is at most kMaximo before the insert below and one less after this removal, so it
    // never grows past kMaximo.
    if (mSessoes.size() >= kMaximo) {
        abreEspaco([](const SessaoWeb&) { return true; });
    }
    // expira starts a full duration from now, and verificada starts at now because the login has
    // just found the user's row.
    mSessoes.insert(digesto(nova.token),
                    SessaoWeb{idUsuario, usuario, nova.csrf, agora + mDuracao, marca, agora});
    return nova;
}

void SessoesWeb::verificada(const QByteArray& token) {
    const std::lock_guard trava(mTrava);
    const auto it = mSessoes.find(digesto(token));
    if (it != mSessoes.end()) {
        // An unknown token is ignored, and the expiry is neither checked nor moved here.
        it->verificada = mRelogio();
    }
}

std::optional<SessaoWeb> SessoesWeb::valida(const QByteArray& token) {
    // An empty token is refused without taking the lock.
    if (token.isEmpty()) {
        return std::nullopt;
    }
    const std::lock_guard trava(mTrava);
    const qint64 agora = mRelogio();
    const auto it = mSessoes.find(digesto(token));
    if (it == mSessoes.end()) {
        return std::nullopt;
    }
    // An expired session is erased on the spot. A live one has its expiry slid to now plus the
    // duration, 8 h from this request with the default, and a copy is returned.
    if (it->expira <= agora) {
        mSessoes.erase(it);
        return std::nullopt;
    }
    it->expira = agora + mDuracao;
    return *it;
}

void SessoesWeb::encerra(const QByteArray& token) {
    const std::lock_guard trava(mTrava);
    // Removing an unknown token does nothing.
    mSessoes.remove(digesto(token));
}

// Called by abre while holding mTrava; an expiry equal to now counts as expired, as in valida.
void SessoesWeb::limpa(qint64 agora) {
    mSessoes.removeIf([agora](const auto& par) { return par.value().expira <= agora; });
}

// The hold is capped at the window, because a record is forgotten a window after its last failure
// and a longer hold could never be served.
LimiteTentativas::LimiteTentativas(int maximo, qint64 janela, qint64 esperaInicial,
                                   qint64 esperaMaxima, RelogioWeb relogio)
    : mMaximo(maximo)
    , mJanela(janela)
    , mEsperaInicial(esperaInicial)
    , mEsperaMaxima(std::min(esperaMaxima, janela))
    , mRelogio(std::move(relogio)) {}

qint64 LimiteTentativas::espera(const QString& chave) {
    const std::lock_guard trava(mTrava);
    const qint64 agora = mRelogio();
    const auto it = mRegistros.find(chave);
    if (it == mRegistros.end()) {
        return 0;
    }
    // A record quiet for a whole window is dropped, and the key is free again.
    if (it->ultima + mJanela <= agora) {
        mRegistros.erase(it);
        return 0;
    }
    if (it->falhas < mMaximo) {
        return 0;
    }
    // Example with maximo 5, an initial hold of 1 s and a maximum of 60 s: 5 failures hold 1 s, 6
    // hold 2 s, 7 hold 4 s, and from 11 on the cap of 60 s applies (the shift gives 64 s).
    const int dobras = std::min(it->falhas - mMaximo, 30);
    const qint64 atraso = std::min(mEsperaMaxima, mEsperaInicial << dobras);
    // The hold runs from the last failure; this returns what is left of it, never less than zero.
    return std::max<qint64>(0, it->ultima + atraso - agora);
}

void LimiteTentativas::falhou(const QString& chave) {
    const std::lock_guard trava(mTrava);
    const qint64 agora = mRelogio();
    // The sweep runs only when the table is full, so a usual failure costs one lookup.
    if (mRegistros.size() >= kChaves) {
        limpa(agora);
    }
    // operator[] creates a zeroed record for a new key. A record past its window that espera has
    // not yet dropped starts over from zero instead of adding to old failures.
    Registro& r = mRegistros[chave];
    if (r.falhas > 0 && r.ultima + mJanela <= agora) {
        r = Registro{};
    }
    ++r.falhas;
    r.ultima = agora;
}

void LimiteTentativas::desconta(const QString& chave) {
    const std::lock_guard trava(mTrava);
    const auto it = mRegistros.find(chave);
    // Takes back one failure and forgets the key when none remain; an unknown key is left alone.
    if (it != mRegistros.end() && --it->falhas <= 0) {
        mRegistros.erase(it);
    }
}

void LimiteTentativas::acertou(const QString& chave) {
    const std::lock_guard trava(mTrava);
    mRegistros.remove(chave);
}

void LimiteTentativas::limpa(qint64 agora) {
    // Records past their window go first, so the linear scans below run only when every remaining
    // record is recent.
    mRegistros.removeIf(
        [this, agora](const auto& par) { return par.value().ultima + mJanela <= agora; });
    // Still full: a flood of names never seen; the oldest records go first.
    while (mRegistros.size() >= kChaves) {
        auto maisAntigo = mRegistros.begin();
        for (auto it = mRegistros.begin(); it != mRegistros.end(); ++it) {
            if (it->ultima < maisAntigo->ultima) {
                maisAntigo = it;
            }
        }
        mRegistros.erase(maisAntigo);
    }
}
