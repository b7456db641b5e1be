/*
 * Resets every grid title's colour, then sorts the dataset by the clicked column's field and
 * highlights that title.
 */
#include "ui/uOrdenaGrid.h"

#include "platform/dataset/ClientDataSet.h"
#include "ui/dados/uDbGrid.h"
#include "ui/uDialogos.h"

using dataset::TipoCampo;

void OrdenaGridPeloTitulo(dataset::ClientDataSet* dataSet, DbGrid* grid, int coluna) {
    if (dataSet == nullptr || grid == nullptr || !dataSet->ativo()) {
        return;
    }
    ModeloDataSet& modelo = grid->modelo();
    const QColor faceBotao = grid->palette().color(QPalette::Button);
    // The reset runs even when the clicked column can't be sorted, so clicking a memo title clears
    // the previous highlight.
    for (int c = 0; c < modelo.columnCount(); ++c) {
        modelo.defineCorTitulo(c, faceBotao);
    }
    const dataset::DefCampo* campo = modelo.campoDaColuna(coluna);
    if (campo == nullptr || campo->calculado || campo->tipo == TipoCampo::Memo ||
        campo->tipo == TipoCampo::Blob) {
        return;
    }
    const QString nome = campo->nome;
    // The title turns blue only when Executa reports success. After a failed sort, every title
    // stays plain.
    if (Dialogos::Executa([dataSet, &nome] { dataSet->ordenaPor(nome); })) {
        modelo.defineCorTitulo(coluna, QColor(119, 187, 255));
    }
}
