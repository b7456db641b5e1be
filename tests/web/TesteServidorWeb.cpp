// The order pad over real HTTP on 127.0.0.1, each serving thread on its own attachment: orders
// sent twice at once or again after a lost answer, two phones opening one table at once, and
// requests no phone would send.
#include "tests/web/uServidorWebTeste.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <httplib.h>
#include <latch>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Adds three helpers to the service fixture: a client for its port, a logged-in phone's headers
// and a one-line order body. With these, each test below reads as the phone's own calls.
class ServidorWebTeste : public AmbienteServidorWeb {
protected:
    // Returns a new client by value on each call, so every thread below opens its own connection;
    // the read timeout is 20 seconds.
    httplib::Client cliente() const {
        httplib::Client c("127.0.0.1", servidor->porta());
        c.set_read_timeout(20);
        return c;
    }
    // Logs a phone in: its cookie and write token.
    httplib::Headers telefone() const {
        httplib::Client c = cliente();
        const auto r =
            c.Post("/api/login", R"({"usuario":"GARCOM","senha":"segredo"})", "application/json");
        // Uses EXPECT rather than ASSERT, since gtest's ASSERT macros only compile in functions
        // returning void and this one returns the headers.
        EXPECT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        return CabecalhosTelefone(*r);
    }
    // The key is what tells a resend apart: the same key twice is one sale, and different keys are
    // separate orders. Each body holds one line of two beers, so one accepted order leaves exactly
    // one row in mesas_itens.
    std::string pedido(const QString& chave, int idMesa) const {
        return QJsonDocument(QJsonObject{{"chave", chave},
                                         {"mesa", idMesa},
                                         {"conta", 0},
                                         {"itens", QJsonArray{QJsonObject{{"produto", cerveja},
                                                                          {"quant", 2}}}}})
            .toJson()
            .toStdString();
    }
};

// Status 0 and an empty body remain when the request itself failed, since the threads only
// overwrite a slot when an answer arrives. Such a slot then fails the status check instead of
// passing unnoticed.
struct Resposta {
    int status = 0;
    QJsonObject corpo;
};

TEST_F(ServidorWebTeste, OMesmoPedidoEnviadoVariasVezesAoMesmoTempoEUmaVenda) {
    // Six identical requests share one key.
    constexpr int kVezes = 6;
    const httplib::Headers h = telefone();
    const std::string corpo = pedido(QStringLiteral("toque-duplo-000001"), mesa12);
    // Sized before the threads start, so each thread writes only its own slot i and no lock is
    // needed.
    std::vector<Resposta> respostas(kVezes);
    // Every thread builds its client and then waits here until all six have arrived, so the posts
    // leave as close together as the scheduler allows.
    std::latch largada(kVezes);
    std::vector<std::thread> threads;
    for (int i = 0; i < kVezes; ++i) {
        // i is copied because the loop variable keeps changing; everything else is shared by
        // reference and stays alive until the joins below.
        threads.emplace_back([&, i] {
            httplib::Client c = cliente();
            largada.arrive_and_wait();
            if (const auto r = c.Post("/api/enviar", h, corpo, "application/json")) {
                respostas[i] = {
                    r->status,
                    QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object()};
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    int novos = 0;
    for (const Resposta& r : respostas) {
        EXPECT_EQ(r.status, 200) << QJsonDocument(r.corpo).toJson().toStdString();
        EXPECT_EQ(r.corpo.value("conta").toInt(), respostas[0].corpo.value("conta").toInt());
        // An answer counts as new unless it carries repetido true. With one key, exactly one of
        // the six may be the sale, and the other five must report the same conta.
        novos += r.corpo.value("repetido").toBool() ? 0 : 1;
    }
    EXPECT_EQ(novos, 1);
    // Expects one open account, one item and one recorded web order, whichever thread won.
    EXPECT_EQ(contar("select count(*) from mesas_abertas"), 1);
    EXPECT_EQ(contar("select count(*) from mesas_itens"), 1);
    EXPECT_EQ(contar("select count(*) from mesas_pedidos_web"), 1);
}

TEST_F(ServidorWebTeste, RepetidoDepoisDeUmaRespostaPerdidaEUmaVenda) {
    const httplib::Headers h = telefone();
    const std::string corpo = pedido(QStringLiteral("resposta-perdida-01"), mesa12);
    // The phone sends and the network drops before the answer comes back.
    QTcpSocket s;
    // A raw socket is used because the request must be sent and then dropped unread, while
    // httplib's Post would wait for the reply.
    s.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(servidor->porta()));
    ASSERT_TRUE(s.waitForConnected(5000));
    // The request is written by hand with the phone's cookie and token headers, so the service
    // treats it as a normal order.
    QByteArray bruto = "POST /api/enviar HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                       "Content-Type: application/json\r\n";
    for (const auto& [nome, valor] : h) {
        bruto += QByteArray::fromStdString(nome + ": " + valor + "\r\n");
    }
    // Content-Length is the body's size in bytes; corpo is a std::string, so size() counts bytes.
    bruto += "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n\r\n" +
             QByteArray::fromStdString(corpo);
    s.write(bruto);
    ASSERT_TRUE(s.waitForBytesWritten(5000));
    // abort closes the connection at once and discards anything pending, so the answer is never
    // read.
    s.abort();
    // Polls up to 250 times, 20 ms apart (about 5 s), for the service to finish storing the
    // dropped request; the resend below only tests anything once the first sale exists.
    for (int i = 0; i < 250 && contar("select count(*) from mesas_pedidos_web") == 0; ++i) {
        QThread::msleep(20);
    }
    ASSERT_EQ(contar("select count(*) from mesas_pedidos_web"), 1);

    // It sends again: the first sale's answer.
    httplib::Client c = cliente();
    // Sends the same body and key as the dropped request.
    const auto r = c.Post("/api/enviar", h, corpo, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
    EXPECT_TRUE(o.value("repetido").toBool());
    // The repeat's conta must be the id of the account open on table 12, which is the first sale's
    // account, and no second item may be written.
    EXPECT_EQ(o.value("conta").toInt(),
              contar("select id from mesas_abertas where id_mesa = :p", {{"p", mesa12}}));
    EXPECT_EQ(contar("select count(*) from mesas_itens"), 1);
}

TEST_F(ServidorWebTeste, DoisTelefonesAbrindoAMesmaMesaAoMesmoTempoUmaConta) {
    const httplib::Headers a = telefone();
    const httplib::Headers b = telefone();
    // Runs four rounds, each on a new table numbered 20 to 23, so no round finds an account that
    // an earlier one opened.
    for (int rodada = 0; rodada < 4; ++rodada) {
        SCOPED_TRACE(rodada);
        const int idMesa = mesa(QStringLiteral("%1").arg(20 + rodada));
        Resposta ra, rb;
        std::latch largada(2);
        // Each phone uses its own key, so the service cannot treat the second order as a resend;
        // it has to refuse it because the table is already open.
        const auto envia = [&](const httplib::Headers& h, const QString& chave, Resposta* saida) {
            httplib::Client c = cliente();
            largada.arrive_and_wait();
            if (const auto r =
                    c.Post("/api/enviar", h, pedido(chave, idMesa), "application/json")) {
                *saida = {r->status,
                          QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object()};
            }
        };
        // std::thread copies its arguments, so the headers and key are copies; only ra and rb are
        // written through their pointers, and they are read after the joins.
        std::thread ta(envia, a, QStringLiteral("telefone-a-rodada-%1").arg(rodada), &ra);
        std::thread tb(envia, b, QStringLiteral("telefone-b-rodada-%1").arg(rodada), &rb);
        ta.join();
        tb.join();
        // Whichever request got 200 is the accepted one, and the other must be a 409 with the
        // table-already-open message. If both failed, rb is taken as accepted and the status
        // checks fail.
        const Resposta& aceita = ra.status == 200 ? ra : rb;
        const Resposta& recusada = ra.status == 200 ? rb : ra;
        EXPECT_EQ(aceita.status, 200);
        EXPECT_EQ(recusada.status, 409);
        EXPECT_EQ(recusada.corpo.value("mensagem").toString(), TDmTrevalo::kMensagemMesaJaAberta);
        // Expects one account for this table and one item inside it, joined through the account's
        // id.
        EXPECT_EQ(contar("select count(*) from mesas_abertas where id_mesa = :p", {{"p", idMesa}}),
                  1);
        EXPECT_EQ(contar("select count(*) from mesas_itens i join mesas_abertas a on a.id = "
                         "i.id_mesa where a.id_mesa = :p",
                         {{"p", idMesa}}),
                  1);
    }
}

TEST_F(ServidorWebTeste, PedidosQueNenhumTelefoneMandariaNaoDerrubamOServico) {
    const httplib::Headers h = telefone();
    httplib::Client c = cliente();
    // A 2 MiB body made only of '{' must be refused for its size with 413.
    const auto grande =
        c.Post("/api/enviar", h, std::string(2 * 1024 * 1024, '{'), "application/json");
    ASSERT_TRUE(grande);
    EXPECT_EQ(grande->status, 413);
    // Methods the interface does not accept on /api/enviar must get 405; each is sent through
    // c.send with the phone's headers and no body.
    for (const char* metodo : {"PUT", "DELETE", "PATCH"}) {
        SCOPED_TRACE(metodo);
        httplib::Request req;
        req.method = metodo;
        req.path = "/api/enviar";
        req.headers = h;
        const auto r = c.send(req);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 405);
    }
    // The library's own refusals answer as the interface does: JSON, and the same headers.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(grande->body))
                  .object()
                  .value("erro")
                  .toString(),
              "corpo_grande")
        << grande->body;
    // The size refusal must carry the same headers as the interface's own answers.
    EXPECT_EQ(grande->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ(grande->get_header_value("X-Content-Type-Options"), "nosniff");
    // Raw garbage on the socket, and a request line far too long.
    const struct {
        const char* nome;
        QByteArray bruto;
        QByteArray status;
    } brutos[]{
        {"garbage", QByteArray("\x00\xff\x13GARBAGE\r\n\r\n", 13), "400"},
        {"long line", "GET /" + QByteArray(100000, 'a') + " HTTP/1.1\r\n\r\n", "414"},
    };
    // The garbage entry's explicit length of 13 keeps the bytes after its leading NUL, where a
    // plain C string would stop. The long entry's 100000-character path makes the request line too
    // long.
    for (const auto& b : brutos) {
        SCOPED_TRACE(b.nome);
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(servidor->porta()));
        ASSERT_TRUE(s.waitForConnected(5000));
        s.write(b.bruto);
        s.waitForBytesWritten(5000);
        QByteArray resposta;
        // Reads until the service closes the connection or 5 s pass with no new data.
        while (s.waitForReadyRead(5000)) {
            resposta += s.readAll();
        }
        s.abort();
        EXPECT_TRUE(resposta.startsWith("HTTP/1.1 " + b.status)) << resposta.toStdString();
        // fim is where the headers end; the body starts four bytes later.
        const qsizetype fim = resposta.indexOf("\r\n\r\n");
        // Lowercased so header names match in any case the service writes them; each search starts
        // with \r\n, so it only matches at the start of a header line.
        const QByteArray cabecalhos = resposta.left(fim).toLower();
        EXPECT_TRUE(cabecalhos.contains("\r\ncache-control: no-store")) << resposta.toStdString();
        EXPECT_TRUE(cabecalhos.contains("\r\nx-content-type-options: nosniff"));
        EXPECT_TRUE(cabecalhos.contains("\r\ncontent-type: application/json"));
        // The body must parse as a JSON object with a mensagem field.
        EXPECT_FALSE(
            QJsonDocument::fromJson(resposta.mid(fim + 4)).object().value("mensagem").isUndefined())
            << resposta.toStdString();
    }
    // After all of these requests, the service still answers a logged-in phone normally, and none
    // of them wrote a row.
    const auto depois = c.Get("/api/mesas", h);
    ASSERT_TRUE(depois);
    EXPECT_EQ(depois->status, 200);
    EXPECT_EQ(linhasGravadas(), 0);
    // The page itself must be served with a Content-Security-Policy containing default-src 'self'.
    const auto pagina = c.Get("/");
    ASSERT_TRUE(pagina);
    EXPECT_EQ(pagina->status, 200);
    EXPECT_NE(pagina->get_header_value("Content-Security-Policy").find("default-src 'self'"),
              std::string::npos);
}

// What a service wrote for its keeper, from any of its threads.
struct RegistroTeste {
    // The service may call the function from several serving threads at once, so both appending
    // and counting take the lock.
    std::mutex trava;
    QStringList linhas;
    // The returned function keeps this, so the object must outlive the service; in the test below
    // it is declared before the service and is therefore destroyed after it.
    RegistroWeb funcao() {
        return [this](const QString& linha) {
            const std::lock_guard t(trava);
            linhas.append(linha);
        };
    }
    // Counts the lines that contain trecho as a case-sensitive substring.
    qsizetype quantas(const QString& trecho) {
        const std::lock_guard t(trava);
        return linhas.filter(trecho).size();
    }
};

TEST_F(ServidorWebTeste, CinquentaChutesAoMesmoTempoSoCincoChegamASenha) {
    constexpr int kChutes = 50;
    RegistroTeste registro;
    ServidorWeb::Opcoes opcoes;
    opcoes.registro = registro.funcao();
    opcoes.limites.porEndereco = kChutes;
    AjustesWeb ajustes;
    ajustes.endereco = QStringLiteral("127.0.0.1");
    // Port 0 lets the system pick a free port, which is read back through porta().
    ajustes.porta = 0;
    ServidorWeb proprio(ajustes, banco.conexao().parametros(), opcoes);
    proprio.inicia();
    std::vector<int> status(kChutes);
    std::latch largada(kChutes);
    std::vector<std::thread> threads;
    for (int i = 0; i < kChutes; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", proprio.porta());
            c.set_read_timeout(30);
            // Odd i sends GARCOM and even i sends garcom with a trailing space; the counts below
            // only add up if both spellings are counted as one user.
            const std::string corpo =
                QJsonDocument(QJsonObject{{"usuario", i % 2 ? "GARCOM" : "garcom "},
                                          {"senha", QStringLiteral("chute%1").arg(i)}})
                    .toJson()
                    .toStdString();
            largada.arrive_and_wait();
            if (const auto r = c.Post("/api/login", corpo, "application/json")) {
                status[i] = r->status;
            } else {
                // A transport error is stored as its negated error code, so it differs from every
                // HTTP status and shows up in the printed vector.
                status[i] = -static_cast<int>(r.error());
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    // Exactly kFalhasPorUsuario guesses reached the password check, each one logged as refused and
    // answered with 401; every other of the fifty got 429, whatever the threads' order.
    EXPECT_EQ(registro.quantas(QStringLiteral("login recusado")), kFalhasPorUsuario);
    EXPECT_EQ(std::count(status.begin(), status.end(), 401), kFalhasPorUsuario);
    EXPECT_EQ(std::count(status.begin(), status.end(), 429), kChutes - kFalhasPorUsuario)
        << ::testing::PrintToString(status);
}

// A socket connected to the service from another loopback address, as another phone would be.
int conectaDe(const char* origem, int porta) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Binds the local end to origem before connecting, so the service sees that address; on Linux
    // every 127.x.x.x address is loopback and can be bound without setup.
    inet_pton(AF_INET, origem, &local.sin_addr);
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_port = htons(static_cast<uint16_t>(porta));
    inet_pton(AF_INET, "127.0.0.1", &destino.sin_addr);
    // On any failure the socket is closed and -1 is returned, and the caller prints errno.
    if (::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        ::connect(s, reinterpret_cast<sockaddr*>(&destino), sizeof(destino)) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

TEST_F(ServidorWebTeste, ConexoesLentasNaoImpedemOGarcomDePedir) {
    // Fewer serving threads than slow connections, from several addresses, each sending a
    // header line now and then and never ending its request.
    ServidorWeb::Opcoes opcoes;
    // Eight serving threads face 24 slow connections (four origins with six each), three per
    // thread.
    opcoes.threads = 8;
    opcoes.limites.porEndereco = 4;
    // Two seconds are allowed for a request. The drip below sends a header line every 500 ms, so
    // each slow connection is never silent for long but never finishes.
    opcoes.limites.pedido = std::chrono::seconds(2);
    AjustesWeb ajustes;
    ajustes.endereco = QStringLiteral("127.0.0.1");
    ajustes.porta = 0;
    ServidorWeb proprio(ajustes, banco.conexao().parametros(), opcoes);
    proprio.inicia();
    std::vector<int> lentas;
    for (const char* origem : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
        for (int i = 0; i < 6; ++i) {
            const int s = conectaDe(origem, proprio.porta());
            ASSERT_GE(s, 0) << origem << ": " << std::strerror(errno);
            // Sends a request line and Host header with no blank line after them, so the request
            // never ends; sizeof minus one leaves out the string's terminating NUL.
            const char inicio[] = "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\n";
            ::send(s, inicio, sizeof(inicio) - 1, MSG_NOSIGNAL);
            lentas.push_back(s);
        }
    }
    // Set once the waiter's requests are done, which stops the drip.
    std::atomic<bool> pediu{false};
    std::thread gotejamento([&] {
        while (!pediu.load()) {
            // MSG_NOSIGNAL makes a send on a connection the service has closed return an error
            // instead of raising SIGPIPE, which would end the test process.
            for (const int s : lentas) {
                ::send(s, "X-a: b\r\n", 8, MSG_NOSIGNAL);
            }
            QThread::msleep(500);
        }
    });

    httplib::Client c("127.0.0.1", proprio.porta());
    c.set_read_timeout(60);
    const auto login =
        c.Post("/api/login", R"({"usuario":"GARCOM","senha":"segredo"})", "application/json");
    bool enviado = false;
    if (login && login->status == 200) {
        const auto r =
            c.Post("/api/enviar", CabecalhosTelefone(*login),
                   pedido(QStringLiteral("garcom-apesar-01"), mesa12), "application/json");
        enviado = r && r->status == 200;
    }
    // The drip is stopped and joined before any ASSERT runs: an ASSERT returns from the test, and
    // destroying a still-joinable std::thread calls std::terminate.
    pediu = true;
    gotejamento.join();
    for (const int s : lentas) {
        ::close(s);
    }
    // Both the login and the order had to get through while every slow connection was held open.
    ASSERT_TRUE(login) << httplib::to_string(login.error());
    EXPECT_TRUE(enviado);
    EXPECT_EQ(contar("select count(*) from mesas_itens"), 1);
}

// The service over HTTPS, with a certificate for 127.0.0.1 and its key made for the suite by the
// openssl command.
class ServidorWebHttps : public AmbienteWeb {
protected:
    static void SetUpTestSuite() {
        sPasta = std::make_unique<QTemporaryDir>();
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                       chave(), QStringLiteral("-out"), certificado()});
        // Waits up to 30 s for openssl; on a nonzero exit, its merged output is kept in sErro.
        openssl.waitForFinished(30000);
        sErro = openssl.exitCode() == 0 ? QString() : QString::fromLocal8Bit(openssl.readAll());
    }
    static void TearDownTestSuite() { sPasta.reset(); }
    static QString certificado() { return sPasta->filePath(QStringLiteral("servidor.pem")); }
    static QString chave() { return sPasta->filePath(QStringLiteral("servidor.key")); }

    // Checked in every test's SetUp, so a failed generation fails each test with openssl's output.
    void SetUp() override {
        ASSERT_TRUE(sErro.isEmpty())
            << "openssl (scripts/dependencias.sh): " << sErro.toStdString();
        AmbienteWeb::SetUp();
    }
    // The defaults are evaluated at each call, after SetUpTestSuite has created the directory.
    static AjustesWeb https(const QString& cert = certificado(), const QString& key = chave()) {
        AjustesWeb a;
        a.endereco = QStringLiteral("127.0.0.1");
        a.porta = 0;
        a.certificado = cert;
        a.chave = key;
        return a;
    }

    // Shared by the whole suite; TearDownTestSuite deletes the directory along with the files in
    // it.
    static inline std::unique_ptr<QTemporaryDir> sPasta;
    static inline QString sErro;
};

TEST_F(ServidorWebHttps, FalaTlsComCookieSeguroEMandaOHttpSimplesParaOHttps) {
    ServidorWeb servidor(https(), banco.conexao().parametros());
    servidor.inicia();
    httplib::SSLClient c("127.0.0.1", servidor.porta());
    // The self-signed certificate serves as its own authority; with verification on, the
    // connection fails unless the certificate matches 127.0.0.1.
    c.set_ca_cert_path(certificado().toStdString());
    c.enable_server_certificate_verification(true);
    c.set_read_timeout(20);
    const auto login =
        c.Post("/api/login", R"({"usuario":"GARCOM","senha":"segredo"})", "application/json");
    ASSERT_TRUE(login) << httplib::to_string(login.error());
    ASSERT_EQ(login->status, 200) << login->body;
    const std::string cookie = login->get_header_value("Set-Cookie");
    for (const char* atributo : {"; Secure", "; HttpOnly", "; SameSite=Strict"}) {
        EXPECT_NE(cookie.find(atributo), std::string::npos) << cookie;
    }
    httplib::Headers h = CabecalhosTelefone(*login);
    // Adds an Origin header naming the service's own https address and port to the phone's headers
    // for the write.
    h.emplace("Origin", "https://127.0.0.1:" + std::to_string(servidor.porta()));
    const std::string pedido =
        QJsonDocument(
            QJsonObject{{"chave", "pedido-por-https-01"},
                        {"mesa", mesa12},
                        {"conta", 0},
                        {"itens", QJsonArray{QJsonObject{{"produto", cerveja}, {"quant", 1}}}}})
            .toJson()
            .toStdString();
    const auto enviado = c.Post("/api/enviar", h, pedido, "application/json");
    ASSERT_TRUE(enviado);
    EXPECT_EQ(enviado->status, 200) << enviado->body;
    EXPECT_EQ(contar("select count(*) from mesas_itens"), 1);

    // Plain HTTP to the TLS port is sent to https://, and writes nothing.
    httplib::Client simples("127.0.0.1", servidor.porta());
    simples.set_read_timeout(5);
    const std::string destino = "https://127.0.0.1:" + std::to_string(servidor.porta()) + "/";
    // Both a read and a write must get a 302 to the https root, named in the Location header and
    // in the body.
    for (const bool escrita : {false, true}) {
        SCOPED_TRACE(escrita ? "POST" : "GET");
        const auto r =
            escrita ? simples.Post("/api/enviar", h, pedido, "application/json") : simples.Get("/");
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        EXPECT_EQ(r->status, 302);
        EXPECT_EQ(r->get_header_value("Location"), destino);
        EXPECT_NE(r->body.find(destino), std::string::npos) << r->body;
    }
    // Still only the one item from the TLS order, so the plain POST wrote nothing.
    EXPECT_EQ(contar("select count(*) from mesas_itens"), 1);
}

TEST_F(ServidorWebHttps, CertificadoQueNaoCarregaEErroClaroAoIniciar) {
    const QString lixo = sPasta->filePath(QStringLiteral("lixo.pem"));
    QFile arquivo(lixo);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // Writes PEM markers around text that is not a certificate.
    arquivo.write("-----BEGIN CERTIFICATE-----\nnao e um certificado\n-----END CERTIFICATE-----\n");
    arquivo.close();
    // Covers four ways to fail: a missing certificate, a missing key, a PEM file with no
    // certificate inside, and the key file given as both certificate and key.
    const struct {
        const char* nome;
        AjustesWeb ajustes;
    } casos[]{
        {"certificate missing", https(sPasta->filePath(QStringLiteral("nao-existe.pem")))},
        {"key missing", https(certificado(), sPasta->filePath(QStringLiteral("nao-existe.key")))},
        {"not a certificate", https(lixo)},
        {"the key given as the certificate", https(chave(), chave())},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ServidorWeb servidor(caso.ajustes, banco.conexao().parametros());
        // inicia must throw std::runtime_error with both the certificate and key paths in its
        // message; if it returns instead, the case fails.
        try {
            servidor.inicia();
            ADD_FAILURE() << "started";
        } catch (const std::runtime_error& e) {
            const QString texto = QString::fromUtf8(e.what());
            EXPECT_TRUE(texto.contains(caso.ajustes.certificado)) << e.what();
            EXPECT_TRUE(texto.contains(caso.ajustes.chave)) << e.what();
        }
    }
}

} // namespace
