#pragma once

// An answer of the order pad's JSON interface: the HTTP status and the object sent.
#include <QJsonObject>
#include <QString>

struct RespostaApi {
    int status = 200;
    QJsonObject corpo;
};

// A refusal: {"erro": code, "mensagem": what the waiter reads}.
RespostaApi ErroApi(int status, const QString& codigo, const QString& mensagem);
