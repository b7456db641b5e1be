/*
 * Reads the installation settings from ajustes.ini in the program's folder, where any missing key
 * keeps the default the Ajustes struct already holds; AjustesSistema keeps one such read for the
 * rest of the process.
 */
#include "lib/uAjustes.h"

#include "lib/uPastas.h"
#include "platform/ini/uArquivoIni.h"

Ajustes LeAjustes() {
    Ajustes a;
    const ArquivoIni ini(CaminhoPrograma(QStringLiteral("ajustes.ini")));
    const QString secao = QStringLiteral("AJUSTES");
    a.senhaFabrica = ini.leTexto(secao, QStringLiteral("SENHA_FABRICA"), a.senhaFabrica);
    // Only the low byte of the integer read is kept, so 0x1A5 gives 0xA5 and -1 gives 0xFF.
    a.chaveSenha = static_cast<quint8>(
        ini.leInteiro(secao, QStringLiteral("CHAVE_SENHA"), a.chaveSenha) & 0xFF);
    a.esperaBloqueio = ini.leInteiro(secao, QStringLiteral("ESPERA_BLOQUEIO"), a.esperaBloqueio);
    a.senhaPadraoUsuario =
        ini.leTexto(secao, QStringLiteral("SENHA_PADRAO_USUARIO"), a.senhaPadraoUsuario);
    a.enderecoConsultaNcm =
        ini.leTexto(secao, QStringLiteral("ENDERECO_CONSULTA_NCM"), a.enderecoConsultaNcm);
    // Any text but S after trimming and upper-casing, a missing key included, leaves the agent
    // off.
    a.agenteProducao =
        ini.leTexto(QStringLiteral("PRODUCAO"), QStringLiteral("AGENTE"), QStringLiteral("N"))
            .trimmed()
            .toUpper() == QLatin1String("S");
    return a;
}

const Ajustes& AjustesSistema() {
    // Read on the first call only, so later changes to the file are seen only through LeAjustes.
    static const Ajustes ajustes = LeAjustes();
    return ajustes;
}
