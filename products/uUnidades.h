#pragma once

// The units of sale offered by the product register: the lines of "Unid.txt" in the program's
// folder.
#include <QStringList>

// The units in file order; the file is first written with the 15 default units when it does not
// exist. Throws fb::Erro when it can be neither read nor written.
QStringList CarregaUnidades();
