#pragma once

// A register's edit box under its label, bound to one field, placed in a column of a grid layout.
#include <QString>

class DbEdit;
class FonteDados;
class QGridLayout;

// Adds the label and the edit on rows 2·linha and 2·linha + 1 of the layout's first column.
DbEdit* CampoRotulado(QGridLayout* layout, FonteDados* fonte, const QString& campo,
                      const QString& rotulo, int largura, int linha);
