#pragma once

// The order pad's sessions: random tokens that name a logged-in user for a while, each with its
// own token against cross-site requests, and the count of failed logins that holds back a
// guesser.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <mutex>
#include <optional>

// Milliseconds of a monotonic clock; tests give their own.
using RelogioWeb = std::function<qint64()>;
RelogioWeb RelogioMonotonico();

struct SessaoWeb {
    int idUsuario = 0;
    QString usuario;
    QByteArray csrf; // sent back on every write
    qint64 expira = 0;
    QByteArray marca;      // the user's row as the login found it (see MarcaUsuario)
    qint64 verificada = 0; // when the row was last found so
};

// The sessions of the running service, shared by its threads. Only a digest of each token is
// kept: the token itself lives in the phone's cookie.
class SessoesWeb {
public:
    static constexpr qint64 kDuracaoPadrao = 8LL * 3600 * 1000; // a shift, renewed by use
    static constexpr qsizetype kMaximo = 2000;
    // Sessions of one user: a further login ends that user's oldest one, so that logging in
    // again and again never pushes other users' phones out.
    static constexpr qsizetype kPorUsuario = 10;

    explicit SessoesWeb(qint64 duracao = kDuracaoPadrao, RelogioWeb relogio = RelogioMonotonico());

    struct Aberta {
        QByteArray token;
        QByteArray csrf;
    };
    Aberta abre(int idUsuario, const QString& usuario, const QByteArray& marca = {});
    // The session of a token, its expiry moved on; empty for an unknown, ended or expired one.
    std::optional<SessaoWeb> valida(const QByteArray& token);
    // The session's user was found as at the login just now.
    void verificada(const QByteArray& token);
    qint64 duracao() const { return mDuracao; }
    void encerra(const QByteArray& token);

    // Whether two secrets are equal, in a time that does not tell where they differ.
    static bool Iguais(const QByteArray& a, const QByteArray& b);
    // 32 bytes of the system's random source, in base64url without padding.
    static QByteArray NovoSegredo();

private:
    void limpa(qint64 agora);

    qint64 mDuracao;
    RelogioWeb mRelogio;
    std::mutex mTrava;
    QHash<QByteArray, SessaoWeb> mSessoes;
};

// Failed logins per key (a user name, an address, or both): from the `maximo`-th failure on, the
// key is held after each failure, first for `esperaInicial`, twice as long with each further
// failure, at most `esperaMaxima`. A key quiet for the window is forgotten. Holding grows with
// the guessing instead of shutting the key out for a fixed time, so that a waiter whose name a
// guesser tried is slowed at most by the hold of the key the guesser shares with him.
class LimiteTentativas {
public:
    static constexpr qsizetype kChaves = 10000;

    LimiteTentativas(int maximo, qint64 janela, qint64 esperaInicial, qint64 esperaMaxima,
                     RelogioWeb relogio = RelogioMonotonico());

    // Milliseconds until the key may try again; 0 when it may now.
    qint64 espera(const QString& chave);
    void falhou(const QString& chave);
    // A try counted as failed before its outcome was known turned out right.
    void desconta(const QString& chave);
    // Forgets the key.
    void acertou(const QString& chave);

private:
    struct Registro {
        int falhas = 0;
        qint64 ultima = 0;
    };
    void limpa(qint64 agora);

    int mMaximo;
    qint64 mJanela;
    qint64 mEsperaInicial;
    qint64 mEsperaMaxima;
    RelogioWeb mRelogio;
    std::mutex mTrava;
    QHash<QString, Registro> mRegistros;
};
