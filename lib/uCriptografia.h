#pragma once

// The text scrambler of user passwords and of the scrambled values of the fiscal INI file.

#include <QString>

// Keeps the low 8 bits of each UTF-16 code unit, XORs them with chave and appends the character
// of that code (0 to 255). Scrambling twice with one key gives back any text below U+0100.
//
// A scrambled INI value is unscrambled from the text ArquivoIni::leTexto reads, as Windows
// reads an ANSI file: byte 0x80 becomes '€' (U+20AC) and only its low byte 0xAC is scrambled.
// So a value whose scrambled form holds one of the 27 bytes Windows-1252 maps above U+00FF does
// not come back as it was written; readers of the file share that behaviour.
QString CriptografaTexto(const QString& texto, quint8 chave);
