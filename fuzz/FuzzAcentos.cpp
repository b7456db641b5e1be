// Fuzzes the accent folding of bills and the bytes a bill is printed as.
//
// Each letter of the folding table becomes its base letter as Unicode decomposes it (the
// capital U's becoming a small u), every other character stays; folding twice changes nothing.
// The printed bytes frame the folded text with the printer's control sequences, one byte per
// character: the system's Windows-1252 encoder's byte, or '?' for what the code page lacks.
#include "fuzz/uFalhaFuzz.h"
#include "platform/print/uWindows1252.h"
#include "tables/uComposicaoConta.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

const QString kDobradas = QStringLiteral("áàãâäÁÀÃÂÄéèÉÈíìÍÌóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ");
const QString kUsMaiusculos = QStringLiteral("ÚÙÜ");

QChar dobrada(QChar c) {
    if (!kDobradas.contains(c)) {
        return c;
    }
    return kUsMaiusculos.contains(c) ? QChar(u'u')
                                     : QString(c).normalized(QString::NormalizationForm_D)[0];
}

// The byte of a character in Windows-1252, when the code page defines one.
char byteImpresso(QChar c) {
    // Stateless, so that a lone surrogate is not held over to the next character.
    static QStringEncoder codificador("windows-1252", QStringConverter::Flag::Stateless);
    static QStringDecoder decodificador("windows-1252", QStringConverter::Flag::Stateless);
    const QByteArray byte = codificador(QString(c));
    const bool indefinido = QStringLiteral("\u0081\u008D\u008F\u0090\u009D").contains(c);
    return byte.size() == 1 && QString(decodificador(byte)) == QString(c) && !indefinido ? byte[0]
                                                                                         : '?';
}

// Half the inputs are Windows-1252 text, where the accents are; the others any UTF-16 units.
QString texto(FuzzedDataProvider& fdp) {
    static QStringDecoder decodificador("windows-1252");
    if (fdp.ConsumeBool()) {
        return decodificador(QByteArray::fromStdString(fdp.ConsumeRandomLengthString(200)));
    }
    QString t;
    for (int n = fdp.ConsumeIntegralInRange(0, 100); n > 0; --n) {
        t.append(QChar(fdp.ConsumeIntegral<char16_t>()));
    }
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    FuzzedDataProvider fdp(dados, tamanho);
    const QString t = texto(fdp);
    const QString f = RemoveAcentos(t);
    if (f.size() != t.size() || RemoveAcentos(f) != f) {
        Falha("folding keeps the length and folds once", t + QStringLiteral(" -> ") + f);
    }
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (f[i] != dobrada(t[i])) {
            Falha("folding", QStringLiteral("U+%1 became U+%2")
                                 .arg(t[i].unicode(), 4, 16, QLatin1Char('0'))
                                 .arg(f[i].unicode(), 4, 16, QLatin1Char('0')));
        }
    }
    const QByteArray impresso = DadosImpressaoConta(t);
    if (impresso.size() != t.size() + 8 ||
        !impresso.startsWith("\x1B"
                             "E") ||
        !impresso.endsWith("\x1B"
                           "F\x1B"
                           "5\r\n")) {
        Falha("printed bytes framing", QString::fromLatin1(impresso.toHex()));
    }
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (impresso[i + 2] != byteImpresso(f[i])) {
            Falha("printed byte", QStringLiteral("U+%1 printed as %2")
                                      .arg(f[i].unicode(), 4, 16, QLatin1Char('0'))
                                      .arg(static_cast<quint8>(impresso[i + 2]), 2, 16));
        }
    }
    return 0;
}
