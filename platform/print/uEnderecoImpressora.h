#pragma once

// How a printer's name reaches it: a CUPS queue, a network address or a device file.
#include <QString>

struct EnderecoImpressora {
    enum class Tipo { Cups, Rede, Dispositivo };
    Tipo tipo = Tipo::Cups;
    QString destino; // the queue's name, the host or the device's path
    quint16 porta = 0;
};

inline constexpr quint16 kPortaImpressoraRede = 9100;

// "socket://host[:port]" and "host:port" are network addresses, a name starting with "/" is a
// device file, anything else is a CUPS queue.
EnderecoImpressora InterpretaImpressora(const QString& nomeImpressora);

// Why a device file's path may not name a printer: a printer is a device of the machine, so its
// path lies under /dev/ and climbs out of it through no "..". Empty when the path may.
QString MotivoCaminhoDispositivo(const QString& caminho);
// The same reason, for a path that exists but names no character device.
QString MotivoNaoDispositivo(const QString& caminho);
