#include "session/uDmConexao.h"

#include "lib/uAjustes.h"
#include "lib/uLibrary.h"
#include "lib/uPastas.h"
#include "platform/fb/FbErro.h"
#include "platform/ini/uArquivoIni.h"
#include "ui/uDialogos.h"

#include <QDir>
#include <QFile>
#include <exception>

TDmConexao* DmConexao = nullptr;

namespace {

const QString kSecao = QStringLiteral("DADOS");

QString bancoPadrao(const QString& arquivo) {
    return QDir::toNativeSeparators(CaminhoPrograma(QStringLiteral("Dados/") + arquivo));
}

// A database file is used by one engine at a time: a second program opening it directly, or a
// server already serving it, locks this one out. Say so before the engine's own words.
QString textoErro(const fb::Erro& erro, const QString& banco) {
    if (fb::Conexao::ehLocal(banco) && erro.arquivoEmUso()) {
        return QStringLiteral("O banco de dados %1 já está aberto por outro programa nesta "
                              "máquina. Feche o outro programa, ou use um servidor Firebird "
                              "(config.ini: PATH=servidor:/caminho) para trabalhar em várias "
                              "estações.\n%2")
            .arg(banco, erro.mensagem());
    }
    return erro.mensagem();
}

} // namespace

TDmConexao::TDmConexao() {
    try {
        conecta();
    } catch (const fb::Erro& e) {
        ConexaoDBX.reset();
        Dialogos::MostraAviso(QStringLiteral("Erro: ") + textoErro(e, sPath));
    } catch (const std::exception& e) {
        ConexaoDBX.reset();
        Dialogos::MostraAviso(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
}

TDmConexao::~TDmConexao() {
    if (gConexao == ConexaoDBX.get()) {
        gConexao = nullptr;
    }
}

void TDmConexao::conecta() {
    const QString caminho = CaminhoPrograma(QStringLiteral("config.ini"));
    if (!QFile::exists(caminho)) {
        ArquivoIni novo(caminho);
        novo.escreveTexto(kSecao, QStringLiteral("PATH"), bancoPadrao(QStringLiteral("DADOS.GDB")));
        novo.escreveTexto(kSecao, QStringLiteral("PATHV15"),
                          bancoPadrao(QStringLiteral("BASE.GDB")));
        novo.escreveTexto(kSecao, QStringLiteral("USUARIO"), QStringLiteral("SYSDBA"));
        novo.escreveTexto(kSecao, QStringLiteral("SENHA"), AjustesSistema().senhaFabrica);
        // The file holds the database password: only its owner may read it.
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
    }
    const ArquivoIni ini(caminho);
    sPath = ini.leTexto(kSecao, QStringLiteral("PATH"), bancoPadrao(QStringLiteral("DADOS.GDB")));
    sPathV15 =
        ini.leTexto(kSecao, QStringLiteral("PATHV15"), bancoPadrao(QStringLiteral("BASE.GDB")));
    sUser = ini.leTexto(kSecao, QStringLiteral("USUARIO"), QStringLiteral("SYSDBA"));
    sPass = ini.leTexto(kSecao, QStringLiteral("SENHA"), AjustesSistema().senhaFabrica);

    ConexaoDBX = std::make_unique<fb::Conexao>(
        fb::ParametrosConexao{sPath, sUser, sPass, AjustesSistema().esperaBloqueio});
    ConexaoDBX->abre();
    gConexao = ConexaoDBX.get();
}
