/*
 * Tests for ArquivoIni, which reads and writes INI files in Windows-1252 with CRLF line ends. A
 * fixture gives each test a temporary folder, writes raw bytes into teste.ini, and reads the file
 * back byte for byte. The tests cover how names are matched, which keys fall back to defaults, how
 * integers are parsed, and how values are trimmed. They also check that rewriting one key leaves
 * every other line in place, and that read or write failures throw errors naming the file.
 */
#include "platform/ini/uArquivoIni.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

// Lets gtest print QString values as quoted UTF-8 text in failure messages, so mismatched reads
// show the text itself.
static void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// Each test gets its own QTemporaryDir, which is removed with the fixture, so files never carry
// over between tests.
class ArquivoIniTeste : public ::testing::Test {
protected:
    QString pasta() const { return mPasta.path(); }

    QString caminho(const QString& nome = QStringLiteral("teste.ini")) const {
        return mPasta.filePath(nome);
    }

    // Overwrites teste.ini with the given bytes unchanged. In a void helper, ASSERT_TRUE only
    // leaves the helper, so a failed open is recorded but the test goes on.
    void criaArquivo(const QByteArray& bytes) const {
        QFile arquivo(caminho());
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    }

    // A file that cannot be opened reads as empty, so a missing file compares equal to "".
    QByteArray conteudo() const {
        QFile arquivo(caminho());
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }

private:
    QTemporaryDir mPasta;
};

TEST_F(ArquivoIniTeste, ChaveOuSecaoAusenteDaOPadrao) {
    criaArquivo("[DADOS]\r\nPATH=C:\\Dados\\DADOS.GDB\r\n");
    struct Caso {
        const char* arquivo;
        const char* secao;
        const char* chave;
    };
    // The three cases are a missing key, a missing section and a missing file. In each, every
    // reader returns its default, or empty bytes for leBytes.
    const Caso casos[] = {
        {"teste.ini", "DADOS", "USUARIO"},
        {"teste.ini", "OUTRA", "PATH"},
        {"naoexiste.ini", "DADOS", "PATH"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.arquivo) + " " + c.secao + "/" + c.chave);
        const ArquivoIni ini(caminho(QString::fromLatin1(c.arquivo)));
        EXPECT_FALSE(ini.existeChave(c.secao, c.chave));
        EXPECT_EQ(ini.leTexto(c.secao, c.chave, "SYSDBA"), "SYSDBA");
        EXPECT_EQ(ini.leInteiro(c.secao, c.chave, 9600), 9600);
        EXPECT_TRUE(ini.leBytes(c.secao, c.chave).isEmpty());
    }
    const ArquivoIni ini(caminho());
    EXPECT_TRUE(ini.existeSecao("DADOS"));
    EXPECT_FALSE(ini.existeSecao("OUTRA"));
    EXPECT_FALSE(ArquivoIni(caminho("naoexiste.ini")).existeSecao("DADOS"));
}

TEST_F(ArquivoIniTeste, NomesSemDistincaoDeMaiusculas) {
    criaArquivo("[Dados]\r\nUsuario=ana\r\n");
    ArquivoIni ini(caminho());
    EXPECT_TRUE(ini.existeSecao("DADOS"));
    EXPECT_TRUE(ini.existeChave("dados", "USUARIO"));
    EXPECT_EQ(ini.leTexto("DADOS", "usuario", ""), "ana");

    ini.escreveTexto("DADOS", "USUARIO", "bia");
    // Only the value changes; the section's and key's original spelling, "Dados" and "Usuario", is
    // kept.
    EXPECT_EQ(conteudo(), "[Dados]\r\nUsuario=bia\r\n");
}

TEST_F(ArquivoIniTeste, LeArquivoGravadoPeloWindows) {
    // The same content with CRLF, with bare LF, and with no final line end must all decode to the
    // same text.
    const QByteArray linhas[] = {
        "[EMPRESA]\r\nNome=Cora\xe7\xe3o \x80 5\r\n", "[EMPRESA]\nNome=Cora\xe7\xe3o \x80 5\n",
        "[EMPRESA]\r\nNome=Cora\xe7\xe3o \x80 5", // last line without its line end
    };
    for (const QByteArray& bytes : linhas) {
        SCOPED_TRACE(bytes.toStdString());
        criaArquivo(bytes);
        EXPECT_EQ(ArquivoIni(caminho()).leTexto("EMPRESA", "Nome", ""), "Coração € 5");
    }
}

TEST_F(ArquivoIniTeste, GravaEmWindows1252ComCRLF) {
    ArquivoIni ini(caminho());
    ini.escreveTexto("SEÇÃO", "Preço", "€ 5,00");
    ini.escreveTexto("SEÇÃO", "Obs", "não");
    // Section and key names are encoded in Windows-1252 too, and a new section is written with
    // CRLF after each line.
    EXPECT_EQ(conteudo(), "[SE\xc7\xc3O]\r\nPre\xe7o=\x80 5,00\r\nObs=n\xe3o\r\n");
    // Characters outside Windows-1252 are written as '?'.
    ini.escreveTexto("SEÇÃO", "Obs", QString::fromUtf16(u"\u4e2d\u0100"));
    EXPECT_EQ(ArquivoIni(caminho()).leTexto("SEÇÃO", "Obs", ""), "??");
}

TEST_F(ArquivoIniTeste, ValorComTodosOsBytesVoltaIgual) {
    // A line feed ends the line, so it is the one byte a value cannot hold; the ends are kept
    // off the blanks Windows trims.
    QString valor = QStringLiteral("[");
    QByteArray bytes = "[";
    // Collects the 255 byte values other than 10, so with the brackets the value is 257 bytes
    // long.
    for (int codigo = 0; codigo < 256; ++codigo) {
        if (codigo != '\n') {
            valor.append(QChar(codigo));
            bytes.append(static_cast<char>(codigo));
        }
    }
    valor.append(u']');
    bytes.append(']');

    ArquivoIni(caminho()).escreveTexto("PAFECF", "Serial", valor);
    EXPECT_EQ(conteudo(), "[PAFECF]\r\nSerial=" + bytes + "\r\n");

    const ArquivoIni lido(caminho());
    EXPECT_EQ(lido.leBytes("PAFECF", "Serial"), bytes);
    QStringDecoder windows1252("windows-1252");
    // leTexto must equal the platform's own Windows-1252 decoding of the raw bytes, so the decoder
    // must be available.
    ASSERT_TRUE(windows1252.isValid());
    EXPECT_EQ(lido.leTexto("PAFECF", "Serial", ""), QString(windows1252(bytes)));
}

TEST_F(ArquivoIniTeste, ValorComQuebraDeLinhaERecusado) {
    ArquivoIni ini(caminho());
    ini.escreveTexto("A", "x", "1");
    // The value is refused before anything is written: both the file and the value read back stay
    // "1".
    EXPECT_THROW(ini.escreveTexto("A", "x", "2\n[B]"), std::invalid_argument);
    EXPECT_EQ(conteudo(), "[A]\r\nx=1\r\n");
    EXPECT_EQ(ini.leTexto("A", "x", ""), "1");
}

TEST_F(ArquivoIniTeste, RegravarUmaChaveMantemAsOutrasLinhas) {
    const QByteArray original = "; configura\xe7\xe3o da esta\xe7\xe3o\r\n"
                                "[DADOS]\r\n"
                                "PATH = C:\\Dados\\DADOS.GDB \r\n"
                                "; usu\xe1rio do banco\r\n"
                                "usuario=SYSDBA\r\n"
                                "\r\n"
                                "[OUTRA]\r\n"
                                "PATH=x\r\n";
    criaArquivo(original);
    ArquivoIni ini(caminho());

    // Rewriting in place keeps the comments, the spaces around "PATH =" and the blank line.
    ini.escreveTexto("DADOS", "USUARIO", "ana");
    QByteArray esperado = original;
    esperado.replace("usuario=SYSDBA", "usuario=ana");
    EXPECT_EQ(conteudo(), esperado);

    ini.escreveTexto("DADOS", "SENHA", "x1");
    // A new key goes right after the last key of its section, before the blank line that precedes
    // [OUTRA].
    esperado.replace("usuario=ana\r\n", "usuario=ana\r\nSENHA=x1\r\n");
    EXPECT_EQ(conteudo(), esperado);

    ini.escreveTexto("NOVA", "K", "v");
    // A new section is appended at the end of the file, preceded by a blank line.
    EXPECT_EQ(conteudo(), esperado + "\r\n[NOVA]\r\nK=v\r\n");

    const ArquivoIni lido(caminho());
    EXPECT_EQ(lido.leTexto("DADOS", "PATH", ""), "C:\\Dados\\DADOS.GDB");
    EXPECT_EQ(lido.leTexto("OUTRA", "PATH", ""), "x");
}

TEST_F(ArquivoIniTeste, ValorAposOPrimeiroIgualAparadoSemTirarAspas) {
    criaArquivo("[S]\r\n"
                "a=b=c\r\n"
                "  b \t=\t \"dois\" ; tr\xeas \x1a\r\n"
                "vazio=\r\n"
                ";c=comentario\r\n");
    const ArquivoIni ini(caminho());
    EXPECT_EQ(ini.leTexto("S", "a", ""), "b=c");
    // Spaces and tabs around the key and the value are trimmed, including the trailing 0x1A byte
    // and the blank before it. Quotes and ';' inside the value are kept.
    EXPECT_EQ(ini.leTexto("S", "b", ""), "\"dois\" ; três");
    EXPECT_TRUE(ini.existeChave("S", "vazio"));
    EXPECT_EQ(ini.leTexto("S", "vazio", "padrao"), "");
    // A line starting with ';' is a comment, not a key.
    EXPECT_FALSE(ini.existeChave("S", ";c"));
}

TEST_F(ArquivoIniTeste, ChaveLidaSoNaPropriaSecao) {
    // The key "k" before any header belongs to no section, and [A] appears twice.
    criaArquivo("k=fora\r\n[A]\r\nk=1\r\n[B]\r\nk=2\r\n[A]\r\nj=3\r\n");
    ArquivoIni ini(caminho());
    EXPECT_EQ(ini.leTexto("A", "k", ""), "1");
    EXPECT_EQ(ini.leTexto("B", "k", ""), "2");
    EXPECT_FALSE(ini.existeChave("B", "j"));
    // Only the first section of a name counts; a new key goes to its end.
    EXPECT_FALSE(ini.existeChave("A", "j"));
    ini.escreveTexto("A", "novo", "4");
    EXPECT_EQ(conteudo(), "k=fora\r\n[A]\r\nk=1\r\nnovo=4\r\n[B]\r\nk=2\r\n[A]\r\nj=3\r\n");
}

TEST_F(ArquivoIniTeste, LeInteiroComoWindows) {
    struct Caso {
        const char* texto;
        int esperado;
    };
    // The hex prefix is case-insensitive, and 0xFFFFFFFF wraps to -1. Out-of-range decimals, hex
    // beyond 32 bits, trailing text, an empty value and a decimal point all give the default -99.
    const Caso casos[] = {
        {"42", 42},          {"-7", -7},           {"+5", 5},          {" 12 ", 12},
        {"0x1F", 31},        {"0XfF", 255},        {"0xFFFFFFFF", -1}, {"2147483647", 2147483647},
        {"2147483648", -99}, {"0x100000000", -99}, {"12abc", -99},     {"", -99},
        {"1.5", -99},        {"0x", -99},          {"0xG1", -99},      {"0x-1", -99},
        {"0x0x10", -99},     {"abc", -99},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        criaArquivo(QByteArray("[GERAL]\r\nDECIMAIS=") + c.texto + "\r\n");
        EXPECT_EQ(ArquivoIni(caminho()).leInteiro("GERAL", "DECIMAIS", -99), c.esperado);
    }
}

TEST_F(ArquivoIniTeste, FalhaAoGravarNomeiaOArquivo) {
    // The parent folder does not exist, so the write must fail and the error must name the full
    // path.
    const QString semPasta = caminho("naoexiste/config.ini");
    ArquivoIni ini(semPasta);
    try {
        ini.escreveTexto("DADOS", "PATH", "x");
        FAIL() << "gravou numa pasta que não existe";
    } catch (const std::runtime_error& erro) {
        EXPECT_TRUE(QString::fromStdString(erro.what()).contains(semPasta)) << erro.what();
    }
    // After the failed write, the key is not kept in memory either.
    EXPECT_FALSE(ini.existeChave("DADOS", "PATH"));
}

TEST_F(ArquivoIniTeste, FalhaAoLerNomeiaOArquivo) {
    // A folder exists under the name but cannot be read as a file.
    ASSERT_TRUE(QDir(pasta()).mkdir("pasta.ini"));
    const QString pasta = caminho("pasta.ini");
    try {
        ArquivoIni ini(pasta);
        FAIL() << "leu uma pasta como arquivo";
    } catch (const std::runtime_error& erro) {
        EXPECT_TRUE(QString::fromStdString(erro.what()).contains(pasta)) << erro.what();
    }
}

} // namespace
