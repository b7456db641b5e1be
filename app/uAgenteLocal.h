#pragma once

// The printing agent of the production tickets inside the program, on the workstation whose
// ajustes.ini says so ([PRODUCAO] AGENTE=S), over an attachment of its own to the program's
// database: with an embedded database this is the only way, as one process holds the file. What
// it prints or cannot print goes to producao.log in the program's folder.
#include "data/uAgenteProducao.h"

#include <memory>

// Starts the agent when this workstation runs it; empty otherwise. The agent stops when the
// pointer goes, before the connection it copied its parameters from.
std::unique_ptr<AgenteProducao> IniciaAgenteProducao(const fb::Conexao& conexao);
