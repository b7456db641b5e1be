#include "lib/uCriptografia.h"
#include "platform/ini/uArquivoIni.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

static void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

QString todosOsCodigos() {
    QString texto;
    for (int codigo = 0; codigo < 256; ++codigo) {
        texto.append(QChar(codigo));
    }
    return texto;
}

TEST(CriptografaTexto, ResultadoConhecido) {
    EXPECT_EQ(CriptografaTexto("Senha123", 0x2A), QString("yODBK\x1b\x18\x19"));
    // Only the low byte of each code counts: '€' (U+20AC) scrambles as 0xAC.
    EXPECT_EQ(CriptografaTexto("ç€", 0x2A), QString(QChar(0xCD)) + QChar(0x86));
    EXPECT_EQ(CriptografaTexto("", 0x2A), "");
}

TEST(CriptografaTexto, DuasVezesDevolveOTexto) {
    const QString texto = todosOsCodigos();
    for (const int chave : {0x00, 0x01, 0x5A, 0x80, 0xFF}) {
        SCOPED_TRACE(chave);
        const QString embaralhado = CriptografaTexto(texto, static_cast<quint8>(chave));
        EXPECT_EQ(embaralhado.size(), 256);
        EXPECT_EQ(CriptografaTexto(embaralhado, static_cast<quint8>(chave)), texto);
    }
}

// A scrambled value goes to the INI file byte for byte and is read back as Windows reads an
// ANSI file: the bytes Windows-1252 maps above U+00FF (0x80 is '€') lose their value, the
// others come back as written.
TEST(CriptografaTexto, ValorEmbaralhadoDoArquivoIni) {
    const quint8 chave = 0x5A; // keeps the value's first and last bytes off the trimmed blanks
    QString texto;
    for (const QChar c : todosOsCodigos()) {
        if ((c.unicode() ^ chave) != '\n') { // a line feed would end the line
            texto.append(c);
        }
    }
    const QString embaralhado = CriptografaTexto(texto, chave);

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("ArqVerifica.ini");
    ArquivoIni(caminho).escreveTexto("PAFECF", "Serial", embaralhado);
    const ArquivoIni ini(caminho);
    EXPECT_EQ(ini.leBytes("PAFECF", "Serial"), embaralhado.toLatin1());
    const QString lido = CriptografaTexto(ini.leTexto("PAFECF", "Serial", ""), chave);

    QStringDecoder windows1252("windows-1252");
    ASSERT_TRUE(windows1252.isValid());
    ASSERT_EQ(lido.size(), texto.size());
    int perdidos = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QByteArray byte(1, static_cast<char>(embaralhado[i].unicode()));
        const char16_t ansi = QString(windows1252(byte)).at(0).unicode();
        SCOPED_TRACE(int(texto[i].unicode()));
        if (ansi > 0xFF) {
            ++perdidos;
            EXPECT_EQ(lido[i].unicode(), (ansi & 0xFF) ^ chave);
        } else {
            EXPECT_EQ(lido[i], texto[i]);
        }
    }
    EXPECT_EQ(perdidos, 27);
}

} // namespace
