/*
 * Converts a value into the in-memory type of a field kind, and compares two values with null
 * handled apart. ConverteValor passes through a value that already has its kind's type, except
 * text and timestamps, which always go through conversion so that empty text becomes null and
 * every timestamp is rebuilt as a UTC wall-clock value.
 */
#include "platform/dataset/Valores.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace dataset {

namespace {

// Timestamps are wall-clock values with no zone: they are kept as UTC so that no daylight-saving
// rule can move a midnight that does not exist in local time.
QDateTime comoDataHora(const QVariant& v) {
    // A date becomes that day at midnight, a time is put on a fixed date, and anything else keeps
    // its date and time read as UTC, dropping any zone it carried.
    switch (v.typeId()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), v.toTime(), Qt::UTC);
    default: {
        const QDateTime dh = v.toDateTime();
        return QDateTime(dh.date(), dh.time(), Qt::UTC);
    }
    }
}

// The type a field of each kind holds.
QMetaType::Type tipoDoCampo(TipoCampo tipo) {
    switch (tipo) {
    case TipoCampo::Inteiro:
        return QMetaType::Int;
    case TipoCampo::Inteiro64:
        return QMetaType::LongLong;
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return QMetaType::QString;
    case TipoCampo::Real:
    case TipoCampo::BCD:
        return QMetaType::Double;
    case TipoCampo::DataHora:
        return QMetaType::QDateTime;
    case TipoCampo::Data:
        return QMetaType::QDate;
    case TipoCampo::Hora:
        return QMetaType::QTime;
    case TipoCampo::Blob:
        return QMetaType::QByteArray;
    case TipoCampo::Booleano:
        return QMetaType::Bool;
    }
    // Reached only for a value outside the listed kinds.
    return QMetaType::UnknownType;
}

} // namespace

QVariant ConverteValor(const QVariant& valor, TipoCampo tipo) {
    // A null stays null whatever the kind, as an invalid QVariant.
    if (valor.isNull()) {
        return {};
    }
    // Values read from the database mostly have their field's type already.
    const int tipoValor = valor.typeId();
    // Text still needs its empty-to-null check and a timestamp its UTC rebuild, so those two never
    // take this shortcut.
    if (tipoValor == tipoDoCampo(tipo) && tipoValor != QMetaType::QString &&
        tipoValor != QMetaType::QDateTime) {
        return valor;
    }
    switch (tipo) {
    case TipoCampo::Inteiro:
        // A double is rounded rather than cut, e.g. 2.5 gives 3 and 2.4 gives 2; other values go
        // through toInt, which answers 0 for text that is no number.
        return valor.typeId() == QMetaType::Double ? QVariant(qRound(valor.toDouble()))
                                                   : QVariant(valor.toInt());
    case TipoCampo::Inteiro64:
        return valor.toLongLong();
    case TipoCampo::Texto:
    case TipoCampo::Memo: {
        const QString s = valor.toString();
        // An empty text, like a cleared edit, is stored as null.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case TipoCampo::Real:
    case TipoCampo::BCD:
        return valor.toDouble();
    case TipoCampo::DataHora:
        return comoDataHora(valor);
    case TipoCampo::Data:
        // From a timestamp only the date part is kept; the Hora case below keeps only the time
        // part.
        return valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
    case TipoCampo::Hora:
        return valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().time() : valor.toTime();
    case TipoCampo::Blob:
        return valor.toByteArray();
    case TipoCampo::Booleano:
        return valor.toBool();
    }
    return valor;
}

bool ValoresIguais(const QVariant& a, const QVariant& b) {
    // Two nulls are equal whatever their types; a null never equals a non-null value.
    if (a.isNull() || b.isNull()) {
        return a.isNull() == b.isNull();
    }
    return a == b;
}

} // namespace dataset
