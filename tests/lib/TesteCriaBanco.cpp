#include "lib/uCriaBanco.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbTransacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

fb::ParametrosConexao parametros(const QString& banco) {
    return {banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
}

int conta(const QString& banco, const QString& tabela) {
    fb::Conexao conexao(parametros(banco));
    conexao.abre();
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("select count(*) from ") + tabela);
    c.executa();
    EXPECT_TRUE(c.proxima());
    return c.valor(0).toInt();
}

struct CasoCriacao {
    bool demo;
    int mesas;
};

class CriaBancoLocal : public ::testing::TestWithParam<CasoCriacao> {};

} // namespace

// A file in a folder that does not exist yet, as a first start finds it.
TEST_P(CriaBancoLocal, FazAPastaEOEsquemaComOuSemDemonstracao) {
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("Dados/DADOS.GDB"));
    CriaBanco(parametros(banco), GetParam().demo);
    EXPECT_EQ(conta(banco, QStringLiteral("MESAS")), GetParam().mesas);
    EXPECT_EQ(conta(banco, QStringLiteral("MESAS_ABERTAS")), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, CriaBancoLocal,
                         ::testing::Values(CasoCriacao{false, 0}, CasoCriacao{true, 20}),
                         [](const auto& caso) {
                             return caso.param.demo ? "Demonstracao" : "Vazio";
                         });

TEST(CriaBanco, EsquemaQueFalhaNaoDeixaArquivoPelaMetade) {
    QTemporaryDir pasta;
    // A schema folder whose first file breaks off halfway.
    QDir(pasta.path()).mkdir(QStringLiteral("schema"));
    QFile tabelas(pasta.filePath(QStringLiteral("schema/tabelas.sql")));
    ASSERT_TRUE(tabelas.open(QIODevice::WriteOnly));
    tabelas.write("create table A (X integer);\ncreate table B (Y inteiro);\n");
    tabelas.close();
    const QString banco = pasta.filePath(QStringLiteral("DADOS.GDB"));

    EXPECT_THROW(CriaBanco(parametros(banco), false, pasta.filePath(QStringLiteral("schema"))),
                 fb::Erro);
    EXPECT_FALSE(QFile::exists(banco));
}

TEST(CriaBanco, ArquivoQueJaExisteFicaComoEstava) {
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("DADOS.GDB"));
    CriaBanco(parametros(banco), true);

    EXPECT_THROW(CriaBanco(parametros(banco), false), fb::Erro);
    ASSERT_TRUE(QFile::exists(banco));
    EXPECT_EQ(conta(banco, QStringLiteral("MESAS")), 20);
}

// A feature's tables reach a database made before the feature, once.
TEST(CriaBanco, CompletaSchemaCriaAsTabelasQueFaltamSoUmaVez) {
    QTemporaryDir pasta;
    QDir(pasta.path()).mkdir(QStringLiteral("schema"));
    QFile extra(pasta.filePath(QStringLiteral("schema/extra.sql")));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("create table EXTRA (X integer);\ninsert into EXTRA (X) values (1);\n");
    extra.close();
    const QString banco = pasta.filePath(QStringLiteral("DADOS.GDB"));
    CriaBanco(parametros(banco), false);
    {
        fb::Conexao conexao(parametros(banco));
        conexao.abre();
        for (int vez = 0; vez < 2; ++vez) {
            CompletaSchema(conexao, QStringLiteral("EXTRA"), QStringLiteral("extra.sql"),
                           pasta.filePath(QStringLiteral("schema")));
        }
    }
    EXPECT_EQ(conta(banco, QStringLiteral("EXTRA")), 1);
}
