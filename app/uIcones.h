#pragma once

// The pictures of the main window's tool bar, drawn here so that no picture file is needed.
#include <QIcon>

namespace Icones {

QIcon CadastroMesas();  // a table seen from the side
QIcon MovimentoMesas(); // a grid of tables, the board
QIcon Sair();           // a door with an arrow

} // namespace Icones
