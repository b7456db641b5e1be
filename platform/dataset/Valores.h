#pragma once

// How a field of each kind holds its value in memory, and when two values count as equal.
#include "platform/dataset/TipoCampo.h"

#include <QVariant>

namespace dataset {

// The value in the field kind's own type; an empty text is null, as a cleared edit is.
QVariant ConverteValor(const QVariant& valor, TipoCampo tipo);

bool ValoresIguais(const QVariant& a, const QVariant& b);

} // namespace dataset
