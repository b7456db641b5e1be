#pragma once

// The digest of a record's contents kept in MD5REGISTRO, so that a row changed elsewhere shows.

#include "platform/dataset/TipoCampo.h"

#include <QList>
#include <QString>
#include <QVariant>

// One field of a record, as the digest sees it; a null value is a null QVariant.
struct CampoRegistro {
    QString nome;
    dataset::TipoCampo tipo;
    QVariant valor;
};

// The MD5 of the fields' texts concatenated in order, as 32 upper-case hexadecimal digits.
// MD5REGISTRO, COO_1 and CCF_1 are left out. Texto adds its value trimmed of blanks and control
// characters; Inteiro its decimal digits (null: 0); Real and BCD FloatToStrBR (null: 0); Data,
// Hora and DataHora FormataDataHoraBR, a time alone on the zero date (null: the zero date);
// Inteiro64, Memo, Blob and Booleano add nothing. Each UTF-16 unit is one byte: itself below 128,
// '?' otherwise, so accented letters digest as '?'.
QString CalculaMD5Campos(const QList<CampoRegistro>& campos);
