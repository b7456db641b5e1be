#pragma once

// The workstation's address on the local network, as the status bar shows it.
#include <QString>

// The first IPv4 address of a network interface that is up and is not the loopback, in dotted
// form; "127.0.0.1" when there is none.
QString IPLocal();
