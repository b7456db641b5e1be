// Fuzzes the INI file. The input is a file as it lies on disk, but for a few bytes at its end
// that choose a section, a key and a value (any bytes) to write into it.
//
// Checked: every name found reads alike through all the readers, decoded as Windows-1252 (the
// reference decoder is the system's); the value written reads back trimmed in a fresh object;
// no other name changes its value; every line but the one written stays byte for byte; a value
// holding a line feed is refused and leaves the file as it was.
#include "fuzz/uFalhaFuzz.h"
#include "platform/ini/uArquivoIni.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <stdexcept>
#include <vector>

namespace {

const QString kSemValor = QStringLiteral("\x01padrao");
const QString kOutroSemValor = QStringLiteral("\x02padrao");

// Bytes to text as the system's Windows-1252 decoder has them.
QString decodifica(const QByteArray& bytes) {
    static QStringDecoder decodificador("windows-1252");
    return decodificador(bytes);
}

// Windows' blanks around names and values: tab to CR, ^Z and space.
bool branco(char c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == ' ';
}

QByteArray aparado(QByteArray bytes) {
    while (!bytes.isEmpty() && branco(bytes.front())) {
        bytes.remove(0, 1);
    }
    while (!bytes.isEmpty() && branco(bytes.back())) {
        bytes.chop(1);
    }
    return bytes;
}

QList<QByteArray> linhas(const QByteArray& arquivo) {
    QList<QByteArray> lista = arquivo.split('\n');
    if (lista.last().isEmpty()) {
        lista.removeLast();
    }
    for (QByteArray& linha : lista) {
        if (linha.endsWith('\r')) {
            linha.chop(1);
        }
    }
    return lista;
}

// The names a reader could be asked for: what stands between brackets, what stands before an
// "=". Names the program could never write back as they are read (a key opening with "[" or
// ";") are left out.
struct Nomes {
    QStringList secoes;
    QStringList chaves;
};

Nomes nomes(const QList<QByteArray>& lista) {
    Nomes n;
    for (const QByteArray& linha : lista) {
        const QByteArray a = aparado(linha);
        if (a.startsWith('[') && a.contains(']')) {
            n.secoes.append(decodifica(aparado(a.mid(1, a.lastIndexOf(']') - 1))));
        } else if (a.contains('=') && !a.startsWith(';') && !a.startsWith('[')) {
            n.chaves.append(decodifica(aparado(a.left(a.indexOf('=')))));
        }
    }
    n.secoes.removeDuplicates();
    n.chaves.removeDuplicates();
    n.secoes = n.secoes.mid(0, 12);
    n.chaves = n.chaves.mid(0, 12);
    return n;
}

bool mesmoNome(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString descreve(const QString& secao, const QString& chave) {
    return QStringLiteral("[%1] %2").arg(secao, chave);
}

// An integer as the reader takes it: decimal with an optional sign, or "0x" and hexadecimal
// digits taken as 32 bits; anything else is no number.
std::optional<int> inteiroEsperado(const QString& texto) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression hexa(QStringLiteral("^0[xX][0-9a-fA-F]+$"));
    const std::string ascii = texto.toStdString();
    if (hexa.match(texto).hasMatch()) {
        std::uint32_t valor = 0;
        const auto [fim, erro] =
            std::from_chars(ascii.data() + 2, ascii.data() + ascii.size(), valor, 16);
        return erro == std::errc() ? std::optional<int>(static_cast<int>(valor)) : std::nullopt;
    }
    if (!decimal.match(texto).hasMatch()) {
        return std::nullopt;
    }
    int valor = 0;
    const char* inicio = ascii.data() + (ascii.front() == '+' ? 1 : 0);
    const auto [fim, erro] = std::from_chars(inicio, ascii.data() + ascii.size(), valor);
    return erro == std::errc() ? std::optional<int>(valor) : std::nullopt;
}

// What one name reads, through every reader, checked against each other.
struct Leitura {
    bool existe = false;
    QString texto;
    QByteArray bytes;

    bool operator==(const Leitura&) const = default;
};

Leitura le(const ArquivoIni& ini, const QString& secao, const QString& chave) {
    Leitura l{ini.existeChave(secao, chave), ini.leTexto(secao, chave, kSemValor),
              ini.leBytes(secao, chave)};
    const QString outro = ini.leTexto(secao, chave, kOutroSemValor);
    if ((outro == l.texto) != l.existe || (l.existe && !ini.existeSecao(secao)) ||
        (l.existe ? l.texto != decodifica(l.bytes) : !l.bytes.isEmpty()) ||
        aparado(l.bytes) != l.bytes || l.bytes.contains('\n')) {
        Falha("readers disagree", descreve(secao, chave));
    }
    const int a = ini.leInteiro(secao, chave, 1);
    const int b = ini.leInteiro(secao, chave, 2);
    const auto esperado = inteiroEsperado(l.existe ? l.texto : QString());
    // A value holding a NUL byte is read as a C string up to it; that is left unchecked.
    const bool nulo = l.bytes.contains('\0');
    if (!nulo && (esperado ? a != *esperado || b != *esperado : a != 1 || b != 2)) {
        Falha("leInteiro",
              descreve(secao, chave) + QStringLiteral(": bytes %1 read as %2 and %3")
                                           .arg(QString::fromLatin1(l.bytes.toHex(' ')))
                                           .arg(a)
                                           .arg(b));
    }
    return l;
}

QByteArray leArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// Every line kept but for one rewritten or up to three added (a blank line, the section, the
// key).
void verificaLinhas(const QList<QByteArray>& antes, const QList<QByteArray>& depois) {
    qsizetype inicio = 0;
    while (inicio < antes.size() && inicio < depois.size() && antes[inicio] == depois[inicio]) {
        ++inicio;
    }
    qsizetype fim = 0;
    while (fim < antes.size() - inicio && fim < depois.size() - inicio &&
           antes[antes.size() - 1 - fim] == depois[depois.size() - 1 - fim]) {
        ++fim;
    }
    if (antes.size() - inicio - fim > 1 || depois.size() - inicio - fim > 3) {
        Falha("lines not written were changed",
              QStringLiteral("%1 lines before, %2 after").arg(antes.size()).arg(depois.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static QTemporaryDir pasta;
    static const QString caminho = pasta.filePath(QStringLiteral("Fuzz.ini"));
    FuzzedDataProvider fdp(dados, tamanho);
    const auto indiceSecao = fdp.ConsumeIntegral<std::uint8_t>();
    const auto indiceChave = fdp.ConsumeIntegral<std::uint8_t>();
    QByteArray valor;
    for (int n = fdp.ConsumeIntegralInRange(0, 24); n > 0; --n) {
        valor.append(static_cast<char>(fdp.ConsumeIntegral<std::uint8_t>()));
    }
    const std::vector<std::uint8_t> resto = fdp.ConsumeRemainingBytes<std::uint8_t>();
    const QByteArray arquivo(reinterpret_cast<const char*>(resto.data()),
                             static_cast<qsizetype>(resto.size()));
    {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(arquivo) < 0) {
            Falha("cannot write the fuzz file", caminho);
        }
    }

    ArquivoIni ini(caminho);
    const QList<QByteArray> antes = linhas(arquivo);
    Nomes n = nomes(antes);
    n.secoes.append(QStringLiteral("Nova Seção"));
    n.chaves.append(QStringLiteral("NovaChave"));
    std::vector<std::pair<QString, QString>> pares;
    for (const QString& s : n.secoes) {
        for (const QString& c : n.chaves) {
            pares.emplace_back(s, c);
        }
    }
    std::vector<Leitura> lidas;
    for (const auto& [s, c] : pares) {
        lidas.push_back(le(ini, s, c));
    }

    const QString secao = n.secoes[indiceSecao % n.secoes.size()];
    const QString chave = n.chaves[indiceChave % n.chaves.size()];
    const QString texto = decodifica(valor);
    if (valor.contains('\n')) {
        try {
            ini.escreveTexto(secao, chave, texto);
            Falha("a value with a line feed was written", descreve(secao, chave));
        } catch (const std::invalid_argument&) {
        }
        if (leArquivo(caminho) != arquivo) {
            Falha("a refused value changed the file", descreve(secao, chave));
        }
        return 0;
    }
    ini.escreveTexto(secao, chave, texto);

    const QByteArray gravado = leArquivo(caminho);
    verificaLinhas(antes, linhas(gravado));
    const ArquivoIni relido(caminho);
    const Leitura escrita = le(relido, secao, chave);
    if (!escrita.existe || escrita.bytes != aparado(valor) || !(le(ini, secao, chave) == escrita)) {
        Falha("the value written does not read back", descreve(secao, chave));
    }
    for (std::size_t i = 0; i < pares.size(); ++i) {
        const auto& [s, c] = pares[i];
        if (mesmoNome(s, secao) && mesmoNome(c, chave)) {
            continue;
        }
        if (!(le(relido, s, c) == lidas[i]) || !(le(ini, s, c) == lidas[i])) {
            Falha("another name changed its value", descreve(s, c));
        }
    }
    return 0;
}
