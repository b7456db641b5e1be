// The order pad over real HTTP on 127.0.0.1, each serving thread on its own attachment: orders
// sent twice at once or again after a lost answer, two phones opening one table at once, and
// requests no phone would send.
#include "tests/web/uServidorWebTeste.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <httplib.h>
#include <latch>
#include <thread>
#include <vector>

namespace {

class ServidorWebTeste : public AmbienteServidorWeb {
protected:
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
        EXPECT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        return CabecalhosTelefone(*r);
    }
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

struct Resposta {
    int status = 0;
    QJsonObject corpo;
};

TEST_F(ServidorWebTeste, OMesmoPedidoEnviadoVariasVezesAoMesmoTempoEUmaVenda) {
    constexpr int kVezes = 6;
    const httplib::Headers h = telefone();
    const std::string corpo = pedido(QStringLiteral("toque-duplo-000001"), mesa12);
    std::vector<Resposta> respostas(kVezes);
    std::latch largada(kVezes);
    std::vector<std::thread> threads;
    for (int i = 0; i < kVezes; ++i) {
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
        novos += r.corpo.value("repetido").toBool() ? 0 : 1;
    }
    EXPECT_EQ(novos, 1);
    EXPECT_EQ(contar("select count(*) from mesas_abertas"), 1);
    EXPECT_EQ(contar("select count(*) from mesas_itens"), 1);
    EXPECT_EQ(contar("select count(*) from mesas_pedidos_web"), 1);
}

TEST_F(ServidorWebTeste, RepetidoDepoisDeUmaRespostaPerdidaEUmaVenda) {
    const httplib::Headers h = telefone();
    const std::string corpo = pedido(QStringLiteral("resposta-perdida-01"), mesa12);
    // The phone sends and the network drops before the answer comes back.
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(servidor->porta()));
    ASSERT_TRUE(s.waitForConnected(5000));
    QByteArray bruto = "POST /api/enviar HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                       "Content-Type: application/json\r\n";
    for (const auto& [nome, valor] : h) {
        bruto += QByteArray::fromStdString(nome + ": " + valor + "\r\n");
    }
    bruto += "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n\r\n" +
             QByteArray::fromStdString(corpo);
    s.write(bruto);
    ASSERT_TRUE(s.waitForBytesWritten(5000));
    s.abort();
    for (int i = 0; i < 250 && contar("select count(*) from mesas_pedidos_web") == 0; ++i) {
        QThread::msleep(20);
    }
    ASSERT_EQ(contar("select count(*) from mesas_pedidos_web"), 1);

    // It sends again: the first sale's answer.
    httplib::Client c = cliente();
    const auto r = c.Post("/api/enviar", h, corpo, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
    EXPECT_TRUE(o.value("repetido").toBool());
    EXPECT_EQ(o.value("conta").toInt(),
              contar("select id from mesas_abertas where id_mesa = :p", {{"p", mesa12}}));
    EXPECT_EQ(contar("select count(*) from mesas_itens"), 1);
}

TEST_F(ServidorWebTeste, DoisTelefonesAbrindoAMesmaMesaAoMesmoTempoUmaConta) {
    const httplib::Headers a = telefone();
    const httplib::Headers b = telefone();
    for (int rodada = 0; rodada < 4; ++rodada) {
        SCOPED_TRACE(rodada);
        const int idMesa = mesa(QStringLiteral("%1").arg(20 + rodada));
        Resposta ra, rb;
        std::latch largada(2);
        const auto envia = [&](const httplib::Headers& h, const QString& chave, Resposta* saida) {
            httplib::Client c = cliente();
            largada.arrive_and_wait();
            if (const auto r =
                    c.Post("/api/enviar", h, pedido(chave, idMesa), "application/json")) {
                *saida = {r->status,
                          QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object()};
            }
        };
        std::thread ta(envia, a, QStringLiteral("telefone-a-rodada-%1").arg(rodada), &ra);
        std::thread tb(envia, b, QStringLiteral("telefone-b-rodada-%1").arg(rodada), &rb);
        ta.join();
        tb.join();
        const Resposta& aceita = ra.status == 200 ? ra : rb;
        const Resposta& recusada = ra.status == 200 ? rb : ra;
        EXPECT_EQ(aceita.status, 200);
        EXPECT_EQ(recusada.status, 409);
        EXPECT_EQ(recusada.corpo.value("mensagem").toString(), TDmTrevalo::kMensagemMesaJaAberta);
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
    const auto grande =
        c.Post("/api/enviar", h, std::string(2 * 1024 * 1024, '{'), "application/json");
    ASSERT_TRUE(grande);
    EXPECT_EQ(grande->status, 413);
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
    // Raw garbage on the socket, and a request line far too long.
    for (const QByteArray& lixo :
         {QByteArray("\x00\xff\x13GARBAGE\r\n\r\n", 13),
          QByteArray("GET /" + QByteArray(100000, 'a') + " HTTP/1.1\r\n\r\n")}) {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(servidor->porta()));
        ASSERT_TRUE(s.waitForConnected(5000));
        s.write(lixo);
        s.waitForBytesWritten(5000);
        s.waitForReadyRead(2000);
        s.abort();
    }
    const auto depois = c.Get("/api/mesas", h);
    ASSERT_TRUE(depois);
    EXPECT_EQ(depois->status, 200);
    EXPECT_EQ(linhasGravadas(), 0);
    const auto pagina = c.Get("/");
    ASSERT_TRUE(pagina);
    EXPECT_EQ(pagina->status, 200);
    EXPECT_NE(pagina->get_header_value("Content-Security-Policy").find("default-src 'self'"),
              std::string::npos);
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
        openssl.waitForFinished(30000);
        sErro = openssl.exitCode() == 0 ? QString() : QString::fromLocal8Bit(openssl.readAll());
    }
    static void TearDownTestSuite() { sPasta.reset(); }
    static QString certificado() { return sPasta->filePath(QStringLiteral("servidor.pem")); }
    static QString chave() { return sPasta->filePath(QStringLiteral("servidor.key")); }

    void SetUp() override {
        ASSERT_TRUE(sErro.isEmpty())
            << "openssl (scripts/dependencias.sh): " << sErro.toStdString();
        AmbienteWeb::SetUp();
    }
    static AjustesWeb https(const QString& cert = certificado(), const QString& key = chave()) {
        AjustesWeb a;
        a.endereco = QStringLiteral("127.0.0.1");
        a.porta = 0;
        a.certificado = cert;
        a.chave = key;
        return a;
    }

    static inline std::unique_ptr<QTemporaryDir> sPasta;
    static inline QString sErro;
};

TEST_F(ServidorWebHttps, FalaTlsComCookieSeguroERecusaHttpSimples) {
    ServidorWeb servidor(https(), banco.conexao().parametros());
    servidor.inicia();
    httplib::SSLClient c("127.0.0.1", servidor.porta());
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

    // Plain HTTP to the TLS port gets no answer, and writes nothing.
    httplib::Client simples("127.0.0.1", servidor.porta());
    simples.set_read_timeout(5);
    EXPECT_FALSE(simples.Get("/"));
    EXPECT_FALSE(simples.Post("/api/enviar", h, pedido, "application/json"));
    EXPECT_EQ(contar("select count(*) from mesas_itens"), 1);
}

TEST_F(ServidorWebHttps, CertificadoQueNaoCarregaEErroClaroAoIniciar) {
    const QString lixo = sPasta->filePath(QStringLiteral("lixo.pem"));
    QFile arquivo(lixo);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("-----BEGIN CERTIFICATE-----\nnao e um certificado\n-----END CERTIFICATE-----\n");
    arquivo.close();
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
