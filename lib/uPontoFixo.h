#pragma once

// Amounts in four-decimal fixed point: ten-thousandths in 64 bits, as the bills' totals and the
// composition costs are reckoned. A value beyond the range (about 922 trillion) is refused with a
// message for the user rather than wrapped into a wrong amount.
#include <QtGlobal>

// The value in ten-thousandths, rounded half away from zero. Throws std::overflow_error when it
// lies outside the range or is no number.
qint64 QuatroCasas(double valor);

// a + b and a × b of whole numbers; throw std::overflow_error when the result leaves 64 bits.
qint64 SomaQuatroCasas(qint64 a, qint64 b);
qint64 MultiplicaQuatroCasas(qint64 a, qint64 b);
