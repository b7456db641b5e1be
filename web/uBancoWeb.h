#pragma once

// What the order pad needs of the database before it serves: the program's own tables, and the
// company the phones sell for.
#include "platform/fb/FbConexao.h"

// A database made before the order pad, or by the suite's other programs, gets the program's own
// tables (the table of its orders among them); a user not allowed to add them is refused with an
// fb::Erro that says so.
// A new database has no user yet: the default one is created, as the program does at its first
// start.
void PreparaBancoWeb(fb::Conexao& conexao);

// The company the settings name (0: the first one); 0 when there is no such company.
int EmpresaDoServicoWeb(fb::Conexao& conexao, int idEmpresa);
