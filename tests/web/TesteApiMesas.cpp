// The order pad's JSON interface called as the phones call it: the login and its sessions, what
// the phone reads, and "Enviar" writing the order once through the board's own routines.
#include "tests/web/uAmbienteWeb.h"

#include <QJsonArray>

namespace {

// Keeps the API tests under their own name; chama, entra, envia, the millisecond clock agora and
// the log registro come from AmbienteWeb's header.
class ApiMesasTeste : public AmbienteWeb {};

// --- login and sessions

TEST_F(ApiMesasTeste, LoginAceitaOsUsuariosDoProgramaComASenhaDaJanela) {
    struct Caso {
        const char* nome;
        QByteArray corpo;
        int status;
        const char* erro;
    };
    // Names match in any case, so "garcom" enters and is answered as "GARCOM", while passwords are
    // case-sensitive. A deactivated user gets 403. A name that looks like SQL or has characters
    // outside Windows-1252 is just an unknown login. An extra field, a non-string password, a
    // 24-character name or broken JSON is a malformed request.
    const Caso casos[] = {
        {"certo", R"({"usuario":"garcom","senha":"segredo"})", 200, ""},
        {"senha errada", R"({"usuario":"GARCOM","senha":"Segredo"})", 401, "login_recusado"},
        {"desconhecido", R"({"usuario":"NINGUEM","senha":"segredo"})", 401, "login_recusado"},
        {"desativado", R"({"usuario":"ANTIGO","senha":"segredo"})", 403, "usuario_desativado"},
        {"sql no nome", R"({"usuario":"' or 1=1 --","senha":"x"})", 401, "login_recusado"},
        {"fora do win1252", R"({"usuario":"GARÇOM☃","senha":"segredo"})", 401, "login_recusado"},
        {"campo a mais", R"({"usuario":"GARCOM","senha":"segredo","admin":true})", 400,
         "pedido_invalido"},
        {"senha numero", R"({"usuario":"GARCOM","senha":123})", 400, "pedido_invalido"},
        {"nome longo", R"({"usuario":"GARCOMGARCOMGARCOMGARCOM","senha":"x"})", 400,
         "pedido_invalido"},
        {"json quebrado", R"({"usuario":"GARCOM",)", 400, "pedido_invalido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const RespostaHttp r = chama("POST", QStringLiteral("/api/login"), c.corpo);
        EXPECT_EQ(r.status, c.status) << r.corpo.toStdString();
        // No reply ever echoes the password.
        EXPECT_FALSE(r.corpo.contains("segredo"));
        if (c.status == 200) {
            // A login sets the cm_sessao cookie out of scripts' reach, same-site only and with a
            // lifetime, and returns a csrf token of at least 40 characters; a refusal sets no
            // cookie.
            const QByteArray cookie = cabecalho(r, "Set-Cookie");
            EXPECT_TRUE(cookie.startsWith("cm_sessao=")) << cookie.toStdString();
            EXPECT_TRUE(cookie.contains("; HttpOnly"));
            EXPECT_TRUE(cookie.contains("; SameSite=Strict"));
            EXPECT_TRUE(cookie.contains("; Max-Age="));
            EXPECT_EQ(corpo(r).value("usuario").toString(), "GARCOM");
            EXPECT_GE(corpo(r).value("csrf").toString().size(), 40);
        } else {
            EXPECT_EQ(corpo(r).value("erro").toString(), c.erro);
            EXPECT_TRUE(cabecalho(r, "Set-Cookie").isEmpty());
        }
    }
}

TEST_F(ApiMesasTeste, SenhaVaziaNaoEntraNemParaQuemNaoTemSenha) {
    // A user stored with an empty password cannot log in with an empty password or with any other.
    usuario(3, QStringLiteral("SEMSENHA"), QString());
    for (const char* senha : {"", "x"}) {
        SCOPED_TRACE(senha);
        const RespostaHttp r =
            chama("POST", QStringLiteral("/api/login"),
                  QJsonDocument(QJsonObject{{"usuario", "semsenha"}, {"senha", senha}}).toJson());
        EXPECT_EQ(r.status, 401) << r.corpo.toStdString();
        EXPECT_TRUE(cabecalho(r, "Set-Cookie").isEmpty());
    }
}

TEST_F(ApiMesasTeste, QuemChutaDeUmCelularESeguradoSemTrancarODonoDoNome) {
    const auto tenta = [this](const QString& nome, const QString& senha, const QString& endereco) {
        return chama("POST", QStringLiteral("/api/login"),
                     QJsonDocument(QJsonObject{{"usuario", nome}, {"senha", senha}}).toJson(), {},
                     endereco);
    };
    const QString convidado = QStringLiteral("10.0.0.66");
    // kFalhasPorUsuario wrong passwords from one address hold that address for the name for 60
    // seconds, however the name's case or trailing spaces are written, while the same name from
    // another address still logs in.
    for (int i = 0; i < kFalhasPorUsuario; ++i) {
        EXPECT_EQ(tenta("GARCOM", QStringLiteral("chute%1").arg(i), convidado).status, 401);
    }
    // The guest's phone is held for that name, however the name is written...
    for (const char* nome : {"GARCOM", "garcom", "GARCOM   ", "Garcom "}) {
        SCOPED_TRACE(nome);
        const RespostaHttp r = tenta(nome, "segredo", convidado);
        EXPECT_EQ(r.status, 429) << r.corpo.toStdString();
        EXPECT_EQ(cabecalho(r, "Retry-After"), "60");
    }
    // ...while the waiter logs in from his own phone.
    EXPECT_EQ(tenta("GARCOM", "segredo", "10.0.0.7").status, 200);

    // The hold grows with each further failure.
    agora += 60 * 1000;
    // A minute later the hold has run out; one more failure is refused as a login, and the next
    // hold doubles to 120 seconds.
    EXPECT_EQ(tenta("GARCOM", "chute", convidado).status, 401);
    EXPECT_EQ(cabecalho(tenta("GARCOM", "segredo", convidado), "Retry-After"), "120");

    // Failed logins and holds are written down with the name and the address, never a
    // password.
    const QString texto = registro.join(QLatin1Char('\n'));
    // The log has one refusal per failure, kFalhasPorUsuario + 1 in all, naming the user and the
    // address, and it also records the hold, with no password tried.
    EXPECT_EQ(registro.filter(QStringLiteral("login recusado")).size(), kFalhasPorUsuario + 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("\"GARCOM\" de 10.0.0.66"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("segurado"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("chute"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("segredo"))) << texto.toStdString();
}

TEST_F(ApiMesasTeste, UmEnderecoChutandoNomesOuMuitosEnderecosChutandoUmNome) {
    const auto tenta = [this](const QString& nome, const QString& senha, const QString& endereco) {
        return chama("POST", QStringLiteral("/api/login"),
                     QJsonDocument(QJsonObject{{"usuario", nome}, {"senha", senha}}).toJson(), {},
                     endereco);
    };
    // One address guessing many names is held, whatever name it tries next.
    for (int i = 0; i < kFalhasPorEndereco; ++i) {
        // kFalhasPorEndereco different names from one address hold it for any name; another
        // address is unaffected.
        tenta(QStringLiteral("NOME%1").arg(i), "chute", "10.0.0.50");
    }
    EXPECT_EQ(tenta("GARCOM", "segredo", "10.0.0.50").status, 429);
    EXPECT_EQ(tenta("GARCOM", "segredo", "10.0.0.51").status, 200);

    // Many addresses guessing one name are slowed down: each further try waits a few seconds,
    // and so does the name's owner, but never for long.
    for (int i = 0; i < kFalhasPorNome; ++i) {
        // kFalhasPorNome failures from as many addresses slow the name for everyone, its owner
        // too, with a Retry-After no longer than kEsperaMaximaPorNome in seconds; after that wait
        // the owner enters.
        EXPECT_EQ(tenta("GARCOM", "chute", QStringLiteral("10.0.1.%1").arg(i)).status, 401);
    }
    const RespostaHttp segurado = tenta("GARCOM", "segredo", "10.0.0.7");
    EXPECT_EQ(segurado.status, 429);
    EXPECT_LE(cabecalho(segurado, "Retry-After").toLongLong(), kEsperaMaximaPorNome / 1000);
    agora += kEsperaMaximaPorNome;
    EXPECT_EQ(tenta("GARCOM", "segredo", "10.0.0.7").status, 200);
}

TEST_F(ApiMesasTeste, SemSessaoValidaNadaSeLeNemSeGrava) {
    // One valid order body, so each case differs only in its session.
    const Sessao s = entra();
    const QByteArray pedido =
        QJsonDocument(
            QJsonObject{{"chave", "chave-de-teste-0001"},
                        {"mesa", mesa12},
                        {"conta", 0},
                        {"itens", QJsonArray{QJsonObject{{"produto", cerveja}, {"quant", 1}}}}})
            .toJson();
    struct Caso {
        const char* nome;
        Sessao sessao;
        int status;
        const char* erro;
    };
    // A missing, unknown or oversized session cookie gives 401 "sessao"; a valid cookie with no
    // csrf token or a different one gives 403 "csrf".
    const Caso casos[] = {
        {"sem cookie", {{}, s.csrf}, 401, "sessao"},
        {"token forjado", {"cm_sessao=" + SessoesWeb::NovoSegredo(), s.csrf}, 401, "sessao"},
        {"token enorme", {"cm_sessao=" + QByteArray(5000, 'A'), s.csrf}, 401, "sessao"},
        {"sem csrf", {s.cookie, {}}, 403, "csrf"},
        {"csrf de outro", {s.cookie, SessoesWeb::NovoSegredo()}, 403, "csrf"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const RespostaHttp r = chama("POST", QStringLiteral("/api/enviar"), pedido, c.sessao);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(corpo(r).value("erro").toString(), c.erro);
        // Without a session even reading is refused.
        if (c.status == 401) {
            EXPECT_EQ(chama("GET", QStringLiteral("/api/mesas"), {}, c.sessao).status, 401);
        }
    }
    EXPECT_EQ(linhasGravadas(), 0);

    // After the logout the same cookie opens nothing.
    EXPECT_EQ(chama("GET", QStringLiteral("/api/mesas"), {}, s).status, 200);
    // Logout answers 200 with an expiring cookie, and the same cookie then neither reads nor
    // writes.
    const RespostaHttp saiu = chama("POST", QStringLiteral("/api/logout"), "{}", s);
    EXPECT_EQ(saiu.status, 200);
    EXPECT_TRUE(cabecalho(saiu, "Set-Cookie").contains("Max-Age=0"));
    EXPECT_EQ(chama("GET", QStringLiteral("/api/mesas"), {}, s).status, 401);
    EXPECT_EQ(chama("POST", QStringLiteral("/api/enviar"), pedido, s).status, 401);
    EXPECT_EQ(linhasGravadas(), 0);

    // A session left unused beyond its time ends.
    const Sessao outra = entra();
    // kDuracaoPadrao of idle time ends a session.
    agora += SessoesWeb::kDuracaoPadrao;
    EXPECT_EQ(chama("GET", QStringLiteral("/api/mesas"), {}, outra).status, 401);
}

TEST_F(ApiMesasTeste, CadaUsoRenovaOCookieComoRenovaASessao) {
    const Sessao s = entra();
    // One second before expiry a read still passes and re-sends the same cookie with the full
    // Max-Age in seconds. A second near-full wait then passes too, though the total exceeds
    // kDuracaoPadrao, so expiry counts from the last use.
    agora += SessoesWeb::kDuracaoPadrao - 1000;
    const RespostaHttp r = chama("GET", QStringLiteral("/api/mesas"), {}, s);
    ASSERT_EQ(r.status, 200);
    const QByteArray cookie = cabecalho(r, "Set-Cookie");
    EXPECT_TRUE(cookie.startsWith(s.cookie + ';')) << cookie.toStdString();
    EXPECT_TRUE(
        cookie.contains("; Max-Age=" + QByteArray::number(SessoesWeb::kDuracaoPadrao / 1000)))
        << cookie.toStdString();
    EXPECT_TRUE(cookie.contains("; HttpOnly"));
    agora += SessoesWeb::kDuracaoPadrao - 1000;
    EXPECT_EQ(chama("GET", QStringLiteral("/api/mesas"), {}, s).status, 200);
}

TEST_F(ApiMesasTeste, SessaoConferidaComOCadastroDeTemposEmTempos) {
    struct Caso {
        const char* nome;
        const char* mudanca;
        int status;
    };
    const Caso casos[] = {
        {"nothing changed", "", 200},
        {"deactivated", "update usuarios set ativo = 'F' where usuario = 'GARCOM'", 401},
        {"another password", "update usuarios set senha = 'X' where usuario = 'GARCOM'", 401},
        {"removed", "delete from usuarios where usuario = 'GARCOM'", 401},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case recreates GARCOM and logs in fresh; the change, if any, goes straight to the
        // usuarios table.
        ExecutaComando(QStringLiteral("delete from usuarios where usuario = 'GARCOM'"));
        usuario(1, QStringLiteral("GARCOM"), QStringLiteral("segredo"));
        const Sessao s = entra();
        if (*c.mudanca != '\0') {
            ExecutaComando(QString::fromLatin1(c.mudanca));
        }
        // After kReverificacaoSessao the session is checked against the table, and deactivation,
        // another password or removal ends it. The second call shows that the refusal or the
        // acceptance lasts.
        agora += kReverificacaoSessao;
        EXPECT_EQ(chama("GET", QStringLiteral("/api/mesas"), {}, s).status, c.status);
        EXPECT_EQ(chama("GET", QStringLiteral("/api/mesas"), {}, s).status, c.status);
    }
}

TEST_F(ApiMesasTeste, ErroDoBancoEmPortuguesParaOCelularEOTextoDoMotorNoRegistro) {
    const Sessao s = entra();
    // Dropping the order table makes Enviar fail. The phone gets 503 "banco" with a Portuguese
    // message, no table name and no-store caching, while the log keeps the engine's text naming
    // the table.
    ExecutaComando(QStringLiteral("drop table mesas_pedidos_web"));
    const RespostaHttp r =
        envia({{"chave", "sem-tabela-000001"},
               {"mesa", mesa12},
               {"conta", 0},
               {"itens", QJsonArray{QJsonObject{{"produto", cerveja}, {"quant", 1}}}}},
              s);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(corpo(r).value("erro").toString(), "banco");
    EXPECT_TRUE(corpo(r).value("mensagem").toString().startsWith("O banco de dados não concluiu"))
        << r.corpo.toStdString();
    EXPECT_FALSE(r.corpo.toUpper().contains("MESAS_PEDIDOS_WEB")) << r.corpo.toStdString();
    EXPECT_EQ(cabecalho(r, "Cache-Control"), "no-store");
    EXPECT_TRUE(registro.join(' ').toUpper().contains("MESAS_PEDIDOS_WEB"))
        << registro.join('\n').toStdString();
}

TEST_F(ApiMesasTeste, EscritaDeOutraOrigemOuSemJsonERecusada) {
    const Sessao s = entra();
    // Built by hand to set Host, Origin and content type: text/plain gives 415, an Origin other
    // than the Host gives 403, and the matching Origin passes.
    PedidoHttp p;
    p.metodo = "POST";
    p.caminho = QStringLiteral("/api/logout");
    p.cookie = s.cookie;
    p.csrf = s.csrf;
    p.host = "192.168.0.10:8080";
    p.corpo = "{}";
    p.tipoConteudo = "text/plain";
    EXPECT_EQ(api.atende(p, {trevalo, clientes}).status, 415);
    p.tipoConteudo = "application/json";
    p.origem = "http://malicioso.example";
    EXPECT_EQ(api.atende(p, {trevalo, clientes}).status, 403);
    p.origem = "http://192.168.0.10:8080";
    EXPECT_EQ(api.atende(p, {trevalo, clientes}).status, 200);
}

// --- reading

TEST_F(ApiMesasTeste, MesasComTotaisEItensDaMesaComCanceladosMarcados) {
    const Sessao s = entra();
    // Opens table 12 with two beers and 350 grams of picanha; the beer is then cancelled in the
    // items.
    ASSERT_EQ(envia({{"chave", "abre-mesa-12-000001"},
                     {"mesa", mesa12},
                     {"conta", 0},
                     {"itens", QJsonArray{QJsonObject{{"produto", cerveja}, {"quant", 2}},
                                          QJsonObject{{"produto", picanha}, {"gramas", 350}}}}},
                    s)
                  .status,
              200);
    const int conta = contar("select id from mesas_abertas where id_mesa = :p", {{"p", mesa12}});
    ExecutaComando("update mesas_itens set cancelado = 'S' where descricao = 'CERVEJA LATA'");

    const QJsonObject mesas = corpo(chama("GET", QStringLiteral("/api/mesas"), {}, s));
    const QJsonArray lista = mesas.value("mesas").toArray();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].toObject().value("numero").toString(), "12");
    EXPECT_EQ(lista[0].toObject().value("conta").toInt(), conta);
    // 31.46 matches the picanha alone at 89.90 a kilo (0.35 × 89.90 = 31.465), with the cancelled
    // beer left out. The second table has no account, and the overall total is table 12's.
    EXPECT_DOUBLE_EQ(lista[0].toObject().value("total").toDouble(), 31.46);
    EXPECT_EQ(lista[1].toObject().value("conta").toInt(), 0);
    EXPECT_DOUBLE_EQ(mesas.value("total").toDouble(), 31.46);

    const QJsonObject mesa =
        corpo(chama("GET", QStringLiteral("/api/mesas/%1").arg(mesa12), {}, s));
    const QJsonArray itens = mesa.value("itens").toArray();
    ASSERT_EQ(itens.size(), 2);
    EXPECT_TRUE(itens[0].toObject().value("cancelado").toBool());
    EXPECT_FALSE(itens[1].toObject().value("cancelado").toBool());
    // Sold by weight, the 350 grams read back as a quantity of 0.35.
    EXPECT_DOUBLE_EQ(itens[1].toObject().value("quant").toDouble(), 0.35);
    EXPECT_DOUBLE_EQ(mesa.value("total").toDouble(), 31.46);

    // Zero, negative, non-numeric, overflowing, trailing-text and unknown table ids all give 404.
    for (const char* caminho : {"/api/mesas/0", "/api/mesas/-1", "/api/mesas/abc",
                                "/api/mesas/99999999999", "/api/mesas/1;drop", "/api/mesas/999"}) {
        SCOPED_TRACE(caminho);
        EXPECT_EQ(chama("GET", QString::fromLatin1(caminho), {}, s).status, 404);
    }
}

TEST_F(ApiMesasTeste, BuscaDeProdutosComoAConsultaDoRegistro) {
    const Sessao s = entra();
    const auto ids = [&](const QString& consulta) {
        const RespostaHttp r = chama("GET", QStringLiteral("/api/produtos?") + consulta, {}, s);
        EXPECT_EQ(r.status, 200) << r.corpo.toStdString();
        QList<int> lista;
        for (const QJsonValue& v : corpo(r).value("produtos").toArray()) {
            lista.append(v.toObject().value("id").toInt());
        }
        return lista;
    };
    // Single items leave out composite sales and additions; the composite list has only them.
    EXPECT_EQ(ids("texto=&tipo=descricao"), (QList<int>{cerveja, picanha}));
    EXPECT_EQ(ids("texto=ca&tipo=descricao"), (QList<int>{picanha}));
    EXPECT_EQ(ids(QStringLiteral("texto=%1&tipo=codigo").arg(cerveja)), (QList<int>{cerveja}));
    EXPECT_EQ(ids(QStringLiteral("texto=%1&tipo=codigo").arg(prato)), (QList<int>{}));
    EXPECT_EQ(ids("texto=&tipo=descricao&composto=1"), (QList<int>{prato, ovo, salada}));
    EXPECT_EQ(ids("texto=' or 1=1 --&tipo=descricao"), (QList<int>{}));

    // With no tipo the text search still finds picanha, marked as sold by weight at 89.9.
    const RespostaHttp granel = chama("GET", QStringLiteral("/api/produtos?texto=picanha"), {}, s);
    const QJsonObject p = corpo(granel).value("produtos").toArray().first().toObject();
    EXPECT_TRUE(p.value("granel").toBool());
    EXPECT_DOUBLE_EQ(p.value("preco").toDouble(), 89.9);

    for (const char* consulta :
         {"texto=abc&tipo=codigo", "texto=1&tipo=outro", "texto=1&tipo=codigo%20or%201=1"}) {
        SCOPED_TRACE(consulta);
        const RespostaHttp r =
            chama("GET", QStringLiteral("/api/produtos?") + QLatin1String(consulta), {}, s);
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(corpo(r).value("erro").toString(), "busca_invalida");
    }
    EXPECT_EQ(chama("GET", QStringLiteral("/api/produtos?texto=") + QString(61, 'A'), {}, s).status,
              400);
}

} // namespace
