#pragma once

// A new database made from the schema's files, and the program's own tables completed on any
// database the suite's programs made.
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

// The program's own tables (trilha.sql, producao.sql, pedidos_web.sql), which the suite's
// programs never make: what their files create and the database lacks is added, in the files'
// order. A table that exists gets the columns of its create table that it lacks; an index,
// sequence, trigger, procedure, view or exception is created when its name is missing; any other
// statement of a file (data, grants) runs only when the file's first table was created here.
// Checking needs no right; adding needs a user allowed to change the schema, and one who is not
// gets an fb::Erro saying so in Portuguese, naming what is missing. Returns what was added.
QStringList CompletaTabelasProprias(fb::Conexao& conexao,
                                    const QString& pastaSchema = PastaSchema());
