#pragma once

// The order pad's HTTP interface, apart from the HTTP library: the pages, the login and its
// session, and the JSON routes over the data modules of the thread that serves the request.
#include "web/uRegistroWeb.h"
#include "web/uSessoesWeb.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <mutex>
#include <optional>
#include <utility>

class TDmTrevalo;
class TDmClientes;

struct PedidoHttp {
    QByteArray metodo;
    QString caminho;
    QHash<QString, QString> consulta;
    QByteArray cookie;
    QByteArray csrf; // X-CSRF-Token
    QByteArray tipoConteudo;
    QByteArray origem; // Origin, when the browser sends it
    QByteArray host;
    QString endereco; // the peer's address
    QByteArray corpo;
};

struct RespostaHttp {
    int status = 200;
    QByteArray tipo;
    QByteArray corpo;
    QList<std::pair<QByteArray, QByteArray>> cabecalhos;
};

// The data modules of the serving thread, on its own connection.
struct ModulosWeb {
    TDmTrevalo& trevalo;
    TDmClientes& clientes;
};

inline constexpr qsizetype kCorpoMaximo = 64 * 1024;
// Failed logins of one name from one address before that pair is held, and of one address
// whatever the name; held for a minute, doubling with each further failure up to the window.
inline constexpr int kFalhasPorUsuario = 5;
inline constexpr int kFalhasPorEndereco = 20;
inline constexpr qint64 kJanelaFalhas = 15LL * 60 * 1000;
// Failed logins of one name from every address before each further try of it waits: a guesser
// spread over many phones is slowed down, and the waiter who owns the name waits a few seconds
// at most.
inline constexpr int kFalhasPorNome = 10;
inline constexpr qint64 kEsperaMaximaPorNome = 30LL * 1000;
// How often a session is checked against the user table: a user deactivated, removed or given
// another password loses the phone within this time.
inline constexpr qint64 kReverificacaoSessao = 2LL * 60 * 1000;

// The headers of every answer: no sniffing, no referrer, the pages' own sources only, no cache.
QList<std::pair<QByteArray, QByteArray>> CabecalhosSeguranca();
// The JSON answer of a request refused with this status before it reached the interface.
RespostaHttp RespostaDeErroHttp(int status);

// Shared by every serving thread: the sessions and the count of failed logins.
class ApiMesas {
public:
    explicit ApiMesas(bool https, RelogioWeb relogio = RelogioMonotonico(),
                      RegistroWeb registro = RegistroPadraoWeb());

    RespostaHttp atende(const PedidoHttp& pedido, ModulosWeb modulos);

    SessoesWeb& sessoes() { return mSessoes; }

private:
    RespostaHttp rota(const PedidoHttp& pedido, ModulosWeb modulos);
    RespostaHttp comSessao(const PedidoHttp& pedido, const SessaoWeb& sessao,
                           const QByteArray& token, ModulosWeb modulos);
    RespostaHttp login(const PedidoHttp& pedido, ModulosWeb modulos);
    // The session of the request's cookie, checked against the user table when due.
    std::optional<SessaoWeb> sessaoValida(const QByteArray& token, ModulosWeb modulos);

    bool mHttps;
    RelogioWeb mRelogio;
    RegistroWeb mRegistro;
    SessoesWeb mSessoes;
    // The holds on failed logins: one name from one address, one address, one name. The check of
    // all three and the count of a try are one step under mTravaLogin, so that tries sent at once
    // cannot all pass before the first is counted.
    std::mutex mTravaLogin;
    LimiteTentativas mPorUsuario;
    LimiteTentativas mPorEndereco;
    LimiteTentativas mPorNome;
};
