/*
 * Finds each frame button by object name and sets its enabled state from the dataset's state and
 * whether it is empty.
 */
#include "ui/uHabilitaBotoes.h"

#include "platform/dataset/ClientDataSet.h"
#include "ui/uTag.h"

#include <QAbstractButton>

using dataset::ClientDataSet;

void HabilitaBotoes(QWidget* frame, const ClientDataSet* dataSet) {
    if (frame == nullptr || dataSet == nullptr || !dataSet->ativo()) {
        return;
    }
    const bool editando = dataSet->estado() == ClientDataSet::Estado::Edicao ||
                          dataSet->estado() == ClientDataSet::Estado::Insercao;
    // findChild searches the frame's whole tree, so the buttons need not be direct children. A
    // name with no match is skipped.
    const auto habilita = [frame](const char* nome, bool habilitado, bool olhaTag) {
        auto* botao = frame->findChild<QAbstractButton*>(QLatin1String(nome));
        if (botao != nullptr && (!olhaTag || Tag(botao) == 0)) {
            botao->setEnabled(habilitado);
        }
    };
    // Example: an open, empty dataset in Insercao gives Excluir off, Cancelar and Confirmar on,
    // and Incluir off.
    habilita("BtnExcluir", !dataSet->vazio(), true);
    habilita("BtnCancelar", editando, false);
    habilita("BtnConfirmar", editando, true);
    habilita("BtnIncluir", !editando, true);
}
