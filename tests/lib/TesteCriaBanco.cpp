#include "lib/uCriaBanco.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbContador.h"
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

// A database the suite's other programs made: their tables alone, without this program's.
void criaBancoDaSuite(const fb::ParametrosConexao& p) {
    fb::Conexao::criaBanco(p);
    fb::Conexao conexao(p);
    conexao.abre();
    for (const char* arquivo :
         {"tabelas.sql", "geradores.sql", "procedimentos.sql", "referencias.sql"}) {
        ExecutaScriptSchema(conexao, QString::fromLatin1(arquivo));
    }
}

// Every table with its columns, every index, trigger and sequence the database has besides the
// engine's own, sorted: what two databases must share to serve the program alike.
QStringList catalogo(fb::Conexao& conexao) {
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(
        t, QStringLiteral(
               "select trim(rdb$relation_name) || '.' || trim(rdb$field_name) || ' ' || "
               "coalesce(cast(rdb$null_flag as varchar(5)), '') || ' ' || "
               "coalesce(trim(cast(rdb$default_source as varchar(100))), '') from "
               "rdb$relation_fields where rdb$system_flag = 0 "
               "union all select 'INDEX ' || trim(rdb$index_name) || ' ' || "
               "trim(rdb$relation_name) from rdb$indices where rdb$system_flag = 0 "
               "union all select 'TRIGGER ' || trim(rdb$trigger_name) from rdb$triggers where "
               "rdb$system_flag = 0 union all select 'SEQUENCE ' || trim(rdb$generator_name) "
               "from rdb$generators where rdb$system_flag = 0"));
    c.executa();
    QStringList linhas;
    while (c.proxima()) {
        linhas << c.valor(0).toString();
    }
    linhas.sort();
    return linhas;
}

QStringList catalogoDeUmBancoNovo() {
    QTemporaryDir pasta;
    const fb::ParametrosConexao p = parametros(pasta.filePath(QStringLiteral("NOVO.GDB")));
    CriaBanco(p, false);
    fb::Conexao conexao(p);
    conexao.abre();
    return catalogo(conexao);
}

// The program's own tables reach a database made from the suite's tables alone, as a new
// database has them, once.
TEST(CompletaTabelasProprias, BancoDaSuiteGanhaAsTabelasDoProgramaUmaVez) {
    QTemporaryDir pasta;
    const fb::ParametrosConexao p = parametros(pasta.filePath(QStringLiteral("SUITE.GDB")));
    criaBancoDaSuite(p);
    fb::Conexao conexao(p);
    conexao.abre();
    const QStringList acrescentados = CompletaTabelasProprias(conexao);
    for (const char* tabela : {"MESAS_CANCELAMENTOS", "MESAS_DIREITOS_PERFIL", "PRODUCAO_SETOR",
                               "PRODUCAO_TICKET", "PRODUCAO_TICKET_ITEM", "MESAS_PEDIDOS_WEB"}) {
        EXPECT_TRUE(acrescentados.contains(QLatin1String(tabela))) << tabela;
    }
    EXPECT_EQ(catalogo(conexao), catalogoDeUmBancoNovo());
    EXPECT_EQ(CompletaTabelasProprias(conexao), QStringList{}) << "nothing is left to add";
}

// A database made by an earlier version lacks columns, indexes, a trigger and a sequence of the
// program's tables, some with rows: what lacks is added, the rows stay.
TEST(CompletaTabelasProprias, ColunasEObjetosQueFaltamSaoAcrescentados) {
    QTemporaryDir pasta;
    const fb::ParametrosConexao p = parametros(pasta.filePath(QStringLiteral("ANTIGO.GDB")));
    CriaBanco(p, false);
    fb::Conexao conexao(p);
    conexao.abre();
    for (const char* ddl :
         {"alter table mesas_cancelamentos drop motivo_texto",
          "alter table producao_ticket drop impressoes", "alter table producao_ticket drop motivo",
          "drop index idx_mesas_pedidos_web_conta", "drop trigger producao_ticket_avisa",
          "drop sequence mesas_cancelamentos_id",
          "insert into producao_setor (id, nome, impressora) values (1, 'COZINHA', 'COZINHA')",
          "insert into producao_ticket (id, id_setor, tipo, criado_em) values (1, 1, 'V', "
          "current_timestamp)",
          "insert into mesas_cancelamentos (id, id_item, id_conta, usuario, estacao, data_hora, "
          "motivo) values (1, 1, 1, 'ANA', 'CAIXA', current_timestamp, 'Outro')"}) {
        fb::Transacao t(conexao);
        fb::ExecutaTexto(t, QString::fromLatin1(ddl));
        t.commit();
    }
    QStringList acrescentados = CompletaTabelasProprias(conexao);
    acrescentados.sort();
    EXPECT_EQ(acrescentados,
              (QStringList{"IDX_MESAS_PEDIDOS_WEB_CONTA", "MESAS_CANCELAMENTOS.MOTIVO_TEXTO",
                           "MESAS_CANCELAMENTOS_ID", "PRODUCAO_TICKET.IMPRESSOES",
                           "PRODUCAO_TICKET.MOTIVO", "PRODUCAO_TICKET_AVISA"}));
    EXPECT_EQ(catalogo(conexao), catalogoDeUmBancoNovo());
    fb::Transacao t(conexao, fb::Transacao::Modo::Leitura);
    fb::Comando c(t, QStringLiteral("select t.impressoes, t.estado, (select count(*) from "
                                    "mesas_cancelamentos) from producao_ticket t"));
    c.executa();
    ASSERT_TRUE(c.proxima());
    EXPECT_EQ(c.valor(0).toInt(), 0) << "the new column's default on the old row";
    EXPECT_EQ(c.valor(1).toString(), "P");
    EXPECT_EQ(c.valor(2).toInt(), 1);
}

// Checking needs no right: a user who may not change the schema works on a complete database,
// and on one that lacks the program's tables is told so in Portuguese, and nothing is added.
TEST(CompletaTabelasProprias, UsuarioSemPermissaoEAvisadoSoQuandoFaltaAlgo) {
    QTemporaryDir pasta;
    const fb::ParametrosConexao dono = parametros(pasta.filePath(QStringLiteral("SUITE.GDB")));
    criaBancoDaSuite(dono);
    fb::ParametrosConexao garcom = dono;
    garcom.usuario = QStringLiteral("GARCOM");
    {
        fb::Conexao conexao(garcom);
        conexao.abre();
        try {
            CompletaTabelasProprias(conexao);
            ADD_FAILURE() << "a user without the right completed the schema";
        } catch (const fb::Erro& e) {
            EXPECT_TRUE(e.mensagem().startsWith(
                "O banco de dados precisa ser completado para esta versão do programa ("
                "MESAS_CANCELAMENTOS, "))
                << e.mensagem().toStdString();
            EXPECT_TRUE(e.mensagem().contains("o usuário GARCOM não tem permissão para alterar a "
                                              "estrutura do banco. Abra o programa uma vez com o "
                                              "usuário dono do banco de dados"))
                << e.mensagem().toStdString();
            EXPECT_EQ(e.codigo(), 0) << "a text of the program's own, shown as it is";
        }
    }
    fb::Conexao conexao(dono);
    conexao.abre();
    EXPECT_FALSE(catalogo(conexao).join(' ').contains("MESAS_CANCELAMENTOS"));
    CompletaTabelasProprias(conexao);
    conexao.fecha();
    fb::Conexao depois(garcom);
    depois.abre();
    EXPECT_EQ(CompletaTabelasProprias(depois), QStringList{});
}

// Every start checks the database before the main window shows: on a database that lacks
// nothing the check is one statement read in one read-only transaction, however many objects
// our files create, and nothing is written.
TEST(CompletaTabelasProprias, BancoCompletoEConferidoComUmaLeitura) {
    QTemporaryDir pasta;
    const fb::ParametrosConexao p = parametros(pasta.filePath(QStringLiteral("COMPLETO.GDB")));
    CriaBanco(p, false);
    fb::Conexao conexao(p);
    conexao.abre();
    const fb::Idas antes = fb::ContadorIdas().leitura();
    EXPECT_EQ(CompletaTabelasProprias(conexao), QStringList{});
    const fb::Idas depois = fb::ContadorIdas().leitura();
    EXPECT_EQ(depois.preparos - antes.preparos, 1u);
    EXPECT_EQ(depois.execucoes - antes.execucoes, 1u);
    EXPECT_EQ(depois.inicios - antes.inicios, 1u);
}
