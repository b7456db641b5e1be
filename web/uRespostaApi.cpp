/*
 * Builds a refusal: the given status with a JSON body holding the code and the message.
 */
#include "web/uRespostaApi.h"

RespostaApi ErroApi(int status, const QString& codigo, const QString& mensagem) {
    return {status,
            QJsonObject{{QStringLiteral("erro"), codigo}, {QStringLiteral("mensagem"), mensagem}}};
}
