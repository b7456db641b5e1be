#pragma once

// The program's folder, where its INI files, Unid.txt, imagens/ and Dados/ live. It is the
// executable's folder, or the user's data folder when that one is not writable, unless
// CONTROLE_MESAS_PASTA or a test points it elsewhere.
#include <QString>

QString PastaPrograma();
void DefinePastaPrograma(const QString& pasta);
// A file or folder inside the program's folder.
QString CaminhoPrograma(const QString& relativo);
