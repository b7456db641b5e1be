#pragma once

// The lines a whole-table bill may carry after its total: the service charge, the cover charge
// for each guest, the amount to pay with them, and the share of each guest.
#include <QString>
#include <QtGlobal>

struct ExtrasConta {
    double taxaServico = 0; // percent of the items' total; 0 leaves the line out
    double couvert = 0;     // cover charge per guest; 0 leaves the line out
    int pessoas = 1;        // guests at the table; the share is shown from 2 on

    // Whether any line is to be added.
    bool ativo() const { return taxaServico > 0 || couvert > 0 || pessoas > 1; }
};

// The lines, each after a CRLF, for a bill whose items add up to total ten-thousandths: every
// amount rounded to cents, half away from zero. The share is split in whole cents so that the
// guests' parts add up to the amount to pay: when it does not divide evenly, the share's line
// shows both parts, how many pay one cent more first ("5 X 16,93 E 2 X 16,92"). Empty when the
// extras are not active. Throws
// std::overflow_error for amounts beyond the fixed-point range.
QString LinhasExtrasConta(qint64 total, const ExtrasConta& extras);
