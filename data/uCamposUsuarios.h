#pragma once

// The columns of the user, profile, permission and menu-item tables, in table order.
#include "platform/dataset/DefCampo.h"

#include <QList>

QList<dataset::DefCampo> CamposUsuarios();           // USUARIOS
QList<dataset::DefCampo> CamposUsuariosPerfil();     // USUARIOS_PERFIL
QList<dataset::DefCampo> CamposUsuariosPermissoes(); // USUARIOS_PERMISSOES
QList<dataset::DefCampo> CamposUsuariosItens();      // USUARIOS_ITENS
