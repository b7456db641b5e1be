#pragma once

// What the printing agent does with a ticket's job in a CUPS queue, from what the spooler says of
// it and what was seen of it before. A ticket is printed only when the spooler says its job
// completed; a job cancelled, given up or no longer known puts the ticket back in the queue with
// the spooler's reason. A job that began and was put back to wait, or started over (the spooler
// was restarted in the middle of it), would be sent again from its start unmarked: it is
// cancelled and the ticket printed again, headed as a reprint.
#include "platform/print/uImpressaoCups.h"

#include <QString>

// A ticket's job as the database keeps it while it is followed.
struct TrabalhoSeguido {
    int idTicket = 0;
    QString setor;
    TrabalhoCups trabalho;
    int inicio = 0;           // when the spooler was first seen sending it; 0 when never seen
    bool semResposta = false; // the spooler went unanswered once while it was followed
};

struct DecisaoTrabalho {
    enum class Acao {
        Segue,            // asked again later
        AnotaInicio,      // seen going to the printer for the first time
        AnotaSemResposta, // the spooler could not be asked: it may be restarting
        Impresso,
        Falhou,       // back to pending with the reason
        Interrompido, // cancelled, then back to pending as a reprint
    };
    Acao acao = Acao::Segue;
    QString motivo;
    // Falhou: some of it may have reached the printer, so the next copy is headed as a reprint.
    bool reimpressao = false;
};

DecisaoTrabalho DecideTrabalho(const TrabalhoSeguido& pSeguido, const EstadoTrabalhoCups& pEstado);
