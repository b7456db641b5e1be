#pragma once

// The workstation's clock as the program reads it; tests set it to a moment of their own.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <functional>

using Relogio = std::function<QDateTime()>;

// Replaces the clock; an empty one brings back the workstation's.
void DefineRelogio(Relogio relogio);

// Today, with no time part.
QDate DataAtual();
// The time of day, with no date.
QTime HoraAtual();
