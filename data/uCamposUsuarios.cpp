/*
 * Builds the column lists of the user, profile, permission and menu-item tables and of the states
 * list, each a fresh list in table order.
 */
#include "data/uCamposUsuarios.h"

#include "data/uDefinicaoCampos.h"

using dataset::DefCampo;

// Users; SENHA holds the password scrambled.
QList<DefCampo> CamposUsuarios() {
    // USUARIO, ATIVO, TIPO_USUARIO and ID_PERFIL are required; SENHA is optional text of up to 20
    // characters.
    return {
        CampoInteiro("ID", Marca::Chave),
        CampoTexto("USUARIO", 20, Marca::Obrigatorio),
        CampoTexto("SENHA", 20),
        CampoFixo("ATIVO", 1, Marca::Obrigatorio),
        CampoInteiro("TIPO_USUARIO", Marca::Obrigatorio),
        CampoTexto("NOME_USUAIO", 30),
        CampoInteiro("ID_PERFIL", Marca::Obrigatorio),
        CampoInteiro("NUM_CHAVE"),
        CampoInteiro("ID_FUNC"),
        CampoTexto("FUNCAO", 25),
    };
}

// Profiles.
QList<DefCampo> CamposUsuariosPerfil() {
    return {
        CampoInteiro("ID", Marca::Chave),
        CampoTexto("DESCRICAO", 20),
        CampoFixo("ATIVO", 1, Marca::Obrigatorio),
    };
}

// Permissions of a profile.
QList<DefCampo> CamposUsuariosPermissoes() {
    // Only ID_PERFIL is required besides the key, and PERMITE is one fixed character.
    return {
        CampoInteiro("ID", Marca::Chave), CampoInteiro("ID_PERFIL", Marca::Obrigatorio),
        CampoFixo("PERMITE", 1),          CampoTexto("MENUITEM", 50),
        CampoTexto("DESCRICAO", 50),      CampoTexto("NOME_APP", 30),
    };
}

// Menu items known to the permission system.
QList<DefCampo> CamposUsuariosItens() {
    return {
        CampoInteiro("ID", Marca::Chave),
        CampoTexto("DESCRICAO", 50),
        CampoTexto("NOME", 50),
        CampoTexto("NOME_APP", 30, Marca::Obrigatorio),
        CampoInteiro("NIVEL", Marca::Obrigatorio),
    };
}

QList<DefCampo> CamposUF() {
    // The only table here keyed by text: the two fixed characters of UF.
    return {
        CampoFixo("UF", 2, Marca::Chave),
        CampoTexto("NOME", 30),
        CampoInteiro("CODIGO"),
    };
}
