#pragma once

// How a field's value reads on screen and how text typed into it becomes a value again, through
// the program's one formatter (dates dd/mm/yyyy, numbers with comma decimals).
#include "platform/dataset/DefCampo.h"

#include <QString>
#include <QVariant>

// The text a grid or an edit shows outside editing: the field's display format.
QString TextoExibicao(const dataset::DefCampo& campo, const QVariant& valor);

// The text an edit holds while the user types: the field's edit format, without thousands dots.
QString TextoEdicao(const dataset::DefCampo& campo, const QVariant& valor);

// The value of typed text in the field's kind; a blank text is null. Throws fb::Erro with the
// platform's conversion message ("'abc' is not a valid integer value") when it is not one, and
// with a message for the user when a text does not fit the field (ConfereTexto).
QVariant ValorDoTexto(const dataset::DefCampo& campo, const QString& texto);

// Throws fb::Erro, with a message for the user, when the text cannot be stored in the text field
// as typed: a character the database's code page (Windows-1252) lacks, such as an emoji or an
// ideogram, or more characters than the field's size.
void ConfereTexto(const dataset::DefCampo& campo, const QString& texto);

// The edit's input mask in Qt's notation when the field's edit format is an input mask such as
// "!99/99/0000;1; "; empty otherwise.
QString MascaraEntrada(const dataset::DefCampo& campo);

// Whether the field holds a number (aligned right, formatted with a number mask).
bool CampoNumerico(const dataset::DefCampo& campo);
