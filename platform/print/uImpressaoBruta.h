#pragma once

// Raw bytes to a named printer: a CUPS queue, or a receipt printer reached directly through
// "host:port", "socket://host[:port]" (port 9100 when none) or a device file ("/dev/usb/lp0").
#include <QByteArray>
#include <QString>

struct TrabalhoCups;

// Whether the printer can be addressed: a CUPS destination of that name, a well-formed network
// address, or a character device under /dev/ that exists. A blank name is no printer.
bool ExisteImpressora(const QString& nomeImpressora);

// Sends the bytes unchanged as one job named nomeDocumento. Empty when they went; otherwise a
// sentence in Portuguese and then the reason given by the spooler, the network or the device.
// When they went to a CUPS queue, the job is written to `trabalhoCups` if one is given: the
// spooler still has to deliver it. `talvezImpresso`, when given, tells whether a failed send to a
// printer's port or device may have printed part of the bytes.
QString ImprimeBruto(const QString& nomeImpressora, const QByteArray& bytes,
                     const QString& nomeDocumento, TrabalhoCups* trabalhoCups = nullptr,
                     bool* talvezImpresso = nullptr);
