// Fuzzes the text scrambler: scrambling twice with one key gives back the low byte of every
// code unit (so any text below U+0100 as it was), and a scrambled value kept in an INI file
// comes back, trimmed of the blanks at its ends, unless its byte is one that Windows-1252 reads
// as a character above U+00FF.
#include "fuzz/uFalhaFuzz.h"
#include "lib/uCriptografia.h"
#include "platform/ini/uArquivoIni.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// The blanks the INI reader trims from the ends of a value: tab to CR, ^Z and space.
bool branco(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x1A || u == 0x20;
}

// Returns the text without its blanks at both ends and sets inicio to where the kept part began,
// so that a position in the result maps back to the original: "  ab " gives "ab" with inicio 2.
QString aparado(const QString& texto, qsizetype& inicio) {
    inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && branco(texto[inicio])) {
        ++inicio;
    }
    while (fim > inicio && branco(texto[fim - 1])) {
        --fim;
    }
    return texto.sliced(inicio, fim - inicio);
}

void verificaNoArquivo(const QString& texto, const QString& embaralhado, quint8 chave) {
    static QTemporaryDir pasta;
    static const QString caminho = pasta.filePath(QStringLiteral("ArqVerifica.ini"));
    static QStringDecoder windows1252("windows-1252");
    // Each input starts from a missing file, so no value left by an earlier input can be read
    // back.
    QFile::remove(caminho);
    ArquivoIni(caminho).escreveTexto(QStringLiteral("PAFECF"), QStringLiteral("Serial"),
                                     embaralhado);
    const QString lido =
        ArquivoIni(caminho).leTexto(QStringLiteral("PAFECF"), QStringLiteral("Serial"), QString());
    qsizetype inicio = 0;
    const QString gravado = aparado(embaralhado, inicio);
    const QString desembaralhado = CriptografaTexto(lido, chave);
    // The loop below indexes gravado and the unscrambled text by positions of lido, so the lengths
    // must agree first.
    if (lido.size() != gravado.size()) {
        Falha("scrambled value through the INI file", QString::number(lido.size()));
    }
    for (qsizetype i = 0; i < lido.size(); ++i) {
        // Each kept character is below U+0100, so it fits one byte. Where Windows-1252 reads that
        // byte as a character above U+00FF, the expected value is worked from that character's low
        // byte and the key, not from the input text.
        const QString ansi = windows1252(QByteArray(1, static_cast<char>(gravado[i].unicode())));
        const char16_t esperado = ansi[0].unicode() > 0xFF
                                      ? static_cast<char16_t>((ansi[0].unicode() & 0xFF) ^ chave)
                                      : texto[inicio + i].unicode() & 0xFF;
        if (desembaralhado[i].unicode() != esperado) {
            Falha("scrambled value through the INI file",
                  QStringLiteral("position %1 of %2").arg(inicio + i).arg(texto.size()));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    FuzzedDataProvider fdp(dados, tamanho);
    const auto chave = fdp.ConsumeIntegral<quint8>();
    const bool noArquivo = fdp.ConsumeBool();
    QString texto;
    // Each unit is either one byte, so below U+0100, or any UTF-16 unit, so that both ranges are
    // fuzzed.
    while (fdp.remaining_bytes() > 0) {
        texto.append(QChar(fdp.ConsumeBool() ? fdp.ConsumeIntegral<quint8>()
                                             : fdp.ConsumeIntegral<char16_t>()));
    }
    const QString embaralhado = CriptografaTexto(texto, chave);
    QString baixos;
    for (const QChar c : texto) {
        baixos.append(QChar(c.unicode() & 0xFF));
    }
    if (embaralhado.size() != texto.size() ||
        std::any_of(embaralhado.cbegin(), embaralhado.cend(),
                    [](QChar c) { return c.unicode() > 0xFF; }) ||
        CriptografaTexto(embaralhado, chave) != baixos) {
        Falha("scrambling twice gives the text back", texto);
    }
    // A value holding a line feed is not written, since the INI writer refuses it.
    if (noArquivo && !embaralhado.contains(u'\n')) {
        verificaNoArquivo(texto, embaralhado, chave);
    }
    return 0;
}
