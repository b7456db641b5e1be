#pragma once

// Before anything reads or writes the program's folder or calls into the database client: the
// machine's shared folder of an installed copy is readied for the group, and a user who cannot
// write there is told how to be let in. False when the program must end.
bool PreparaPastaPrograma();
