#pragma once

// The workstation's table-service settings, in "mesas.ini" of the program's folder (Windows-1252,
// like the other settings files). Every setting is off when the file or its key is missing:
//
//   [CONTA]
//   TAXA_SERVICO=10          ; service charge in percent of the items ("10" or "12,5")
//   COUVERT=15,00            ; cover charge per guest
//   PERGUNTA_PESSOAS=S       ; "Seleciona Todos" asks for the number of guests (always asked
//                            ; when COUVERT is set)
//   [CANCELAMENTO]
//   EXIGE_GERENTE=S          ; cancelling an item needs a user allowed to authorise it
//   GERENTE_PARA=TODOS       ; which cancels: TODOS (every item, when missing) or ENVIADOS
//                            ; (only items already sent to a production sector)
//   [ESTACAO]
//   NOME=CAIXA 1             ; the workstation's name in the cancellation trail
#include "tables/uExtrasConta.h"

#include <QString>
#include <optional>

struct AjustesMesas {
    double taxaServico = 0; // a missing, negative or unreadable value is 0: off
    double couvert = 0;
    bool perguntaPessoas = false;
    bool exigeGerente = false;
    // With exigeGerente, only the cancel of an item already sent to production needs a manager.
    bool gerenteSoEnviados = false;
    QString estacao; // the machine's host name when not set
};

// Reads the file as it is now, so that a change takes effect at the next action.
AjustesMesas LeAjustesMesas();

// The extras of a whole-table bill as the settings give them, asking for the number of guests
// when the settings say so. Empty when the question was cancelled or its answer refused (told).
std::optional<ExtrasConta> ExtrasDaConta();
