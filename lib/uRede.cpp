/*
 * Scans Qt's network interfaces in the order Qt lists them. Returns the first IPv4 address of a
 * running, non-loopback interface, and falls back to the loopback text.
 */
#include "lib/uRede.h"

#include <QNetworkInterface>

QString IPLocal() {
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry& entrada : interface.addressEntries()) {
            const QHostAddress endereco = entrada.ip();
            // The address is checked for loopback as well as the interface flag, and IPv6 entries
            // are skipped.
            if (endereco.protocol() == QAbstractSocket::IPv4Protocol && !endereco.isLoopback()) {
                return endereco.toString();
            }
        }
    }
    return QStringLiteral("127.0.0.1");
}
