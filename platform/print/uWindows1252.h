#pragma once

// Text to Windows-1252, the code page of the receipt printers' Western character sets.
#include <QByteArray>
#include <QString>

// One byte per character; a character the code page lacks becomes '?'.
QByteArray ParaWindows1252(const QString& texto);
