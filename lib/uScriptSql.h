#pragma once

// Splits a SQL script into statements: ";" ends a statement unless SET TERM chose another
// terminator; quoted texts and comments never end one.
#include <QString>
#include <QStringList>

QStringList DivideScriptSql(const QString& script);

// Statements that change the database's structure must be committed before data uses them.
bool EhComandoEstrutura(const QString& comando);
