#pragma once

// Where the order pad writes what a server's keeper reads afterwards: failed logins, holds on a
// guesser, and the database's own words behind an answer the phone got in Portuguese.
#include <QString>
#include <functional>

using RegistroWeb = std::function<void(const QString&)>;

// One line on the standard error, which the service's journal keeps.
RegistroWeb RegistroPadraoWeb();
