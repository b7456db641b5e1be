#pragma once

// The check of a user's name and password, as the login makes it and as a manager's
// authorisation repeats it.
#include <QString>

struct UsuarioVerificado {
    enum class Resultado { Aceito, Desativado, Recusado };
    Resultado resultado = Resultado::Recusado;
    QString usuario; // the name as stored, upper case
    int idPerfil = 0;
    int tipoUsuario = 0;
};

// Looks the user up by name (upper-cased; a name the database cannot hold names no user) and
// compares the scrambled password with the stored one. Desativado for a user marked "F",
// whatever the password; Recusado for an unknown user or a wrong password.
UsuarioVerificado VerificaSenhaUsuario(const QString& nome, const QString& senha);
