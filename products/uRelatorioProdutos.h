#pragma once

// The product report "Relatorio de Produtos e Estoque": one line per row of the lookup's list.
#include <functional>

class QPainter;
class QWidget;

namespace dataset {
class ClientDataSet;
}

// Draws every row of the list with the painter, whose device's area is one page's printable
// area; novaPagina moves the device to a fresh page. A list read on demand first reads the rows
// it has not read yet. Answers the number of pages drawn.
int DesenhaRelatorioProdutos(QPainter& pintor, dataset::ClientDataSet& lista,
                             const std::function<void()>& novaPagina);

// Shows the report in a print preview, from which the user prints it or saves a PDF. Under the
// offscreen platform, where no window can be seen, writes "RelProdutos.pdf" in the temporary
// folder instead.
void MostraRelatorioProdutos(dataset::ClientDataSet& lista, QWidget* parent);
