#pragma once

// Text to Windows-1252: the code page of the receipt printers' Western character sets and of the
// database's text columns.
#include <QByteArray>
#include <QString>

// One byte per character; a character the code page lacks becomes '?'.
QByteArray ParaWindows1252(const QString& texto);

// The characters of the text the code page lacks, each once, in order of appearance; empty when
// the whole text fits.
QString ForaDeWindows1252(const QString& texto);

// Folds the accents of the printer's table ("Ú" becomes "u"), as the bills print them; every
// other character stays.
QString RemoveAcentos(QString texto);
