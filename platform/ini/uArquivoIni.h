#pragma once

// A Windows-style INI file: sections and keys named without regard to case, Windows-1252 bytes.

#include <QByteArray>
#include <QList>
#include <QString>

// The file is read once, when the object is built; a missing file reads as an empty one.
// Each escreveTexto writes the whole file to disk at once, as Windows does, so an object never
// holds unsaved changes. Lines are written with CRLF; CRLF and LF are both read.
//
// A line "[name]" opens a section; a line "key=value" inside a section is a key, its value the
// text after the first "=", with blanks (tab to CR, ^Z and space) trimmed at both ends and no
// quotes removed. Lines starting with ";" are comments. Every line the program does not rewrite
// is kept byte for byte, in its place.
//
// Text is Windows-1252 both ways. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252
// leaves undefined, read as U+0081 etc., and U+0080..U+009F are written as the byte of the same
// value, as Windows does: so a text of codes 0..255 (a scrambled value) is written byte for byte.
class ArquivoIni {
public:
    // Throws std::runtime_error when the file exists but cannot be read.
    explicit ArquivoIni(QString caminho);

    bool existeSecao(const QString& secao) const;
    bool existeChave(const QString& secao, const QString& chave) const;

    QString leTexto(const QString& secao, const QString& chave, const QString& padrao) const;
    // Decimal, or hexadecimal after "0x"; text that is not a 32-bit integer gives padrao.
    int leInteiro(const QString& secao, const QString& chave, int padrao) const;
    // The value as the file's bytes (empty when the key is absent).
    QByteArray leBytes(const QString& secao, const QString& chave) const;

    // Creates the section and the key when missing (a new key goes after the section's last key)
    // and writes the file. Throws std::invalid_argument for a value holding a line feed, which
    // would end its line, and std::runtime_error when the file cannot be written.
    void escreveTexto(const QString& secao, const QString& chave, const QString& valor);

private:
    struct Local {
        qsizetype linhaChave = -1; // line of the key, -1 when absent
        qsizetype fimSecao = -1;   // where a new key of the section goes, -1 without the section
    };

    Local localiza(const QString& secao, const QString& chave) const;

    QString mCaminho;
    QList<QByteArray> mLinhas; // the file's lines, without line ends
};
