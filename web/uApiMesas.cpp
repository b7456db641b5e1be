/*
 * Turns a parsed HTTP request into the order pad's answer. atende wraps rota, turns database
 * errors into 503 and other exceptions into 500 JSON answers, and adds any security headers the
 * answer lacks. rota serves the fixed pages and checks the method, size, content type and origin
 * of writes. It sends /api/login to login; every other /api route needs a valid session cookie,
 * and on POST the session's CSRF mark, before comSessao picks the route. login checks three
 * failure limits under one lock, verifies the password and opens the session whose cookie later
 * answers renew.
 */
#include "web/uApiMesas.h"

#include "data/uDmClientes.h"
#include "data/uDmTrevalo.h"
#include "data/uVerificaLogin.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbErro.h"
#include "web/uConsultasWeb.h"
#include "web/uPedidoMesa.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <exception>

namespace {

// The cookie that carries the session token; a token longer than kTamanhoToken is treated as
// absent.
const QByteArray kCookie = QByteArrayLiteral("cm_sessao");
constexpr qsizetype kTamanhoToken = 128;

// The pages, from the program's resources.
struct Pagina {
    const char* caminho;
    const char* recurso;
    const char* tipo;
};
// Only these exact paths are pages: any other path outside /api/ is 404, and a page asked for with
// a method other than GET is 405.
constexpr Pagina kPaginas[] = {
    {"/", ":/web/index.html", "text/html; charset=utf-8"},
    {"/app.js", ":/web/app.js", "text/javascript; charset=utf-8"},
    {"/estilo.css", ":/web/estilo.css", "text/css; charset=utf-8"},
    {"/icone.svg", ":/web/icone.svg", "image/svg+xml"},
};

// Every JSON answer is compact and sets Cache-Control: no-store itself, so atende's header check
// finds it already defined.
RespostaHttp json(const RespostaApi& r) {
    return {r.status,
            QByteArrayLiteral("application/json; charset=utf-8"),
            QJsonDocument(r.corpo).toJson(QJsonDocument::Compact),
            {{QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")}}};
}

RespostaHttp erro(int status, const QString& codigo, const QString& mensagem) {
    return json(ErroApi(status, codigo, mensagem));
}

// A name as typed, fit for one line of the record.
QString paraORegistro(const QString& texto) {
    // Each non-printable character, a line break among them, becomes ?, so a typed name cannot
    // start a new line in the record.
    QString limpo = texto;
    for (QChar& c : limpo) {
        if (!c.isPrint()) {
            c = QLatin1Char('?');
        }
    }
    return limpo;
}

// The same answer for a token that is missing, too long, unknown, expired or dropped by
// re-verification, so the phone's only way on is a new login.
RespostaHttp sessaoEncerrada() {
    return erro(401, QStringLiteral("sessao"),
                QStringLiteral("Sessão encerrada ou expirada. Entre novamente."));
}

// What the phone reads of a database error: the program's own messages and the ones a waiter
// can act on; the engine's words only in the server's record.
QString textoParaOTelefone(const fb::Erro& e) {
    const QString texto = TextoErroBanco(e);
    // A nonzero engine code or a SQLSTATE marks the error as the engine's. If the program's text
    // then contains the engine's message, the phone gets a generic text, and atende records the
    // real one.
    const bool doMotor = e.codigo() != 0 || !e.sqlState().isEmpty();
    if (doMotor && texto.contains(e.mensagem())) {
        return QStringLiteral("O banco de dados não concluiu a operação. Tente novamente; se o "
                              "erro continuar, chame o suporte.");
    }
    return texto;
}

QByteArray tokenDoCookie(const QByteArray& cookie) {
    // Splits a header such as "a=1; cm_sessao=XYZ" at semicolons and takes the first part with the
    // cookie's name. XYZ is returned unless it is longer than 128 bytes.
    for (const QByteArray& parte : cookie.split(';')) {
        const QByteArray p = parte.trimmed();
        if (p.startsWith(kCookie + '=')) {
            const QByteArray token = p.mid(kCookie.size() + 1);
            return token.size() <= kTamanhoToken ? token : QByteArray();
        }
    }
    return {};
}

QByteArray cookieSessao(const QByteArray& token, qint64 duracao, bool https) {
    // Max-Age is in seconds, from a duration in milliseconds: 1800000 gives 1800. An empty token
    // with 0, as logout sends, makes the browser drop the cookie.
    QByteArray c = kCookie + '=' + token + "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" +
                   QByteArray::number(duracao / 1000);
    if (https) {
        c += "; Secure";
    }
    return c;
}

// A write from a page of another site: the browser names the page's origin, and it must be this
// service's own.
bool origemAlheia(const PedidoHttp& p, bool https) {
    if (p.origem.isEmpty()) {
        return false;
    }
    return p.origem !=
           (https ? QByteArrayLiteral("https://") : QByteArrayLiteral("http://")) + p.host;
}

std::optional<int> idDoCaminho(const QString& texto) {
    // Matches 1 to 10 digits with no leading zero. The range test then drops values above INT_MAX:
    // 2147483647 is an id, 2147483648 is not.
    static const QRegularExpression numero(QStringLiteral("^[1-9][0-9]{0,9}$"));
    if (!numero.match(texto).hasMatch()) {
        return std::nullopt;
    }
    const qint64 id = texto.toLongLong();
    return id <= INT_MAX ? std::optional<int>(static_cast<int>(id)) : std::nullopt;
}

RespostaHttp pagina(const Pagina& p) {
    QFile f(QString::fromLatin1(p.recurso));
    // A resource that cannot be opened answers 404, like an unknown path.
    if (!f.open(QIODevice::ReadOnly)) {
        return erro(404, QStringLiteral("nao_encontrado"),
                    QStringLiteral("Página não encontrada."));
    }
    // Pages set Cache-Control: no-cache themselves, so atende keeps it instead of adding the
    // security list's no-store.
    return {200,
            p.tipo,
            f.readAll(),
            {{QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache")}}};
}

// A minute in milliseconds, used as the first hold of the pair and address limits.
constexpr qint64 kMinuto = 60LL * 1000;

} // namespace

QList<std::pair<QByteArray, QByteArray>> CabecalhosSeguranca() {
    return {{QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff")},
            {QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer")},
            {QByteArrayLiteral("Content-Security-Policy"),
             QByteArrayLiteral("default-src 'self'; img-src 'self' data:; "
                               "frame-ancestors 'none'; form-action 'self'")},
            {QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")}};
}

RespostaHttp RespostaDeErroHttp(int status) {
    struct Erro {
        int status;
        const char* codigo;
        const char* mensagem;
    };
    static const Erro kErros[] = {
        {400, "pedido_invalido", "Pedido inválido."},
        {404, "nao_encontrado", "Página não encontrada."},
        {405, "metodo", "Método não aceito."},
        {413, "corpo_grande", "Pedido grande demais."},
        {414, "endereco_grande", "Endereço grande demais."},
        {416, "intervalo", "Intervalo pedido inválido."},
        {503, "banco", "Sem conexão com o banco de dados. Tente novamente."},
    };
    // A status missing from the table gets a generic answer: below 500 it is pedido_invalido, so
    // 415 would read Pedido inválido; from 500 up it is interno.
    for (const Erro& e : kErros) {
        if (e.status == status) {
            return erro(status, QString::fromLatin1(e.codigo), QString::fromUtf8(e.mensagem));
        }
    }
    return erro(status,
                status < 500 ? QStringLiteral("pedido_invalido") : QStringLiteral("interno"),
                status < 500 ? QStringLiteral("Pedido inválido.")
                             : QStringLiteral("Erro interno do serviço. Tente novamente."));
}

// The three limits differ in their third and fourth arguments. mPorNome gets 1000 ms and
// kEsperaMaximaPorNome where the others get a minute and the window, so a name's shared hold stays
// in seconds.
ApiMesas::ApiMesas(bool https, RelogioWeb relogio, RegistroWeb registro)
    : mHttps(https)
    , mRelogio(relogio)
    , mRegistro(std::move(registro))
    , mSessoes(SessoesWeb::kDuracaoPadrao, relogio)
    , mPorUsuario(kFalhasPorUsuario, kJanelaFalhas, kMinuto, kJanelaFalhas, relogio)
    , mPorEndereco(kFalhasPorEndereco, kJanelaFalhas, kMinuto, kJanelaFalhas, relogio)
    , mPorNome(kFalhasPorNome, kJanelaFalhas, 1000, kEsperaMaximaPorNome, relogio) {}

RespostaHttp ApiMesas::atende(const PedidoHttp& pedido, ModulosWeb modulos) {
    RespostaHttp r;
    try {
        r = rota(pedido, modulos);
    } catch (const fb::Erro& e) {
        mRegistro(QStringLiteral("%1 %2: erro do banco de dados: %3")
                      .arg(QString::fromLatin1(pedido.metodo), pedido.caminho, e.mensagem()));
        r = erro(503, QStringLiteral("banco"), textoParaOTelefone(e));
    } catch (const std::exception& e) {
        mRegistro(QStringLiteral("%1 %2: erro interno: %3")
                      .arg(QString::fromLatin1(pedido.metodo), pedido.caminho,
                           QString::fromUtf8(e.what())));
        r = erro(500, QStringLiteral("interno"),
                 QStringLiteral("Erro interno do serviço. Tente novamente."));
    }
    // A header the route already set wins, such as a page's Cache-Control; only the security
    // headers still missing are appended.
    for (const auto& cabecalho : CabecalhosSeguranca()) {
        const bool definido =
            std::any_of(r.cabecalhos.cbegin(), r.cabecalhos.cend(),
                        [&cabecalho](const auto& c) { return c.first == cabecalho.first; });
        if (!definido) {
            r.cabecalhos.append(cabecalho);
        }
    }
    return r;
}

std::optional<SessaoWeb> ApiMesas::sessaoValida(const QByteArray& token, ModulosWeb modulos) {
    std::optional<SessaoWeb> sessao = mSessoes.valida(token);
    // The user table is read only once the last check is kReverificacaoSessao old, so most
    // requests run no query. A mark that differs from the session's ends the session at once.
    if (sessao && mRelogio() - sessao->verificada >= kReverificacaoSessao) {
        if (MarcaUsuario(modulos.clientes.conexao(), sessao->idUsuario) != sessao->marca) {
            mSessoes.encerra(token);
            mRegistro(QStringLiteral("sessão de %1 encerrada: usuário desativado, removido ou "
                                     "com outra senha")
                          .arg(sessao->usuario));
            return std::nullopt;
        }
        mSessoes.verificada(token);
    }
    return sessao;
}

RespostaHttp ApiMesas::rota(const PedidoHttp& p, ModulosWeb modulos) {
    const bool get = p.metodo == "GET";
    const bool post = p.metodo == "POST";
    if (!p.caminho.startsWith(QLatin1String("/api/"))) {
        for (const Pagina& pg : kPaginas) {
            if (p.caminho == QLatin1String(pg.caminho)) {
                return get ? pagina(pg)
                           : erro(405, QStringLiteral("metodo"),
                                  QStringLiteral("Método não aceito."));
            }
        }
        return erro(404, QStringLiteral("nao_encontrado"),
                    QStringLiteral("Página não encontrada."));
    }
    // Outside the page paths, only GET and POST reach the API routes.
    if (!get && !post) {
        return erro(405, QStringLiteral("metodo"), QStringLiteral("Método não aceito."));
    }
    if (post) {
        // Size, content type and origin are checked before the session is looked up, so a refused
        // write never reaches the session or the database.
        if (p.corpo.size() > kCorpoMaximo) {
            return erro(413, QStringLiteral("corpo_grande"),
                        QStringLiteral("Pedido grande demais."));
        }
        // A prefix test, so application/json; charset=utf-8 passes.
        if (!p.tipoConteudo.startsWith("application/json")) {
            return erro(415, QStringLiteral("tipo_conteudo"),
                        QStringLiteral("O pedido deve ser enviado como JSON."));
        }
        if (origemAlheia(p, mHttps)) {
            return erro(403, QStringLiteral("origem"),
                        QStringLiteral("Pedido vindo de outra página recusado."));
        }
    }
    // Login is the only API route served without a session; a GET to it is 405.
    if (p.caminho == QLatin1String("/api/login")) {
        return post ? login(p, modulos)
                    : erro(405, QStringLiteral("metodo"), QStringLiteral("Método não aceito."));
    }

    const QByteArray token = tokenDoCookie(p.cookie);
    const std::optional<SessaoWeb> sessao = sessaoValida(token, modulos);
    if (!sessao) {
        return sessaoEncerrada();
    }
    // A POST must carry the session's mark in X-CSRF-Token; a missing or different mark is refused
    // even with a valid cookie.
    if (post && !SessoesWeb::Iguais(p.csrf, sessao->csrf)) {
        return erro(403, QStringLiteral("csrf"),
                    QStringLiteral("Pedido sem a marca da sessão. Recarregue a página."));
    }
    RespostaHttp r = comSessao(p, *sessao, token, modulos);
    // A route that set its own cookie, such as logout's clearing one, keeps it. Every other answer
    // gets the token's cookie again with the full Max-Age.
    const bool temCookie = std::any_of(r.cabecalhos.cbegin(), r.cabecalhos.cend(),
                                       [](const auto& c) { return c.first == "Set-Cookie"; });
    if (!temCookie) {
        // The session was renewed by this use: so is the phone's cookie.
        r.cabecalhos.append(
            {QByteArrayLiteral("Set-Cookie"), cookieSessao(token, mSessoes.duracao(), mHttps)});
    }
    return r;
}

RespostaHttp ApiMesas::comSessao(const PedidoHttp& p, const SessaoWeb& sessao,
                                 const QByteArray& token, ModulosWeb modulos) {
    const bool get = p.metodo == "GET";
    const bool post = p.metodo == "POST";
    if (p.caminho == QLatin1String("/api/sessao") && get) {
        return json({200, QJsonObject{{QStringLiteral("usuario"), sessao.usuario},
                                      {QStringLiteral("csrf"), QString::fromLatin1(sessao.csrf)}}});
    }
    if (p.caminho == QLatin1String("/api/logout") && post) {
        mSessoes.encerra(token);
        RespostaHttp r = json({200, QJsonObject{{QStringLiteral("saiu"), true}}});
        r.cabecalhos.append({QByteArrayLiteral("Set-Cookie"), cookieSessao({}, 0, mHttps)});
        return r;
    }
    if (p.caminho == QLatin1String("/api/mesas") && get) {
        return json(ListaMesasWeb(modulos.trevalo.conexao()));
    }
    if (p.caminho.startsWith(QLatin1String("/api/mesas/")) && get) {
        // mid(11) drops the 11 characters of /api/mesas/, so /api/mesas/12 reads 12. Both
        // /api/mesas/012 and /api/mesas/12/x give no id and a 404.
        const std::optional<int> id = idDoCaminho(p.caminho.mid(11));
        if (!id) {
            return erro(404, QStringLiteral("mesa_inexistente"), QStringLiteral("Mesa inválida."));
        }
        return json(ItensMesaWeb(modulos.trevalo.conexao(), *id));
    }
    if (p.caminho == QLatin1String("/api/produtos") && get) {
        // The query's tipo defaults to descricao, and composto is true only when given as 1.
        return json(
            BuscaProdutosWeb(modulos.trevalo.conexao(), modulos.trevalo.sSessao.IDEmpresa,
                             p.consulta.value(QStringLiteral("texto")),
                             p.consulta.value(QStringLiteral("tipo"), QStringLiteral("descricao")),
                             p.consulta.value(QStringLiteral("composto")) == QLatin1String("1")));
    }
    if (p.caminho == QLatin1String("/api/enviar") && post) {
        std::variant<PedidoMesa, RespostaApi> lido = LePedidoMesa(p.corpo);
        // LePedidoMesa gives either the order or a ready refusal, and the refusal is sent as it
        // stands.
        if (const auto* recusa = std::get_if<RespostaApi>(&lido)) {
            return json(*recusa);
        }
        // The production tickets name the waiter the order came from.
        modulos.trevalo.sSessao.Usuario = sessao.usuario;
        return json(EnviaPedidoMesa(modulos.trevalo, std::get<PedidoMesa>(lido), sessao.idUsuario));
    }
    return erro(404, QStringLiteral("nao_encontrado"), QStringLiteral("Rota desconhecida."));
}

RespostaHttp ApiMesas::login(const PedidoHttp& p, ModulosWeb modulos) {
    QJsonParseError erroJson{};
    const QJsonDocument doc = QJsonDocument::fromJson(p.corpo, &erroJson);
    const QJsonObject o = doc.object();
    const QJsonValue usuario = o.value(QStringLiteral("usuario"));
    const QJsonValue senha = o.value(QStringLiteral("senha"));
    // The body must be an object with exactly the keys usuario and senha, both strings. The user
    // must be non-empty and at most 20 characters, the password at most 50; an extra key is
    // refused too.
    if (erroJson.error != QJsonParseError::NoError || !doc.isObject() || o.size() != 2 ||
        !usuario.isString() || !senha.isString() || usuario.toString().isEmpty() ||
        usuario.toString().size() > 20 || senha.toString().size() > 50) {
        return erro(400, QStringLiteral("pedido_invalido"),
                    QStringLiteral("Informe o usuário e a senha."));
    }
    // The counts are keyed on the name as NomeComoOBancoCompara returns it, so spellings it maps
    // together share one count.
    const QString nome = NomeComoOBancoCompara(usuario.toString());
    const QString par = nome + QLatin1Char('|') + p.endereco;
    const QString quem = QStringLiteral("\"%1\" de %2").arg(paraORegistro(nome), p.endereco);
    {
        // The holds are checked and the try counted as a failure in one step; a right password
        // takes the count back below.
        const std::lock_guard trava(mTravaLogin);
        // The longest of the three holds decides. Rounding up, 1500 ms becomes 2 s; 90000 ms
        // becomes 90 s, shown as (90+59)/60 = 2 minutes with Retry-After: 90.
        const qint64 espera = std::max(
            {mPorUsuario.espera(par), mPorEndereco.espera(p.endereco), mPorNome.espera(nome)});
        if (espera > 0) {
            mRegistro(QStringLiteral("login de %1 segurado por %2 s")
                          .arg(quem)
                          .arg((espera + 999) / 1000));
            const qint64 segundos = (espera + 999) / 1000;
            RespostaHttp r = erro(
                429, QStringLiteral("tentativas"),
                segundos < 60 ? QStringLiteral("Muitas tentativas sem sucesso. Tente de novo em %1 "
                                               "segundo(s).")
                                    .arg(segundos)
                              : QStringLiteral("Muitas tentativas sem sucesso. Tente de novo em %1 "
                                               "minuto(s).")
                                    .arg((segundos + 59) / 60));
            r.cabecalhos.append({QByteArrayLiteral("Retry-After"), QByteArray::number(segundos)});
            return r;
        }
        mPorUsuario.falhou(par);
        mPorEndereco.falhou(p.endereco);
        mPorNome.falhou(nome);
    }
    // An empty password opens nothing here, even for a user stored without one.
    const LoginVerificado l = senha.toString().isEmpty()
                                  ? LoginVerificado{}
                                  : VerificaLogin(modulos.clientes, nome, senha.toString());
    // Desativado answers 403. Any other refusal answers 401 with one text for an unknown user and
    // a wrong password alike, and the try stays counted as a failure.
    if (l.resultado != LoginVerificado::Resultado::Aceito) {
        const bool desativado = l.resultado == LoginVerificado::Resultado::Desativado;
        mRegistro(QStringLiteral("login recusado: %1 (%2)")
                      .arg(quem, desativado ? QStringLiteral("usuário desativado")
                                            : QStringLiteral("usuário ou senha inválidos")));
        return desativado ? erro(403, QStringLiteral("usuario_desativado"),
                                 QStringLiteral("Usuário Desativado. verifique!!!"))
                          : erro(401, QStringLiteral("login_recusado"),
                                 QStringLiteral("Usuário ou senha inválidos. Verifique!!!"));
    }
    {
        // Taken under the same lock as the counting above, so it cannot interleave with another
        // try's check and count.
        const std::lock_guard trava(mTravaLogin);
        mPorUsuario.acertou(par);
        mPorEndereco.desconta(p.endereco);
        mPorNome.desconta(nome);
    }
    // The session keeps the user's mark for sessaoValida to compare later. The csrf sent back here
    // must return as X-CSRF-Token on every POST.
    const SessoesWeb::Aberta aberta = mSessoes.abre(l.idUsuario, l.usuario, l.marca);
    RespostaHttp r =
        json({200, QJsonObject{{QStringLiteral("usuario"), l.usuario},
                               {QStringLiteral("csrf"), QString::fromLatin1(aberta.csrf)}}});
    r.cabecalhos.append(
        {QByteArrayLiteral("Set-Cookie"), cookieSessao(aberta.token, mSessoes.duracao(), mHttps)});
    return r;
}
