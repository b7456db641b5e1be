#pragma once

// The order pad's HTTP interface, apart from the HTTP library: the pages, the login and its
// session, and the JSON routes over the data modules of the thread that serves the request.
#include "web/uSessoesWeb.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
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
inline constexpr int kFalhasPorUsuario = 5;
inline constexpr int kFalhasPorEndereco = 20;
inline constexpr qint64 kJanelaFalhas = 15LL * 60 * 1000;

// Shared by every serving thread: the sessions and the count of failed logins.
class ApiMesas {
public:
    explicit ApiMesas(bool https, RelogioWeb relogio = RelogioMonotonico());

    RespostaHttp atende(const PedidoHttp& pedido, ModulosWeb modulos);

    SessoesWeb& sessoes() { return mSessoes; }

private:
    RespostaHttp rota(const PedidoHttp& pedido, ModulosWeb modulos);
    RespostaHttp login(const PedidoHttp& pedido, ModulosWeb modulos);

    bool mHttps;
    SessoesWeb mSessoes;
    LimiteTentativas mPorUsuario;
    LimiteTentativas mPorEndereco;
};
