#include "platform/print/uEnderecoImpressora.h"

#include <QDir>
#include <QRegularExpression>

EnderecoImpressora InterpretaImpressora(const QString& nomeImpressora) {
    static const QRegularExpression socket(QStringLiteral("^socket://([^:/]+)(?::(\\d{1,5}))?/?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hostPorta(QStringLiteral("^([^:/\\s]+):(\\d{1,5})$"));
    const QString nome = nomeImpressora.trimmed();
    if (nome.startsWith(QLatin1Char('/'))) {
        return {EnderecoImpressora::Tipo::Dispositivo, nome, 0};
    }
    // Only a match whose port lies in 1..65535 is a network address. A match such as "host:70000"
    // or "host:0" stops the search, and the name then falls to a CUPS queue.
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

QString MotivoNaoDispositivo(const QString& caminho) {
    return QStringLiteral("A impressora %1 não é um dispositivo: uma impressora ligada à máquina "
                          "fica em /dev/, como /dev/usb/lp0.")
        .arg(caminho);
}

QString MotivoCaminhoDispositivo(const QString& caminho) {
    static const QString kPasta = QStringLiteral("/dev/");
    // "/dev/" itself is refused, and so is any path that cleanPath changes, such as
    // "/dev/../etc/x" or "/dev//lp0".
    if (!caminho.startsWith(kPasta) || QDir::cleanPath(caminho) != caminho ||
        caminho.size() == kPasta.size()) {
        return MotivoNaoDispositivo(caminho);
    }
    return {};
}
