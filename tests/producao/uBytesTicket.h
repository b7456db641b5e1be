#pragma once

// The receipt printer's commands as a production ticket sends them, to write the bytes a test
// expects.
#include <QByteArray>

namespace producao {

inline const QByteArray kInicio("\x1B@\x1Bt\x10", 5);
inline const QByteArray kGrandeLiga("\x1B"
                                    "E\x01\x1D!\x11",
                                    6);
inline const QByteArray kGrandeDesliga("\x1D!\x00\x1B"
                                       "E\x00",
                                       6);
inline const QByteArray kNegrito("\x1B"
                                 "E\x01",
                                 3);
inline const QByteArray kNormal("\x1B"
                                "E\x00",
                                3);
inline const QByteArray kCorte("\x1DV\x42\x00", 4);
inline const QByteArray kRegua = QByteArray(42, '-') + '\n';
// The heading of a reprint, in bold double height.
inline const QByteArray kCabecalhoReimpressao = QByteArray("\x1B"
                                                           "E\x01\x1D!\x01",
                                                           6) +
                                                "REIMPRESS\xC3O - CONFIRA SE J\xC1 FOI FEITO" +
                                                kGrandeDesliga + "\n";

} // namespace producao
