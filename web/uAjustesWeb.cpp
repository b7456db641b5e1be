/*
 * Reads the order pad's [WEB] section into AjustesWeb, with each key falling back to the struct's
 * default when it is absent. It also builds the address a phone opens, choosing https when both a
 * certificate and a key are set.
 */
#include "web/uAjustesWeb.h"

#include "platform/ini/uArquivoIni.h"

namespace {

const QString kSecao = QStringLiteral("WEB");

} // namespace

QString AjustesWeb::enderecoPaginas(const QString& ipLocal) const {
    // Listening on every interface, the phones reach the machine by its address on the network;
    // listening on one, only by that one.
    const bool todas = endereco.isEmpty() || endereco == QLatin1String("0.0.0.0") ||
                       endereco == QLatin1String("::");
    QString host = todas ? ipLocal : endereco;
    if (host.contains(QLatin1Char(':'))) {
        host = QLatin1Char('[') + host + QLatin1Char(']');
    }
    return QStringLiteral("%1://%2:%3/")
        .arg(https() ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(porta);
}

AjustesWeb LeAjustesWeb(const ArquivoIni& ini) {
    AjustesWeb a;
    // Only S or s turns the service on; any other value, or a missing key, leaves it off.
    a.ativo = ini.leTexto(kSecao, QStringLiteral("ATIVO"), QStringLiteral("N"))
                  .compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    a.endereco = ini.leTexto(kSecao, QStringLiteral("ENDERECO"), a.endereco);
    const int porta = ini.leInteiro(kSecao, QStringLiteral("PORTA"), a.porta);
    // A port of 0 or 70000 becomes 8080, not the value in the file.
    a.porta = porta >= 1 && porta <= 65535 ? porta : 8080;
    a.certificado = ini.leTexto(kSecao, QStringLiteral("CERTIFICADO"), {});
    a.chave = ini.leTexto(kSecao, QStringLiteral("CHAVE"), {});
    a.idEmpresa = ini.leInteiro(kSecao, QStringLiteral("EMPRESA"), 0);
    return a;
}
