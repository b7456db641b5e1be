#pragma once

// Raw bytes straight to a receipt printer: its network port or its device file. No send waits
// for ever: a printer that takes nothing for msEspera milliseconds has failed.
#include <QByteArray>
#include <QString>

// How a send straight to a printer ended.
struct EnvioDireto {
    // Empty when the printer took every byte: the whole ticket was written and, on the network,
    // the printer closed the connection cleanly after reading it. Otherwise the reason.
    QString motivo;
    // The send failed after some bytes may have reached the printer: part of the ticket may have
    // come out, so its next copy must say so.
    bool talvezImpresso = false;
};

inline constexpr int kMsEsperaImpressora = 10000;

// Connects, writes every byte, half-closes and reads until the printer closes its side.
EnvioDireto EnviaPelaRede(const QString& host, quint16 porta, const QByteArray& bytes,
                          int msEspera = kMsEsperaImpressora);
// Writes to an existing character device under /dev/ (never created, never a plain file),
// without blocking on a printer that stopped taking bytes.
EnvioDireto EscreveDispositivo(const QString& caminho, const QByteArray& bytes,
                               int msEspera = kMsEsperaImpressora);
// Whether the path names a character device under /dev/ on this machine.
bool ExisteDispositivo(const QString& caminho);
