#pragma once

// A new database made from the schema's files (tables, generators, procedures, reference lists)
// and, when asked, the demo data.
#include "platform/fb/FbConexao.h"

#include <QString>

// The schema's folder: share/controle-mesas/schema beside an installed copy's bin/, or the
// sources' schema/ for a build.
QString PastaSchema();

// Creates the database: a local file with the embedded engine (its folder made when missing) or
// host:/path on a server. A failure throws fb::Erro and leaves no half-made local file behind.
void CriaBanco(const fb::ParametrosConexao& parametros, bool demo,
               const QString& pastaSchema = PastaSchema());

// Runs one file of the schema's folder on an open database: its structure statement by statement,
// its data in one transaction.
void ExecutaScriptSchema(fb::Conexao& conexao, const QString& arquivo,
                         const QString& pastaSchema = PastaSchema());

// Runs the file only when the database has no table `tabela`, the first one the file creates: a
// database made before the file came gets its tables the first time they are needed.
void CompletaSchema(fb::Conexao& conexao, const QString& tabela, const QString& arquivo,
                    const QString& pastaSchema = PastaSchema());
