#include "session/uDmConexao.h"

#include "data/uDigestoProdutos.h"
#include "lib/uAjustes.h"
#include "lib/uCriaBanco.h"
#include "lib/uLibrary.h"
#include "lib/uPastas.h"
#include "platform/fb/FbErro.h"
#include "platform/ini/uArquivoIni.h"
#include "ui/uDialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

TDmConexao* DmConexao = nullptr;

namespace {

const QString kSecao = QStringLiteral("DADOS");

QString bancoPadrao(const QString& arquivo) {
    return QDir::toNativeSeparators(CaminhoPrograma(QStringLiteral("Dados/") + arquivo));
}

// What went wrong and what to do, before the engine's own words. A database file is used by one
// engine at a time: a second program opening it directly, or a server already serving it, locks
// this one out.
QString textoErro(const fb::Erro& erro, const QString& banco) {
    if (fb::Conexao::ehLocal(banco) && erro.arquivoEmUso()) {
        return QStringLiteral("O banco de dados %1 já está aberto por outro programa nesta "
                              "máquina. Feche o outro programa, ou use um servidor Firebird "
                              "(config.ini: PATH=servidor:/caminho) para trabalhar em várias "
                              "estações.\n%2")
            .arg(banco, erro.mensagem());
    }
    return QStringLiteral("Não foi possível abrir o banco de dados %1. Verifique no config.ini o "
                          "caminho (PATH), o usuário e a senha, e se o banco ou o servidor está "
                          "disponível; depois abra o programa de novo.\n\n%2")
        .arg(banco, erro.mensagem());
}

// A first start finds no database at a local path: a new one may be made there, with the demo
// data or empty. Declined, the engine's own error follows as for any missing database.
void ofereceCriarBanco(const fb::ParametrosConexao& parametros) {
    const QString titulo = QStringLiteral("Banco de dados");
    if (!Dialogos::Pergunta(titulo, QStringLiteral("O banco de dados %1 não existe.\n\nDeseja "
                                                   "criar um banco de dados novo agora?")
                                        .arg(QDir::toNativeSeparators(parametros.banco)))) {
        return;
    }
    const bool demo = Dialogos::Pergunta(
        titulo, QStringLiteral("Incluir os dados de demonstração (empresa, mesas e produtos de "
                               "exemplo)?\n\nSem eles o banco é criado vazio, para ser "
                               "configurado com os dados da empresa."));
    CriaBanco(parametros, demo);
    if (demo) {
        GravaDigestoProdutos(parametros);
    }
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
        // The file holds the database password: only its owner may read it, and in the
        // machine's shared folder the other members of its group, who use the same database.
        QFile::Permissions permissoes = QFile::ReadOwner | QFile::WriteOwner;
        if (NaPastaMaquina(caminho)) {
            permissoes |= QFile::ReadGroup | QFile::WriteGroup;
        }
        QFile::setPermissions(caminho, permissoes);
    }
    const ArquivoIni ini(caminho);
    sPath = ini.leTexto(kSecao, QStringLiteral("PATH"), bancoPadrao(QStringLiteral("DADOS.GDB")));
    sPathV15 =
        ini.leTexto(kSecao, QStringLiteral("PATHV15"), bancoPadrao(QStringLiteral("BASE.GDB")));
    sUser = ini.leTexto(kSecao, QStringLiteral("USUARIO"), QStringLiteral("SYSDBA"));
    sPass = ini.leTexto(kSecao, QStringLiteral("SENHA"), AjustesSistema().senhaFabrica);

    const fb::ParametrosConexao parametros{sPath, sUser, sPass, AjustesSistema().esperaBloqueio};
    if (fb::Conexao::ehLocal(sPath) && !QFileInfo::exists(sPath)) {
        ofereceCriarBanco(parametros);
    }
    ConexaoDBX = std::make_unique<fb::Conexao>(parametros);
    ConexaoDBX->abre();
    gConexao = ConexaoDBX.get();
}
