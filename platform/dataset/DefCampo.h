#pragma once

// The declaration of one field of a view: its column, kind, size and provider flags.
#include "platform/dataset/TipoCampo.h"

#include <QString>

namespace dataset {

struct DefCampo {
    QString nome{}; // column name, upper case
    TipoCampo tipo = TipoCampo::Texto;
    int tamanho = 20;          // characters, for text fields
    bool fixo = false;         // a blank-padded CHAR column
    bool obrigatorio = false;  // a post is refused while the field is empty
    bool chave = false;        // identifies the row in UPDATE and DELETE
    bool calculado = false;    // exists only in memory, filled by the calculated-fields handler
    QString formatoExibicao{}; // display mask, applied by the grids and edits
    QString formatoEdicao{};   // edit mask
    QString rotulo{};          // column title; the name when empty

    QString titulo() const { return rotulo.isEmpty() ? nome : rotulo; }
};

} // namespace dataset
