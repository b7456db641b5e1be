#pragma once

// Sorting a grid's in-memory dataset by a clicked column title.
class DbGrid;
namespace dataset {
class ClientDataSet;
}

// Every title takes the button-face colour; then, when the column's field is stored and is
// neither a memo nor a blob, the dataset is sorted ascending by it and the clicked title turns
// light blue. A closed dataset changes nothing.
void OrdenaGridPeloTitulo(dataset::ClientDataSet* dataSet, DbGrid* grid, int coluna);
