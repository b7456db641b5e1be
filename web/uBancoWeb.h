#pragma once

// What the order pad needs of the database before it serves: the table of its orders, and the
// company the phones sell for.
#include "platform/fb/FbConexao.h"

// A database made before the order pad has no table for its orders yet: it is created.
void PreparaBancoWeb(fb::Conexao& conexao);

// The company the settings name (0: the first one); 0 when there is no such company.
int EmpresaDoServicoWeb(fb::Conexao& conexao, int idEmpresa);
