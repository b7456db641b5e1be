#include "data/uVerificaLogin.h"

#include "data/uDmClientes.h"
#include "lib/uAjustes.h"
#include "lib/uCriptografia.h"
#include "platform/print/uWindows1252.h"

LoginVerificado VerificaLogin(TDmClientes& dm, const QString& usuario, const QString& senha) {
    using Resultado = LoginVerificado::Resultado;
    dataset::ClientDataSet& usuarios = dm.CdsUsuarios;
    const QString nome = usuario.toUpper();
    if (!ForaDeWindows1252(nome).isEmpty() || !dm.Dados_Usuarios(nome)) {
        return {};
    }
    if (usuarios.texto(QStringLiteral("ATIVO")) == QLatin1String("F")) {
        LoginVerificado desativado;
        desativado.resultado = Resultado::Desativado;
        return desativado;
    }
    if (CriptografaTexto(senha, AjustesSistema().chaveSenha) !=
        usuarios.texto(QStringLiteral("SENHA"))) {
        return {};
    }
    return {Resultado::Aceito, usuarios.inteiro(QStringLiteral("ID")),
            usuarios.inteiro(QStringLiteral("ID_PERFIL")),
            usuarios.inteiro(QStringLiteral("TIPO_USUARIO")),
            usuarios.texto(QStringLiteral("USUARIO"))};
}
