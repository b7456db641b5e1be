#pragma once

// Enables a button frame's buttons by the state of the dataset it serves.
namespace dataset {
class ClientDataSet;
}
class QWidget;

// With the dataset open, "editing" meaning inserting or editing a row: BtnExcluir is enabled
// when there are rows, BtnConfirmar and BtnCancelar while editing, BtnIncluir while not. A button
// whose tag is not 0 keeps its state, except BtnCancelar, which always follows. Missing buttons,
// a missing frame or dataset, or a closed dataset change nothing. Only the buttons change: the
// window's actions and their keys stay available.
void HabilitaBotoes(QWidget* frame, const dataset::ClientDataSet* dataSet);
