/*
 * Checks logins against the user table. VerificaLogin loads the row through the TDmClientes data
 * module by the normalized name and compares the scrambled password. MarcaUsuario reads the
 * password straight from the database, so a caller can compare its digest with the one a login
 * returned. Both use marcaDaSenha, so equal digests mean the password is unchanged. The file also
 * creates the default user when no user exists and tells whether ADMIN keeps the factory password.
 */
#include "data/uVerificaLogin.h"

#include "data/uDmClientes.h"
#include "lib/uAjustes.h"
#include "lib/uCriptografia.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"
#include "platform/print/uWindows1252.h"

#include <QCryptographicHash>

namespace {

// SHA-256 of the stored, already scrambled password text.
QByteArray marcaDaSenha(const QString& senhaGravada) {
    return QCryptographicHash::hash(senhaGravada.toUtf8(), QCryptographicHash::Sha256);
}

} // namespace

QString NomeComoOBancoCompara(const QString& usuario) {
    QString nome = usuario.toUpper();
    // Only trailing blanks go: "admin  " becomes "ADMIN", while " admin" keeps its leading blank.
    while (nome.endsWith(QLatin1Char(' '))) {
        nome.chop(1);
    }
    return nome;
}

QByteArray MarcaUsuario(fb::Conexao& conexao, int idUsuario) {
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, QStringLiteral("select u.ativo, u.senha from usuarios u where u.id = :pID"));
    c.define(QStringLiteral("pID"), idUsuario);
    c.executa();
    // A missing row or ATIVO "F" gives an empty digest. Any other ATIVO value counts as active.
    if (!c.proxima() || c.valor(0).toString() == QLatin1String("F")) {
        return {};
    }
    return marcaDaSenha(c.valor(1).toString());
}

LoginVerificado VerificaLogin(TDmClientes& dm, const QString& usuario, const QString& senha) {
    using Resultado = LoginVerificado::Resultado;
    dataset::ClientDataSet& usuarios = dm.CdsUsuarios;
    const QString nome = NomeComoOBancoCompara(usuario);
    // A name with characters outside Windows-1252 is refused before any query. The default
    // LoginVerificado is Recusado.
    if (!ForaDeWindows1252(nome).isEmpty() || !dm.Dados_Usuarios(nome)) {
        return {};
    }
    if (usuarios.texto(QStringLiteral("ATIVO")) == QLatin1String("F")) {
        LoginVerificado desativado;
        desativado.resultado = Resultado::Desativado;
        return desativado;
    }
    // The typed password is scrambled with the configured key and compared as text with the stored
    // form.
    if (CriptografaTexto(senha, AjustesSistema().chaveSenha) !=
        usuarios.texto(QStringLiteral("SENHA"))) {
        return {};
    }
    return {Resultado::Aceito,
            usuarios.inteiro(QStringLiteral("ID")),
            usuarios.inteiro(QStringLiteral("ID_PERFIL")),
            usuarios.inteiro(QStringLiteral("TIPO_USUARIO")),
            usuarios.texto(QStringLiteral("USUARIO")),
            marcaDaSenha(usuarios.texto(QStringLiteral("SENHA")))};
}

bool CriaUsuarioPadraoSeFaltar(TDmClientes& dm) {
    // Called with no name. When it finds a row, nothing is created.
    if (dm.Dados_Usuarios()) {
        return false;
    }
    dm.Adciona_UsuarioPadrao();
    return true;
}

bool UsuarioPadraoComSenhaDeFabrica(fb::Conexao& conexao) {
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    // Several active rows may match ADMIN. The answer is true when any of them holds the factory
    // password scrambled with the current key.
    fb::Comando c(t, QStringLiteral("select u.senha from usuarios u "
                                    "where upper(u.usuario) = :pUsuario and u.ativo <> 'F'"));
    c.define(QStringLiteral("pUsuario"), QStringLiteral("ADMIN"));
    c.executa();
    const QString fabrica =
        CriptografaTexto(AjustesSistema().senhaPadraoUsuario, AjustesSistema().chaveSenha);
    while (c.proxima()) {
        if (c.valor(0).toString() == fabrica) {
            return true;
        }
    }
    return false;
}
