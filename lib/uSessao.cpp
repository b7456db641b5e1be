#include "lib/uSessao.h"

int gIDEmpresa = 0;
int gIDPerfil = 0;
int gTipoUsuario = 0;
