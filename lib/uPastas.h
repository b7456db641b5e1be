#pragma once

// The program's folder, where its INI files, Unid.txt, imagens/ and Dados/ live. It is the
// executable's folder (a build), or the machine's data folder for an installed copy, whoever runs
// it, root included, unless CONTROLE_MESAS_PASTA or a test points it elsewhere.
#include <QString>

QString PastaPrograma();
void DefinePastaPrograma(const QString& pasta);
// A file or folder inside the program's folder.
QString CaminhoPrograma(const QString& relativo);

// Whether this executable is an installed copy: its bin/ folder has the package's
// share/controle-mesas beside it.
bool CopiaInstalada();
// The package's share/controle-mesas folder beside an installed copy's bin/.
QString PastaDadosInstalados();

// The data folder of an installed copy, one per machine, shared by every member of its group.
QString PastaMaquina();
// Whether the path is that folder or lies inside it.
bool NaPastaMaquina(const QString& caminho);

// The start-up of every executable that opens a local database (the program, the services,
// criabanco): when the program's folder or the given database lies in the machine's folder,
// readies the process to share it with the other members of its group. Files made from here on
// are the group's to read and write, and the embedded engine keeps its lock files in the folder's
// "trava", where every member may open them (unless FIREBIRD_LOCK names another folder). Runs
// before the first call into the database client, which reads FIREBIRD_LOCK once.
void PreparaPastaCompartilhada(const QString& banco = {});
