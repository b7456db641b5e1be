/*
 * Checks a user name and password against the user dataset in three steps: a lookup by upper-cased
 * name, the ATIVO flag, then a comparison of the scrambled password with the stored SENHA. Only a
 * user who passes all three gets the name, profile and type filled in.
 */
#include "session/uSenhaUsuario.h"

#include "data/uDmClientes.h"
#include "lib/uAjustes.h"
#include "lib/uCriptografia.h"
#include "platform/print/uWindows1252.h"

UsuarioVerificado VerificaSenhaUsuario(const QString& nome, const QString& senha) {
    dataset::ClientDataSet& usuarios = DmClientes->CdsUsuarios;
    const QString maiusculo = nome.toUpper();
    UsuarioVerificado v;
    // A name with characters outside Windows-1252 is refused before any lookup is made.
    if (!ForaDeWindows1252(maiusculo).isEmpty() || !DmClientes->Dados_Usuarios(maiusculo)) {
        return v;
    }
    if (usuarios.texto(QStringLiteral("ATIVO")) == QLatin1String("F")) {
        v.resultado = UsuarioVerificado::Resultado::Desativado;
        return v;
    }
    if (CriptografaTexto(senha, AjustesSistema().chaveSenha) !=
        usuarios.texto(QStringLiteral("SENHA"))) {
        return v;
    }
    v.resultado = UsuarioVerificado::Resultado::Aceito;
    v.usuario = usuarios.texto(QStringLiteral("USUARIO"));
    v.idPerfil = usuarios.inteiro(QStringLiteral("ID_PERFIL"));
    v.tipoUsuario = usuarios.inteiro(QStringLiteral("TIPO_USUARIO"));
    return v;
}
