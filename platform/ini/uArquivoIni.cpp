/*
 * Reads and writes an INI file held as its raw lines, with each line's trailing CR removed. Bytes
 * are read and written through the Windows-1252 table, and blanks are trimmed around names and
 * values. localiza finds a key inside the first section of a name, case-insensitively, and also
 * finds where a new key of that section would go. Every read works on the lines loaded at
 * construction. escreveTexto changes a copy, writes the whole file, and only then takes the copy
 * as the current lines.
 */
#include "platform/ini/uArquivoIni.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// Characters of Windows-1252 bytes 0x80..0x9F; the five undefined bytes stand for themselves.
constexpr std::array<char16_t, 32> kFaixa80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes below 0x80 and from 0xA0 up keep their value as the code point (0xE9 gives U+00E9); only
// 0x80..0x9F go through the table.
QString decodifica(QByteArrayView bytes) {
    QString texto;
    texto.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<quint8>(c);
        texto.append(QChar(b >= 0x80 && b < 0xA0 ? kFaixa80[b - 0x80] : char16_t{b}));
    }
    return texto;
}

// A character below U+0100 is written as its own byte; above that, only characters in the table
// have a byte; any other becomes '?'.
char codificaCaractere(char16_t c) {
    if (c < 0x100) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kFaixa80.size(); ++i) {
        if (kFaixa80[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

QByteArray codifica(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto) {
        bytes.append(codificaCaractere(c.unicode()));
    }
    return bytes;
}

// The blanks Windows trims around names and values: tab, LF, VT, FF, CR, ^Z and space.
bool ehBranco(char c) {
    const auto b = static_cast<quint8>(c);
    return (b >= 0x09 && b <= 0x0D) || b == 0x1A || b == 0x20;
}

// Works on a view and copies only the kept part; an all-blank line gives an empty array.
QByteArray apara(QByteArrayView bytes) {
    qsizetype inicio = 0;
    qsizetype fim = bytes.size();
    while (inicio < fim && ehBranco(bytes[inicio])) {
        ++inicio;
    }
    while (fim > inicio && ehBranco(bytes[fim - 1])) {
        --fim;
    }
    return bytes.sliced(inicio, fim - inicio).toByteArray();
}

bool mesmoNome(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// A header is "[" at the start and the last "]" on the line, after trimming: "[ Geral ]" gives
// "Geral". "[" alone has no "]" and is not a header.
std::optional<QString> nomeSecao(const QByteArray& linha) {
    const QByteArray aparada = apara(linha);
    const qsizetype fecha = aparada.lastIndexOf(']');
    if (!aparada.startsWith('[') || fecha < 0) {
        return std::nullopt;
    }
    return decodifica(apara(aparada.sliced(1, fecha - 1)));
}

struct Par {
    QByteArray nome;
    QByteArray valor;
};

// Lines starting with ";" are comments and "[" lines are headers. Only the first "=" splits, so "a
// = b=c" gives name "a" and value "b=c".
std::optional<Par> parChave(const QByteArray& linha) {
    const QByteArray aparada = apara(linha);
    const qsizetype igual = aparada.indexOf('=');
    if (igual < 0 || aparada.startsWith(';') || aparada.startsWith('[')) {
        return std::nullopt;
    }
    return Par{apara(aparada.first(igual)), apara(aparada.sliced(igual + 1))};
}

// Every line, the last included, ends in CR LF. QSaveFile writes a temporary file and renames it
// on commit; the fallback writes in place when no temporary file can be made. After the first
// failed write, the remaining writes and the commit are not attempted.
void grava(const QString& caminho, const QList<QByteArray>& linhas) {
    QSaveFile arquivo(caminho);
    arquivo.setDirectWriteFallback(true);
    bool ok = arquivo.open(QIODevice::WriteOnly);
    for (const QByteArray& linha : linhas) {
        ok = ok && arquivo.write(linha + "\r\n") == linha.size() + 2;
    }
    if (!ok || !arquivo.commit()) {
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
    }
}

} // namespace

ArquivoIni::ArquivoIni(QString caminho)
    : mCaminho(std::move(caminho)) {
    QFile arquivo(mCaminho);
    // A missing file is not an error: the list starts empty and the first write creates the file.
    if (!arquivo.exists()) {
        return;
    }
    if (!arquivo.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(mCaminho, arquivo.errorString())
                                     .toStdString());
    }
    // Splitting on LF and dropping one trailing CR per line reads LF and CR LF files alike; an
    // empty file splits into one empty line, which the next step removes.
    mLinhas = arquivo.readAll().split('\n');
    if (mLinhas.last().isEmpty()) {
        mLinhas.removeLast(); // the line end of the last line opens no further line
    }
    for (QByteArray& linha : mLinhas) {
        if (linha.endsWith('\r')) {
            linha.chop(1);
        }
    }
}

// Only the first section of a name counts, as with Windows.
ArquivoIni::Local ArquivoIni::localiza(const QString& secao, const QString& chave) const {
    // A field left negative means not found. fimSecao moves past the header and past each key
    // pair, so blank and comment lines after the last pair stay below a new key.
    Local local;
    bool dentro = false;
    for (qsizetype i = 0; i < mLinhas.size(); ++i) {
        if (const auto nome = nomeSecao(mLinhas[i])) {
            if (dentro) {
                break;
            }
            dentro = mesmoNome(*nome, secao);
            if (dentro) {
                local.fimSecao = i + 1;
            }
        } else if (const auto par = parChave(mLinhas[i]); dentro && par) {
            if (mesmoNome(decodifica(par->nome), chave)) {
                local.linhaChave = i;
                break;
            }
            local.fimSecao = i + 1;
        }
    }
    return local;
}

// Looks at every header, not only the first, and compares names without case.
bool ArquivoIni::existeSecao(const QString& secao) const {
    return std::any_of(mLinhas.cbegin(), mLinhas.cend(), [&](const QByteArray& linha) {
        const auto nome = nomeSecao(linha);
        return nome && mesmoNome(*nome, secao);
    });
}

bool ArquivoIni::existeChave(const QString& secao, const QString& chave) const {
    return localiza(secao, chave).linhaChave >= 0;
}

QString ArquivoIni::leTexto(const QString& secao, const QString& chave,
                            const QString& padrao) const {
    const qsizetype linha = localiza(secao, chave).linhaChave;
    // The line found by localiza is a key pair, so parChave cannot be empty here.
    return linha < 0 ? padrao : decodifica(parChave(mLinhas[linha])->valor);
}

int ArquivoIni::leInteiro(const QString& secao, const QString& chave, int padrao) const {
    const QString texto = leTexto(secao, chave, QString());
    bool ok = false;
    int valor = 0;
    // An empty string, or "0x" with no digits, fails the conversion and returns the default.
    if (texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digitos = texto.sliced(2);
        // The character check stops a sign or other text that toUInt would take, such as "0x+1F",
        // from counting as a number; "0x1F" gives 31.
        const bool soHexa = std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) {
            return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
        });
        // Eight hexadecimal digits give the 32 bits as they stand: 0xFFFFFFFF is -1.
        valor = static_cast<int>(digitos.toUInt(&ok, 16));
        ok = ok && soHexa;
    } else {
        valor = texto.toInt(&ok, 10);
    }
    return ok ? valor : padrao;
}

// The value's bytes as stored, without decoding; an empty array when the key is missing.
QByteArray ArquivoIni::leBytes(const QString& secao, const QString& chave) const {
    const qsizetype linha = localiza(secao, chave).linhaChave;
    return linha < 0 ? QByteArray() : parChave(mLinhas[linha])->valor;
}

void ArquivoIni::escreveTexto(const QString& secao, const QString& chave, const QString& valor) {
    if (valor.contains(u'\n')) {
        throw std::invalid_argument(
            QStringLiteral("O valor da chave %1 do arquivo %2 não pode ter quebra de linha")
                .arg(chave, mCaminho)
                .toStdString());
    }
    // On a failed write, grava throws before the copy replaces mLinhas, so the object still
    // matches the file on disk.
    QList<QByteArray> linhas = mLinhas;
    const Local local = localiza(secao, chave);
    if (local.linhaChave >= 0) {
        // The existing name bytes are kept as they are, so the spelling of the key in the file
        // does not change; only the value is replaced.
        const QByteArray nome = parChave(linhas[local.linhaChave])->nome;
        linhas[local.linhaChave] = nome + '=' + codifica(valor);
    } else if (local.fimSecao >= 0) {
        linhas.insert(local.fimSecao, codifica(chave) + '=' + codifica(valor));
    } else {
        // A new section gets one blank line before it unless the file is empty or already ends in
        // a blank line.
        if (!linhas.isEmpty() && !apara(linhas.last()).isEmpty()) {
            linhas.append(QByteArray());
        }
        linhas.append('[' + codifica(secao) + ']');
        linhas.append(codifica(chave) + '=' + codifica(valor));
    }
    grava(mCaminho, linhas);
    mLinhas = std::move(linhas);
}
