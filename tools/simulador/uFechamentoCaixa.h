#pragma once

// The suite's cashier closing a table's account into a sale, as far as the table service sees
// it: the account's row locked like every write of the table service, its items read, and its
// status set to 3, or to 2 when its live items total zero.
#include "tools/simulador/uRelatorioEstacao.h"

#include <optional>

// Closes the open account idConta and answers it as it was closed; empty, writing nothing, when
// it is no longer open. A lock conflict is tried again a few times, then thrown (fb::Erro) in the
// user's words.
std::optional<ContaFechada> FechaContaNoCaixa(int idConta);
