#pragma once

// Kinds of the fields a view declares, and how each holds its value in memory.
namespace dataset {

enum class TipoCampo {
    Inteiro,   // 32-bit signed integer (int)
    Inteiro64, // 64-bit integer (qlonglong)
    Texto,     // text of a declared size, fixed (CHAR) or not (VARCHAR) (QString)
    Real,      // double-precision number: money, quantities, rates (double)
    BCD,       // decimal of declared precision, kept as double (double)
    DataHora,  // date and time (QDateTime)
    Data,      // date only (QDate)
    Hora,      // time of day only (QTime)
    Memo,      // text blob, read whole (QString)
    Blob,      // binary blob, read whole (QByteArray)
    Booleano,  // bool
};

} // namespace dataset
