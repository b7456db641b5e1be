/*
 * Supplies the sale units offered by the product register. CarregaUnidades first writes the
 * default list to Unid.txt in the program folder when the file is absent. It then reads that file
 * back and splits it into lines, so a new file and an existing one are read the same way.
 */
#include "products/uUnidades.h"

#include "lib/uPastas.h"
#include "platform/fb/FbErro.h"

#include <QFile>

namespace {

const char* const kUnidadesPadrao[] = {"UN", "CX", "DZ", "PR", "FD", "PC", "LT", "VD",
                                       "M2", "M3", "CM", "MM", "PA", "MT", "GG"};

void criaArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        throw fb::Erro(QStringLiteral("Não foi possível criar o arquivo ") + caminho);
    }
    // Each unit is written with CRLF, the same line ending the reader strips, so the break after
    // the last unit leaves one empty trailing piece.
    for (const char* unidade : kUnidadesPadrao) {
        arquivo.write(QByteArray(unidade) + "\r\n");
    }
}

} // namespace

QStringList CarregaUnidades() {
    const QString caminho = CaminhoPrograma(QStringLiteral("Unid.txt"));
    if (!QFile::exists(caminho)) {
        criaArquivo(caminho);
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        throw fb::Erro(QStringLiteral("Não foi possível ler o arquivo ") + caminho);
    }
    // Windows text: one unit a line, CRLF or LF; the break after the last line ends it.
    QStringList unidades =
        QString::fromLatin1(arquivo.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // For example, "UN\r\nCX\r\n" becomes "UN\nCX\n" and splits into UN, CX and "". Only that
    // single trailing empty entry is removed, so blank lines inside the file remain as empty
    // units.
    if (!unidades.isEmpty() && unidades.last().isEmpty()) {
        unidades.removeLast();
    }
    return unidades;
}
