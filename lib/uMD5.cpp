/*
 * Builds a record digest by turning each field into text with the Brazilian formatters, joining
 * the texts with no separator, and hashing the result with MD5 as uppercase hex. Fields named
 * MD5REGISTRO, COO_1 or CCF_1, in any case, are left out. Characters outside ASCII become '?'
 * before hashing.
 */
#include "lib/uMD5.h"

#include "lib/uFormatacao.h"

#include <QCryptographicHash>

namespace {

using dataset::TipoCampo;

bool foraDoDigest(const QString& nome) {
    const QString maiusculo = nome.toUpper();
    return maiusculo == u"MD5REGISTRO" || maiusculo == u"COO_1" || maiusculo == u"CCF_1";
}

// Removes every character up to the blank at both ends.
QString aparaControles(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // Any code point at or below the blank counts, so "\tABC \r\n" gives "ABC"; characters inside
    // the text are kept.
    while (inicio < fim && texto[inicio] <= u' ') {
        ++inicio;
    }
    while (fim > inicio && texto[fim - 1] <= u' ') {
        --fim;
    }
    return texto.sliced(inicio, fim - inicio);
}

QString textoDataHora(TipoCampo tipo, const QVariant& valor) {
    // A null date or time field hashes as the text of 30/12/1899. A Hora field at midnight also
    // gives only that date.
    if (valor.isNull()) {
        return FormataDataBR(DataZero());
    }
    if (tipo == TipoCampo::Data) {
        return FormataDataBR(valor.toDate());
    }
    if (tipo == TipoCampo::Hora) {
        return FormataDataHoraBR(DataZero(), valor.toTime());
    }
    return FormataDataHoraBR(valor.toDateTime());
}

QString textoDoCampo(const CampoRegistro& campo) {
    const QVariant& valor = campo.valor;
    switch (campo.tipo) {
    case TipoCampo::Texto:
        // A null text adds nothing, the same as an empty one, and a null number adds "0", the same
        // as zero.
        return valor.isNull() ? QString() : aparaControles(valor.toString());
    case TipoCampo::Inteiro:
        return QString::number(valor.isNull() ? 0 : valor.toLongLong());
    case TipoCampo::Real:
    case TipoCampo::BCD:
        return FloatToStrBR(valor.isNull() ? 0.0 : valor.toDouble());
    case TipoCampo::DataHora:
    case TipoCampo::Data:
    case TipoCampo::Hora:
        return textoDataHora(campo.tipo, valor);
    case TipoCampo::Inteiro64:
    case TipoCampo::Memo:
    case TipoCampo::Blob:
    case TipoCampo::Booleano:
        // These types add no text, so changing them never changes the digest.
        break;
    }
    return QString();
}

} // namespace

QString CalculaMD5Campos(const QList<CampoRegistro>& campos) {
    QString texto;
    for (const CampoRegistro& campo : campos) {
        if (!foraDoDigest(campo.nome)) {
            // There is no separator, so fields "AB","C" and "A","BC" give the same digest.
            texto += textoDoCampo(campo);
        }
    }
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto) {
        bytes.append(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?');
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex())
        .toUpper();
}
