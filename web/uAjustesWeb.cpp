#include "web/uAjustesWeb.h"

#include "platform/ini/uArquivoIni.h"

namespace {

const QString kSecao = QStringLiteral("WEB");

} // namespace

QString AjustesWeb::enderecoPaginas(const QString& ipLocal) const {
    return QStringLiteral("%1://%2:%3/")
        .arg(https() ? QStringLiteral("https") : QStringLiteral("http"), ipLocal)
        .arg(porta);
}

AjustesWeb LeAjustesWeb(const ArquivoIni& ini) {
    AjustesWeb a;
    a.ativo = ini.leTexto(kSecao, QStringLiteral("ATIVO"), QStringLiteral("N"))
                  .compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    a.endereco = ini.leTexto(kSecao, QStringLiteral("ENDERECO"), a.endereco);
    const int porta = ini.leInteiro(kSecao, QStringLiteral("PORTA"), a.porta);
    a.porta = porta >= 1 && porta <= 65535 ? porta : 8080;
    a.certificado = ini.leTexto(kSecao, QStringLiteral("CERTIFICADO"), {});
    a.chave = ini.leTexto(kSecao, QStringLiteral("CHAVE"), {});
    a.idEmpresa = ini.leInteiro(kSecao, QStringLiteral("EMPRESA"), 0);
    return a;
}
