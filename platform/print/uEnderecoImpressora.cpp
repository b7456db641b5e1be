#include "platform/print/uEnderecoImpressora.h"

#include <QRegularExpression>

EnderecoImpressora InterpretaImpressora(const QString& nomeImpressora) {
    static const QRegularExpression socket(QStringLiteral("^socket://([^:/]+)(?::(\\d{1,5}))?/?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hostPorta(QStringLiteral("^([^:/\\s]+):(\\d{1,5})$"));
    const QString nome = nomeImpressora.trimmed();
    if (nome.startsWith(QLatin1Char('/'))) {
        return {EnderecoImpressora::Tipo::Dispositivo, nome, 0};
    }
    for (const QRegularExpression* forma : {&socket, &hostPorta}) {
        const QRegularExpressionMatch m = forma->match(nome);
        if (!m.hasMatch()) {
            continue;
        }
        const uint porta = m.captured(2).isEmpty() ? kPortaImpressoraRede : m.captured(2).toUInt();
        if (porta == 0 || porta > 65535) {
            break;
        }
        return {EnderecoImpressora::Tipo::Rede, m.captured(1), quint16(porta)};
    }
    return {EnderecoImpressora::Tipo::Cups, nome, 0};
}
