#pragma once

// The official NCM code list as the federal revenue publishes it (JSON whose "Nomenclaturas"
// array holds objects with "Codigo" written with dots, "Descricao", "Data_Inicio" and
// "Data_Fim", dates as dd/mm/yyyy), read from its bytes or downloaded, and the NCM table made to
// hold its codes.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace fb {
class Conexao;
}

struct CodigoNCM {
    QString codigo; // eight digits, no dots
    QString descricao;
    QDate inicio; // null when the list gives none
    QDate fim;    // null when the list gives none
};

// The list's 8-digit codes still in force on that day (an end date before it leaves the code
// out), dots removed, each once (a code given twice keeps its last entry), in list order. Throws
// std::runtime_error, saying why in Portuguese, when the bytes are not such a list or hold no
// code in force.
QList<CodigoNCM> LeListaNCM(const QByteArray& json, const QDate& hoje);

// Downloads the list from the address (HTTP or HTTPS), waiting for it with the event loop
// running. Throws std::runtime_error, saying why in Portuguese, when it cannot be had.
QByteArray BaixaListaNCM(const QString& endereco);

// Makes the NCM table hold exactly these codes, in one transaction: codes no longer listed are
// deleted, with their exceptions; a listed code keeps its exceptions and its tax rates and
// takes the list's description and dates; a new code is added with exception 0. Characters
// the database's code page lacks become "?". Answers how many codes were loaded.
int SubstituiTabelaNCM(fb::Conexao& conexao, const QList<CodigoNCM>& codigos);
