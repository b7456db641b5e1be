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
