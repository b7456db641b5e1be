#pragma once

// The columns of the user, profile, permission and menu-item tables and of the states list, in
// table order.
#include "platform/dataset/DefCampo.h"

#include <QList>

QList<dataset::DefCampo> CamposUsuarios();           // USUARIOS
QList<dataset::DefCampo> CamposUsuariosPerfil();     // USUARIOS_PERFIL
QList<dataset::DefCampo> CamposUsuariosPermissoes(); // USUARIOS_PERMISSOES
QList<dataset::DefCampo> CamposUsuariosItens();      // USUARIOS_ITENS
QList<dataset::DefCampo> CamposUF();                 // COD_UF_IBGE, keyed by UF
