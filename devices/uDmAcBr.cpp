#include "devices/uDmAcBr.h"

#include "data/uDmTrevalo.h"
#include "lib/uMensagens.h"

#include <QStringEncoder>

TDmAcBr* DmAcBr = nullptr;
QDate gDataUltimoDocFiscal;
QTime gHoraUltimoDocFiscal;

namespace {

// One byte per UTF-16 unit: its Windows-1252 byte, or "?" for a character the code page lacks
// (the encoder itself would give the control character 0x1A).
QByteArray ansi(const QString& texto) {
    QStringEncoder windows1252("windows-1252");
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto) {
        const QByteArray b =
            c.isSurrogate() ? QByteArray() : QByteArray(windows1252.encode(QStringView(&c, 1)));
        const bool semByte = b.size() != 1 || (b[0] == '\x1A' && c != QChar(0x1A));
        bytes += semByte ? '?' : b[0];
    }
    return bytes;
}

} // namespace

TDmAcBr::TDmAcBr()
    : onAviso(ExibeMensagemErro) {}

QByteArray TDmAcBr::ACBrSAT1GetcodigoDeAtivacao() const {
    return ansi(sCodAtivacao);
}

QByteArray TDmAcBr::ACBrSAT1GetsignAC() const {
    return ansi(sSwHAssinatura);
}

void TDmAcBr::ACBrECF1ErrorSemPapel() const {
    try {
        onAviso(QStringLiteral("ECF Sem papel. Verifique!"));
    } catch (...) {
        // The printer's event must not fail for the warning.
    }
}

void TDmAcBr::ACBrECF1DepoisDocumento(const QDateTime& dataHoraECF) {
    gDataUltimoDocFiscal = dataHoraECF.date();
    const QTime hora = dataHoraECF.time();
    gHoraUltimoDocFiscal = QTime(hora.hour(), hora.minute(), hora.second());
}

void LigaValoresSAT(TDmTrevalo& trevalo, TDmAcBr& acbr) {
    trevalo.onValoresSAT = [&acbr](const QString& codAtivacao, const QString& swhAssinatura) {
        acbr.sCodAtivacao = codAtivacao;
        acbr.sSwHAssinatura = swhAssinatura;
    };
}
