#pragma once

// Short constructors for the field declarations of the data modules' views, and their formats.
#include "platform/dataset/DefCampo.h"

#include <initializer_list>

namespace dataset {
class ClientDataSet;
}

// Required refuses a post while empty; a key column is required and identifies the row.
enum class Marca { Nenhuma, Obrigatorio, Chave };

dataset::DefCampo CampoInteiro(const QString& nome, Marca marca = Marca::Nenhuma);
dataset::DefCampo CampoReal(const QString& nome, Marca marca = Marca::Nenhuma);
dataset::DefCampo CampoTexto(const QString& nome, int tamanho, Marca marca = Marca::Nenhuma);
dataset::DefCampo CampoFixo(const QString& nome, int tamanho, Marca marca = Marca::Nenhuma);
dataset::DefCampo CampoDataHora(const QString& nome, Marca marca = Marca::Nenhuma);
dataset::DefCampo CampoData(const QString& nome, Marca marca = Marca::Nenhuma);
dataset::DefCampo CampoHora(const QString& nome, Marca marca = Marca::Nenhuma);

// Display format and input mask of the view's dates and times of day: date fields, and
// timestamps whose name begins with DATA, show "dd/mm/yyyy"; time fields, and timestamps whose
// name begins with HORA, show "hh:mm".
void FormataDatasHoras(dataset::ClientDataSet& view);

// Sets the display format, and the edit format unless told otherwise, of the view's named fields.
void FormataCampos(dataset::ClientDataSet& view, std::initializer_list<const char*> nomes,
                   const QString& formato, bool edicao = true);
