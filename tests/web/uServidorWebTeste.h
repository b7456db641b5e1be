#pragma once

// The order pad's HTTP service on 127.0.0.1, on a free port, over the test's database; and the
// headers of a phone once logged in.
#include "tests/web/uAmbienteWeb.h"
#include "web/uServidorWeb.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <httplib.h>
#include <memory>

class AmbienteServidorWeb : public AmbienteWeb {
protected:
    void SetUp() override {
        AmbienteWeb::SetUp();
        AjustesWeb ajustes;
        ajustes.endereco = QStringLiteral("127.0.0.1");
        ajustes.porta = 0;
        servidor = std::make_unique<ServidorWeb>(ajustes, banco.conexao().parametros());
        servidor->inicia();
    }
    void TearDown() override {
        servidor.reset();
        AmbienteWeb::TearDown();
    }

    std::unique_ptr<ServidorWeb> servidor;
};

// What a phone sends with each write after that login answer: its session cookie and its write
// token.
inline httplib::Headers CabecalhosTelefone(const httplib::Response& login) {
    const std::string cookie = login.get_header_value("Set-Cookie");
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(login.body)).object();
    return {{"Cookie", cookie.substr(0, cookie.find(';'))},
            {"X-CSRF-Token", o.value("csrf").toString().toStdString()}};
}
