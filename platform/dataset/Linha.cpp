/*
 * Packs a row's values into one heap block and reads them back by field index. FormatoLinha is
 * worked out once per field list and fixes each field's null bit and slot offset. The Linha
 * constructor sizes the block from the values, writes fixed-size values into their slots and
 * appends text and blob bytes after the slots. valor uses the same format to find a field's slot
 * and, for texts and blobs, its byte range. The block carries no field types, so every call on a
 * row must get the format that built it.
 */
#include "platform/dataset/Linha.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

// A block: its size (4 bytes), one null bit per field, one slot per field, then the bytes of the
// texts and blobs in field order. A text or blob slot holds where its bytes end, with the top bit
// set when they are UTF-16 code units; they start where the previous one's end.
namespace dataset {

namespace {

// The top bit of a text slot marks UTF-16 bytes, so every end offset, and with it every block,
// must stay below 2^31 bytes.
constexpr quint32 kLargo = 0x80000000U;
// Written for an invalid date-time and turned back into an invalid one on reading.
constexpr qint64 kDataHoraInvalida = std::numeric_limits<qint64>::min();
// The null bits start right after the 4-byte block size.
constexpr quint32 kInicioNulos = sizeof(quint32);

// Slots follow a bit array and one-byte booleans, so they are often unaligned; memcpy reads and
// writes them with no alignment requirement.
template <typename T> T le(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void escreve(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

bool variavel(TipoCampo tipo) {
    return tipo == TipoCampo::Texto || tipo == TipoCampo::Memo || tipo == TipoCampo::Blob;
}

// Hora keeps milliseconds since midnight, which fit in 32 bits; a text or blob slot keeps only its
// 32-bit end offset.
quint32 tamanhoSlot(TipoCampo tipo) {
    switch (tipo) {
    case TipoCampo::Booleano:
        return 1;
    case TipoCampo::Inteiro:
    case TipoCampo::Hora:
    case TipoCampo::Texto:
    case TipoCampo::Memo:
    case TipoCampo::Blob:
        return 4;
    case TipoCampo::Inteiro64:
    case TipoCampo::Real:
    case TipoCampo::BCD:
    case TipoCampo::DataHora:
    case TipoCampo::Data:
        return 8;
    }
    // Reached only for a value outside the enumerators, which gets the widest slot.
    return 8;
}

// Any UTF-16 code unit above 0xFF, surrogates included, makes the whole text be stored as UTF-16.
bool cabeEmLatin1(const QString& s) {
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

} // namespace

// Example: kinds {Inteiro, Texto, Data, Blob} give one null byte, slots at 5, 9, 13 and 21, the
// Blob's anterior 9 (the Texto slot) and mTamanhoFixo 25.
FormatoLinha::FormatoLinha(const QList<TipoCampo>& tipos) {
    auto posicao = static_cast<quint32>(kInicioNulos + (tipos.size() + 7) / 8);
    qint32 anterior = -1;
    mCampos.reserve(tipos.size());
    for (const TipoCampo tipo : tipos) {
        const bool texto = variavel(tipo);
        mCampos.append({tipo, posicao, anterior, texto});
        if (texto) {
            // Only a text or blob slot becomes the start reference for the next variable field.
            anterior = static_cast<qint32>(posicao);
        }
        posicao += tamanhoSlot(tipo);
    }
    mTamanhoFixo = posicao;
}

Linha::Linha(const FormatoLinha& formato, const QList<QVariant>& valores) {
    const qsizetype n = formato.mCampos.size();
    // Texts and blobs are measured first, so that the block is allocated once.
    QVarLengthArray<bool, 32> largos(n, false);
    qsizetype tamanho = formato.mTamanhoFixo;
    for (qsizetype i = 0; i < n; ++i) {
        const FormatoLinha::Campo& c = formato.mCampos[i];
        if (!c.variavel || valores[i].isNull()) {
            continue;
        }
        if (c.tipo == TipoCampo::Blob) {
            tamanho += valores[i].toByteArray().size();
        } else {
            const QString s = valores[i].toString();
            largos[i] = !cabeEmLatin1(s);
            tamanho += s.size() * (largos[i] ? 2 : 1);
        }
    }
    if (tamanho >= static_cast<qsizetype>(kLargo)) {
        throw std::length_error("a row of a view holds at most 2 GB");
    }
    // Left uninitialised: the size, null bits and each non-null or variable slot are written
    // below. Slots of null fixed-size fields stay unwritten, but valor checks the null bit first
    // and never reads them.
    mBloco = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(tamanho));
    unsigned char* b = mBloco.get();
    escreve(b, static_cast<quint32>(tamanho));
    std::memset(b + kInicioNulos, 0, static_cast<size_t>((n + 7) / 8));
    quint32 fim = formato.mTamanhoFixo;
    for (qsizetype i = 0; i < n; ++i) {
        const FormatoLinha::Campo& c = formato.mCampos[i];
        const QVariant& v = valores[i];
        unsigned char* slot = b + c.posicao;
        if (v.isNull()) {
            b[kInicioNulos + i / 8] |= static_cast<unsigned char>(1U << (i % 8));
            if (c.variavel) {
                // A null text or blob ends where it starts, so the next variable field still finds
                // its start in this slot.
                escreve(slot, fim);
            }
            continue;
        }
        switch (c.tipo) {
        case TipoCampo::Inteiro:
            escreve<qint32>(slot, v.toInt());
            break;
        case TipoCampo::Inteiro64:
            escreve<qint64>(slot, v.toLongLong());
            break;
        case TipoCampo::Real:
        case TipoCampo::BCD:
            escreve<double>(slot, v.toDouble());
            break;
        case TipoCampo::Booleano:
            *slot = v.toBool() ? 1 : 0;
            break;
        case TipoCampo::Data:
            // Stored as a Julian day number, which QDate::fromJulianDay restores.
            escreve<qint64>(slot, v.toDate().toJulianDay());
            break;
        case TipoCampo::Hora: {
            const QTime h = v.toTime();
            // -1 marks an invalid time; a valid time is never negative.
            escreve<qint32>(slot, h.isValid() ? h.msecsSinceStartOfDay() : -1);
            break;
        }
        case TipoCampo::DataHora: {
            const QDateTime dh = v.toDateTime();
            // Kept as milliseconds since the epoch, so the time zone is lost: valor returns the
            // same instant as a UTC date-time.
            escreve<qint64>(slot, dh.isValid() ? dh.toMSecsSinceEpoch() : kDataHoraInvalida);
            break;
        }
        case TipoCampo::Blob: {
            const QByteArray a = v.toByteArray();
            std::memcpy(b + fim, a.constData(), static_cast<size_t>(a.size()));
            fim += static_cast<quint32>(a.size());
            escreve(slot, fim);
            break;
        }
        case TipoCampo::Texto:
        case TipoCampo::Memo: {
            const QString s = v.toString();
            // UTF-16 code units are copied raw, two bytes each, and the slot gets the kLargo flag.
            if (largos[i]) {
                std::memcpy(b + fim, s.constData(), static_cast<size_t>(s.size()) * sizeof(QChar));
                fim += static_cast<quint32>(s.size() * 2);
                escreve(slot, fim | kLargo);
            } else {
                // Latin-1: one byte per character, its low byte, which cabeEmLatin1 has shown to
                // hold the whole value.
                for (const QChar ch : s) {
                    b[fim++] = static_cast<unsigned char>(ch.unicode());
                }
                escreve(slot, fim);
            }
            break;
        }
        }
    }
}

// The block's first 4 bytes give its length, so copying needs no format.
Linha::Linha(const Linha& outra) {
    if (outra.mBloco) {
        const auto tamanho = le<quint32>(outra.mBloco.get());
        mBloco = std::make_unique_for_overwrite<unsigned char[]>(tamanho);
        std::memcpy(mBloco.get(), outra.mBloco.get(), tamanho);
    }
}

Linha& Linha::operator=(const Linha& outra) {
    // Copies into a temporary and moves it in, so a failed allocation leaves this row unchanged.
    if (this != &outra) {
        *this = Linha(outra);
    }
    return *this;
}

QVariant Linha::valor(const FormatoLinha& formato, qsizetype campo) const {
    const unsigned char* b = mBloco.get();
    // A row with no block reads as null in every field.
    if (b == nullptr || (b[kInicioNulos + campo / 8] & (1U << (campo % 8))) != 0) {
        return {};
    }
    const FormatoLinha::Campo& c = formato.mCampos[campo];
    const unsigned char* slot = b + c.posicao;
    switch (c.tipo) {
    case TipoCampo::Inteiro:
        return le<qint32>(slot);
    case TipoCampo::Inteiro64:
        return le<qint64>(slot);
    case TipoCampo::Real:
    case TipoCampo::BCD:
        return le<double>(slot);
    case TipoCampo::Booleano:
        return *slot != 0;
    case TipoCampo::Data:
        return QDate::fromJulianDay(le<qint64>(slot));
    case TipoCampo::Hora: {
        const auto ms = le<qint32>(slot);
        return ms < 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(ms);
    }
    case TipoCampo::DataHora: {
        const auto ms = le<qint64>(slot);
        return ms == kDataHoraInvalida ? QDateTime(QDate(), QTime(), Qt::UTC)
                                       : QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    case TipoCampo::Texto:
    case TipoCampo::Memo:
    case TipoCampo::Blob:
        break;
    }
    // A variable field starts where the previous variable field ends, or right after the slots for
    // the first one; in the example above the Blob starts at the Texto's end offset, or at 25 when
    // the Texto is the empty string.
    const quint32 inicio =
        c.anterior < 0 ? formato.mTamanhoFixo : le<quint32>(b + c.anterior) & ~kLargo;
    const auto fim = le<quint32>(slot);
    const auto bytes = static_cast<qsizetype>((fim & ~kLargo) - inicio);
    const auto* dados = reinterpret_cast<const char*>(b + inicio);
    if (c.tipo == TipoCampo::Blob) {
        return QByteArray(dados, bytes);
    }
    if ((fim & kLargo) == 0) {
        return QString::fromLatin1(dados, bytes);
    }
    // bytes is even here, two per code unit.
    QString s(bytes / 2, Qt::Uninitialized);
    std::memcpy(s.data(), dados, static_cast<size_t>(bytes));
    return s;
}

// One value per field of the format, in field order.
QList<QVariant> Linha::valores(const FormatoLinha& formato) const {
    QList<QVariant> v;
    v.reserve(formato.quantidade());
    for (qsizetype i = 0; i < formato.quantidade(); ++i) {
        v.append(valor(formato, i));
    }
    return v;
}

} // namespace dataset
