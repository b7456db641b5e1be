#pragma once

// The check of a user name and password against the user table, shared by the login window and
// the order pad's login.
#include <QByteArray>
#include <QString>

class TDmClientes;
namespace fb {
class Conexao;
}

struct LoginVerificado {
    enum class Resultado { Aceito, Desativado, Recusado };
    Resultado resultado = Resultado::Recusado;
    int idUsuario = 0;
    int idPerfil = 0;
    int tipoUsuario = 0;
    QString usuario;  // the name as stored
    QByteArray marca; // see MarcaUsuario
};

// Looks the user up by the name in upper case (a name with characters the database cannot hold
// names no user) and compares the password's scrambled form with the stored one. Desativado for
// a user marked inactive (ATIVO "F"), whatever the password; Recusado for an unknown name or a
// wrong password. Leaves the user's row in dm.CdsUsuarios.
LoginVerificado VerificaLogin(TDmClientes& dm, const QString& usuario, const QString& senha);

// The name as the user table compares it: in upper case, as the lookup sends it, and without the
// trailing blanks the database ignores. Two names that find the same user have the same form.
QString NomeComoOBancoCompara(const QString& usuario);

// A digest of what a login depends on in the user's row (the stored password): it changes when
// the password does. Empty when the user no longer exists or is marked inactive.
QByteArray MarcaUsuario(fb::Conexao& conexao, int idUsuario);

// The default user (ADMIN with the factory password), created the one way the program creates
// it, when the user table is empty: nobody could log in otherwise. Answers whether it created it.
bool CriaUsuarioPadraoSeFaltar(TDmClientes& dm);

// Whether the default user is active and still has the factory password.
bool UsuarioPadraoComSenhaDeFabrica(fb::Conexao& conexao);
