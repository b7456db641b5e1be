/*
 * Simulates one waiter's phone against the web order pad's JSON interface. Telefone::executa waits
 * for the start time, then loops until the end time: it logs in when there is no session cookie,
 * reads the menu once, and sends one order per cycle through enviaPedido, which picks a table from
 * the board, builds the order with montaPedido and posts it under a fixed key until an answer
 * settles it. Every login and order is written to the Diario as a start line and an end line. A
 * process-wide atomic counter, raised by SIGUSR1 or CortaProximaResposta, makes the first try of
 * the next order drop its answer. ExecutaTelefone wires this together and prints the per-result
 * counts.
 */
#include "tools/simulador/uTelefoneSimulado.h"

#include "tools/simulador/uDiario.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QThread>
#include <atomic>
#include <csignal>
#include <httplib.h>
#include <optional>
#include <random>

namespace {

// Pending cuts: raised by the signal handler and by CortaProximaResposta, lowered once by the
// first try of an order, so each raise cuts exactly one answer.
std::atomic<int> gCortes{0};
// A signal handler may only touch lock-free atomics; the build stops on a platform where an int
// atomic would need a lock.
static_assert(std::atomic<int>::is_always_lock_free, "touched from a signal handler");

extern "C" void cortaNoSinal(int /*sinal*/) {
    gCortes.fetch_add(1);
}

// How long an order is sent again after the deadline while no answer comes.
constexpr qint64 kFolgaMs = 20000;
constexpr qint64 kPausaMs = 1000; // between tries
// Also the read timeout restored after a cut answer.
constexpr int kSegundosResposta = 15;

struct Produto {
    int id = 0;
    bool granel = false;
    bool principal = false; // a composite sale's main product
};

struct Resposta {
    int status = 0; // 0: no answer
    QJsonObject corpo;
};

class Telefone {
public:
    // The generator is seeded with opcoes.semente, so the same seed gives the same sequence of
    // draws; the client waits 3 s to connect, 15 s for an answer and 5 s to send.
    Telefone(const OpcoesTelefone& opcoes, Diario& diario)
        : mOpcoes(opcoes)
        , mDiario(diario)
        , mSorteio(opcoes.semente)
        , mCliente(opcoes.web.toStdString()) {
        mCliente.set_connection_timeout(3);
        mCliente.set_read_timeout(kSegundosResposta);
        mCliente.set_write_timeout(5);
    }

    void executa();
    QJsonObject resumo() const;

private:
    Resposta pede(const char* metodo, const std::string& caminho, const QJsonObject& corpo = {},
                  bool cortada = false);
    bool entra();
    bool leCardapio();
    void enviaPedido();
    QJsonObject montaPedido(const QJsonObject& mesa, QJsonArray& linhas);
    // Uniform in [0, limite - 1]; limite must be at least 1, which every caller guards by checking
    // its list is not empty.
    int sorteia(int limite) { return std::uniform_int_distribution<int>(0, limite - 1)(mSorteio); }
    void pausa(qint64 ms) const;
    QString novaChave();

    // Held by reference: the options must outlive the Telefone, as they do in ExecutaTelefone.
    const OpcoesTelefone& mOpcoes;
    Diario& mDiario;
    std::mt19937_64 mSorteio;
    httplib::Client mCliente;
    // Only the "name=value" part of the session cookie; empty means no session.
    std::string mCookie;
    std::string mCsrf;
    QList<Produto> mSimples;
    QList<Produto> mCompostos;
    // Raised by novaChave, so an order's key and its diary id share the number: for marca T1, the
    // third order gets key "T1-3-<16 hex digits>" and id "T1-3".
    int mSequencia = 0;
    int mLogins = 0;
    // Counts per "login <result>" and "enviar <result>", printed by resumo in key order.
    QMap<QString, qint64> mResultados;
};

// A negative wait, as when a deadline has already passed, returns at once.
void Telefone::pausa(qint64 ms) const {
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(ms, 0)));
}

// The random part is a 64-bit draw written as 16 zero-padded hex digits.
QString Telefone::novaChave() {
    return QStringLiteral("%1-%2-%3")
        .arg(mOpcoes.marca)
        .arg(++mSequencia)
        .arg(static_cast<quint64>(mSorteio()), 16, 16, QLatin1Char('0'));
}

// The session headers are sent only while there is a cookie; status 0 means httplib produced no
// result at all (no connection, a timeout, or a cut answer), and a body that is not a JSON object
// gives an empty corpo.
Resposta Telefone::pede(const char* metodo, const std::string& caminho, const QJsonObject& corpo,
                        bool cortada) {
    httplib::Headers cabecalhos;
    if (!mCookie.empty()) {
        cabecalhos.emplace("Cookie", mCookie);
        cabecalhos.emplace("X-CSRF-Token", mCsrf);
    }
    // A cut answer: the order leaves whole, and the phone stops listening at once.
    if (cortada) {
        // 0 s plus 1000 µs: the request is written whole, but the answer gets 1 ms, so the call
        // almost always ends with no result.
        mCliente.set_read_timeout(0, 1000);
    }
    httplib::Result r =
        std::string_view(metodo) == "GET"
            ? mCliente.Get(caminho, cabecalhos)
            : mCliente.Post(caminho, cabecalhos,
                            QJsonDocument(corpo).toJson(QJsonDocument::Compact).toStdString(),
                            "application/json");
    if (cortada) {
        mCliente.set_read_timeout(kSegundosResposta);
    }
    if (!r) {
        return {};
    }
    return {r->status, QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object()};
}

// Logs in, recorded as an operation of its own; answers whether the phone has a session.
bool Telefone::entra() {
    // Ids count logins per phone, as "T1-login-1", "T1-login-2"; the start line is written before
    // the request, so a killed phone leaves a login without an end.
    const QString id = QStringLiteral("%1-login-%2").arg(mOpcoes.marca).arg(++mLogins);
    mDiario.registra({{QStringLiteral("t"), Diario::agora()},
                      {QStringLiteral("fase"), QStringLiteral("inicio")},
                      {QStringLiteral("op"), QStringLiteral("login")},
                      {QStringLiteral("id"), id}});
    // Cleared first, so any failure leaves the phone without a session and makes entra answer
    // false.
    mCookie.clear();
    mCsrf.clear();
    httplib::Result r =
        mCliente.Post("/api/login",
                      QJsonDocument(QJsonObject{{QStringLiteral("usuario"), mOpcoes.usuario},
                                                {QStringLiteral("senha"), mOpcoes.senha}})
                          .toJson(QJsonDocument::Compact)
                          .toStdString(),
                      "application/json");
    QString resultado = QStringLiteral("desconhecido");
    QString mensagem;
    if (r) {
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
        if (r->status == 200) {
            const std::string cookie = r->get_header_value("Set-Cookie");
            // "a=b; Path=/" keeps "a=b"; without a ';' find gives npos and the whole header is
            // kept.
            mCookie = cookie.substr(0, cookie.find(';'));
            mCsrf = o.value(QStringLiteral("csrf")).toString().toStdString();
            resultado = QStringLiteral("confirmado");
        } else {
            // No response at all stays "desconhecido"; a 5xx is "falhou" and any other non-200
            // status is "recusado".
            resultado = r->status >= 500 ? QStringLiteral("falhou") : QStringLiteral("recusado");
            mensagem = o.value(QStringLiteral("mensagem")).toString();
        }
    }
    QJsonObject fim{{QStringLiteral("t"), Diario::agora()},
                    {QStringLiteral("fase"), QStringLiteral("fim")},
                    {QStringLiteral("op"), QStringLiteral("login")},
                    {QStringLiteral("id"), id},
                    {QStringLiteral("resultado"), resultado}};
    if (!mensagem.isEmpty()) {
        fim.insert(QStringLiteral("mensagem"), mensagem);
    }
    mDiario.registra(fim);
    ++mResultados[QStringLiteral("login ") + resultado];
    // A 200 without Set-Cookie leaves the cookie empty, which counts as no session.
    return !mCookie.empty();
}

// Reads the simple products, then the composite ones; any non-200 stops at once and answers false,
// and true needs at least one simple product, since every order draws from that list.
bool Telefone::leCardapio() {
    for (const bool composto : {false, true}) {
        const Resposta r = pede("GET", composto ? "/api/produtos?texto=&tipo=descricao&composto=1"
                                                : "/api/produtos?texto=&tipo=descricao");
        if (r.status != 200) {
            return false;
        }
        QList<Produto>& lista = composto ? mCompostos : mSimples;
        lista.clear();
        for (const QJsonValue& v : r.corpo.value(QStringLiteral("produtos")).toArray()) {
            const QJsonObject p = v.toObject();
            // Missing fields become 0 or false.
            lista.append({p.value(QStringLiteral("id")).toInt(),
                          p.value(QStringLiteral("granel")).toBool(),
                          p.value(QStringLiteral("principal")).toBool()});
        }
    }
    return !mSimples.isEmpty();
}

// An order for the table as the phone saw it: its items as the interface takes them, and in
// `linhas` each line as the table's account will hold it (product and quantity).
QJsonObject Telefone::montaPedido(const QJsonObject& mesa, QJsonArray& linhas) {
    // Adds to linhas what the account should hold and returns what the interface takes: a bulk
    // product sends 100 to 599 grams and holds grams/1000 (250 g holds 0.25); a plain simple
    // product sends and holds 1 to 3; a non-bulk product inside a composite sends only its id and
    // holds 1.
    const auto linha = [&](const Produto& p, bool composto) {
        QJsonObject l{{QStringLiteral("produto"), p.id}};
        double quant = 1;
        if (p.granel) {
            const int gramas = 100 + sorteia(500);
            l.insert(QStringLiteral("gramas"), gramas);
            quant = gramas / 1000.0;
        } else if (!composto) {
            quant = 1 + sorteia(3);
            l.insert(QStringLiteral("quant"), quant);
        }
        linhas.append(
            QJsonObject{{QStringLiteral("produto"), p.id}, {QStringLiteral("quant"), quant}});
        return l;
    };
    QJsonArray itens;
    QList<Produto> principais;
    QList<Produto> adicionais;
    // Composite products are split by their principal flag.
    for (const Produto& p : std::as_const(mCompostos)) {
        (p.principal ? principais : adicionais).append(p);
    }
    // A composite sale now and then: a main product and up to two additions.
    if (!principais.isEmpty() && sorteia(4) == 0) {
        QJsonArray composto{
            linha(principais.at(sorteia(static_cast<int>(principais.size()))), true)};
        for (int k = adicionais.isEmpty() ? 0 : sorteia(3); k > 0; --k) {
            composto.append(
                linha(adicionais.at(sorteia(static_cast<int>(adicionais.size()))), true));
        }
        itens.append(QJsonObject{{QStringLiteral("composto"), composto}});
    }
    // 1 to 3 draws, minus one when a composite is already there: an order without a composite has
    // 1 to 3 simple lines, one with a composite 0 to 2, so no order is empty.
    for (int k = 1 + sorteia(3) - (itens.isEmpty() ? 0 : 1); k > 0; --k) {
        itens.append(linha(mSimples.at(sorteia(static_cast<int>(mSimples.size()))), false));
    }
    return {{QStringLiteral("chave"), novaChave()},
            {QStringLiteral("mesa"), mesa.value(QStringLiteral("id")).toInt()},
            {QStringLiteral("conta"), mesa.value(QStringLiteral("conta")).toInt()},
            {QStringLiteral("itens"), itens}};
}

// One order: the board as the phone sees it, a table of it, and "Enviar" until an answer comes.
void Telefone::enviaPedido() {
    // The board is read fresh for each order; a 401 means the session was lost, so this cycle only
    // logs in again.
    const Resposta mesas = pede("GET", "/api/mesas");
    if (mesas.status == 401) {
        entra();
        return;
    }
    const QJsonArray lista = mesas.corpo.value(QStringLiteral("mesas")).toArray();
    // Any other failure or an empty board sends nothing and writes nothing to the diary.
    if (mesas.status != 200 || lista.isEmpty()) {
        return;
    }
    QJsonArray linhas;
    const QJsonObject pedido =
        montaPedido(lista.at(sorteia(static_cast<int>(lista.size()))).toObject(), linhas);
    const QString chave = pedido.value(QStringLiteral("chave")).toString();
    // mSequencia was raised by novaChave inside montaPedido, so the id has to be built after it to
    // match the key.
    const QString id = QStringLiteral("%1-%2").arg(mOpcoes.marca).arg(mSequencia);
    // The start line holds the table, account and expected lines before the first try, so a phone
    // killed mid-order still leaves what the verifier needs to judge it by its key.
    mDiario.registra({{QStringLiteral("t"), Diario::agora()},
                      {QStringLiteral("fase"), QStringLiteral("inicio")},
                      {QStringLiteral("op"), QStringLiteral("enviar")},
                      {QStringLiteral("id"), id},
                      {QStringLiteral("chave"), chave},
                      {QStringLiteral("mesa"), pedido.value(QStringLiteral("mesa"))},
                      {QStringLiteral("conta"), pedido.value(QStringLiteral("conta"))},
                      {QStringLiteral("itens"), linhas}});
    QString resultado = QStringLiteral("desconhecido");
    QJsonObject fim{{QStringLiteral("fase"), QStringLiteral("fim")},
                    {QStringLiteral("op"), QStringLiteral("enviar")},
                    {QStringLiteral("id"), id},
                    {QStringLiteral("chave"), chave},
                    {QStringLiteral("mesa"), pedido.value(QStringLiteral("mesa"))},
                    {QStringLiteral("conta"), pedido.value(QStringLiteral("conta"))},
                    {QStringLiteral("itens"), linhas}};
    int tentativas = 0;
    for (;;) {
        // A cut takes the answer of one order's first try; the tries after it are whole.
        bool cortada = false;
        // Only on the first try: while cuts are pending, one is taken by compare-and-swap; a
        // failed swap, whether spurious or because another thread changed the counter, reloads n
        // and tries again.
        for (int n = gCortes.load(); tentativas == 0 && n > 0 && !cortada; n = gCortes.load()) {
            cortada = gCortes.compare_exchange_weak(n, n - 1);
        }
        ++tentativas;
        // The same object, and so the same key, goes on every try.
        const Resposta r = pede("POST", "/api/enviar", pedido, cortada);
        const QString codigo = r.corpo.value(QStringLiteral("erro")).toString();
        if (r.status == 200) {
            resultado = QStringLiteral("confirmado");
            // The account in the answer replaces the one sent, and "repetido" records the
            // service's own flag.
            fim.insert(QStringLiteral("conta"), r.corpo.value(QStringLiteral("conta")));
            fim.insert(QStringLiteral("repetido"), r.corpo.value(QStringLiteral("repetido")));
            break;
        }
        // A 401, or a 403 whose erro is "csrf", means a lost session: log in and send again, with
        // the result still unknown.
        if (r.status == 401 || (r.status == 403 && codigo == QLatin1String("csrf"))) {
            // The service lost the session (restarted): the order goes again after a login.
            entra();
        } else if (r.status >= 400 && r.status < 500) {
            // Any other 4xx settles the order as refused.
            resultado = QStringLiteral("recusado");
            fim.insert(QStringLiteral("mensagem"), r.corpo.value(QStringLiteral("mensagem")));
            break;
        } else if (r.status >= 500) {
            // A 5xx keeps its message and is tried again, as is a try with no answer (status 0);
            // neither one settles the result.
            fim.insert(QStringLiteral("mensagem"), r.corpo.value(QStringLiteral("mensagem")));
        }
        // Tries go on once per second until 20 s after the phone's end time; an order still
        // unanswered then stays "desconhecido".
        if (Diario::agora() > mOpcoes.fim + kFolgaMs) {
            break; // no answer: it may or may not be on the table
        }
        pausa(kPausaMs);
    }
    fim.insert(QStringLiteral("t"), Diario::agora());
    fim.insert(QStringLiteral("resultado"), resultado);
    fim.insert(QStringLiteral("tentativas"), tentativas);
    mDiario.registra(fim);
    ++mResultados[QStringLiteral("enviar ") + resultado];
}

// Sleeps until the start time, then runs cycles until the end time.
void Telefone::executa() {
    pausa(mOpcoes.largada - Diario::agora());
    while (Diario::agora() < mOpcoes.fim) {
        const qint64 inicio = Diario::agora();
        // Short-circuit: a login only when there is no cookie, and the menu only while it is
        // empty; either failing waits 1 s and starts the cycle again.
        if ((mCookie.empty() && !entra()) || (mSimples.isEmpty() && !leCardapio())) {
            pausa(kPausaMs);
            continue;
        }
        enviaPedido();
        // A waiter takes the next order a couple of seconds later.
        pausa(inicio + 1500 + sorteia(1000) - Diario::agora());
    }
}

// One flat object: the phone's mark plus one count per result key, as {"telefone":"T1","enviar
// confirmado":12,...}.
QJsonObject Telefone::resumo() const {
    QJsonObject o{{QStringLiteral("telefone"), mOpcoes.marca}};
    for (auto i = mResultados.cbegin(); i != mResultados.cend(); ++i) {
        o.insert(i.key(), i.value());
    }
    return o;
}

} // namespace

// Atomic, so it may be called from any thread; the next order's first try takes it.
void CortaProximaResposta() {
    gCortes.fetch_add(1);
}

int ExecutaTelefone(const OpcoesTelefone& opcoes, QTextStream& saida) {
    // Installed before the run, so a SIGUSR1 at any point of executa raises the counter.
    std::signal(SIGUSR1, cortaNoSinal);
    Diario diario(
        QDir(opcoes.registro).filePath(QStringLiteral("telefone-%1.jsonl").arg(opcoes.marca)));
    Telefone telefone(opcoes, diario);
    telefone.executa();
    saida << QJsonDocument(telefone.resumo()).toJson(QJsonDocument::Compact) << Qt::endl;
    // Always 0 once the run ends.
    return 0;
}
