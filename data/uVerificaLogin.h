#pragma once

// The check of a user name and password against the user table, shared by the login window and
// the order pad's login.
#include <QString>

class TDmClientes;

struct LoginVerificado {
    enum class Resultado { Aceito, Desativado, Recusado };
    Resultado resultado = Resultado::Recusado;
    int idUsuario = 0;
    int idPerfil = 0;
    int tipoUsuario = 0;
    QString usuario; // the name as stored
};

// Looks the user up by the name in upper case (a name with characters the database cannot hold
// names no user) and compares the password's scrambled form with the stored one. Desativado for
// a user marked inactive (ATIVO "F"), whatever the password; Recusado for an unknown name or a
// wrong password. Leaves the user's row in dm.CdsUsuarios.
LoginVerificado VerificaLogin(TDmClientes& dm, const QString& usuario, const QString& senha);
