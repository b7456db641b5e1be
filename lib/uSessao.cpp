/*
 * Holds the one session; the g references alias its fields.
 */
#include "lib/uSessao.h"

TSessao gSessao;

int& gIDEmpresa = gSessao.IDEmpresa;
int& gIDPerfil = gSessao.IDPerfil;
int& gTipoUsuario = gSessao.TipoUsuario;
QString& gUsuario = gSessao.Usuario;
