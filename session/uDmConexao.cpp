#include "session/uDmConexao.h"

#include "lib/uLibrary.h"
#include "lib/uPastas.h"
#include "platform/fb/FbErro.h"
#include "platform/ini/uArquivoIni.h"
#include "lib/uAjustes.h"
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

} // namespace

TDmConexao::TDmConexao() {
    try {
        conecta();
    } catch (const std::exception& e) {
        ConexaoDBX.reset();
        const auto* erroBanco = dynamic_cast<const fb::Erro*>(&e);
        Dialogos::MostraAviso(QStringLiteral("Erro: ") +
                              (erroBanco ? erroBanco->mensagem() : QString::fromUtf8(e.what())));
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
