/*
 * Tests the Firebird wrapper directly, below the datasets. Values of each column type go in
 * through Comando parameters and must come back unchanged, and errors must carry their
 * classification and SQLSTATE. A write blocked by another attachment's open transaction must fail
 * as a conflict, and a failed open must name the missing path. Statements prepared as Guardado
 * must be prepared once per attachment and reused. The helper executa runs one statement in its
 * own committed transaction.
 */
#include "platform/fb/FbComando.h"
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbContador.h"
#include "platform/fb/FbErro.h"
#include "platform/fb/FbErroUso.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uBancoTeste.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

namespace {

// If the statement throws, the commit is skipped and the transaction is destroyed uncommitted.
void executa(fb::Conexao& c, const QString& sql) {
    fb::Transacao t(c);
    fb::Comando(t, sql).executa();
    t.commit();
}

class FbBanco : public ::testing::Test {
protected:
    BancoTeste banco;
};

} // namespace

TEST_F(FbBanco, ValoresVoltamComoForamGravados) {
    // One column of each kind the wrapper converts, from integers and numerics to text and binary
    // blobs and an octets varchar.
    executa(banco.conexao(),
            "create table T_TIPOS (ID integer not null primary key, GRANDE bigint, REAL_ double "
            "precision, DINHEIRO numeric(15,2), NOME varchar(20), LETRAS char(3), DIA date, "
            "HORA_ time, MOMENTO timestamp, NOTA blob sub_type text, DADOS blob sub_type 0, "
            "BIN varchar(4) character set octets)");
    const QString acentos = QStringLiteral("AÇÃO çã é € ü");
    // A 70000-character text with the accented characters at its end, so the encoding must hold
    // past the long prefix.
    const QString textoLongo = QString(70000, QLatin1Char('x')) + acentos;
    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7, 9, 120), Qt::UTC);
    {
        fb::Transacao t(banco.conexao());
        fb::Comando c(t, "insert into T_TIPOS values (:pID, :pG, :pR, :pD, :pN, :pL, :pDia, :pH, "
                         ":pM, :pNota, :pDados, :pBin)");
        c.define("pid", 1); // names compare without regard to case
        c.define("pG", qlonglong(9007199254740993LL));
        c.define("pR", 0.1);
        c.define("pD", QStringLiteral("12.34")); // the engine converts text to the column's type
        c.define("pN", acentos);
        // Two characters into char(3); it reads back padded to "AB ".
        c.define("pL", QStringLiteral("AB"));
        c.define("pDia", QDate(1899, 12, 30));
        c.define("pH", QTime(23, 59, 58));
        c.define("pM", momento);
        c.define("pNota", textoLongo);
        // The explicit length keeps the embedded zero byte and the 0xff in the value.
        c.define("pDados", QByteArray("\x00\x01\xff", 3));
        c.define("pBin", QByteArray("\x80\x00", 2));
        c.executa();
        EXPECT_EQ(c.linhasAfetadas(), 1u);
        // The same Comando runs again with new values; the remaining parameters are set to null
        // below, so row 2 is all null except ID.
        c.define("pID", 2);
        for (const char* p :
             {"pG", "pR", "pD", "pN", "pL", "pDia", "pH", "pM", "pNota", "pDados", "pBin"}) {
            c.define(p, QVariant());
        }
        c.executa();
        t.commit();
    }
    // Read after the commit, in a read-only transaction.
    fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Leitura);
    fb::Comando c(t, "select * from T_TIPOS order by ID");
    c.executa();
    ASSERT_TRUE(c.proxima());
    EXPECT_EQ(c.valor("ID"), QVariant(1));
    EXPECT_EQ(c.valor("GRANDE"), QVariant(qlonglong(9007199254740993LL)));
    EXPECT_EQ(c.valor("REAL_"), QVariant(0.1));
    EXPECT_DOUBLE_EQ(c.valor("DINHEIRO").toDouble(), 12.34);
    EXPECT_EQ(c.valor("NOME"), QVariant(acentos));
    EXPECT_EQ(c.valor("LETRAS"), QVariant(QStringLiteral("AB "))) << "CHAR keeps its padding";
    EXPECT_EQ(c.valor("DIA"), QVariant(QDate(1899, 12, 30)));
    EXPECT_EQ(c.valor("HORA_"), QVariant(QTime(23, 59, 58)));
    EXPECT_EQ(c.valor("MOMENTO"), QVariant(momento));
    EXPECT_EQ(c.valor("NOTA"), QVariant(textoLongo));
    EXPECT_EQ(c.valor("DADOS"), QVariant(QByteArray("\x00\x01\xff", 3)));
    EXPECT_EQ(c.valor("BIN"), QVariant(QByteArray("\x80\x00", 2)));
    ASSERT_TRUE(c.proxima());
    // Starts at 1 to skip ID, the only column row 2 fills.
    for (qsizetype i = 1; i < c.numeroColunas(); ++i) {
        EXPECT_TRUE(c.valor(i).isNull()) << c.coluna(i).nome.toStdString();
    }
    EXPECT_FALSE(c.proxima());
}

TEST_F(FbBanco, ErrosTrazemCodigoESituacao) {
    executa(banco.conexao(), "insert into MESAS (ID, NUMERO_MESA) values (1, '1')");
    try {
        // Same key as the row just inserted.
        executa(banco.conexao(), "insert into MESAS (ID, NUMERO_MESA) values (1, '2')");
        FAIL() << "duplicate key accepted";
    } catch (const fb::Erro& e) {
        EXPECT_TRUE(e.violacaoUnica());
        EXPECT_FALSE(e.conflito());
        // SQLSTATE class 23 is integrity constraint violation.
        EXPECT_EQ(e.sqlState(), "23000");
        EXPECT_TRUE(e.mensagem().contains("MESAS")) << e.mensagem().toStdString();
    }
    try {
        executa(banco.conexao(), "selec nada");
        FAIL() << "syntax error accepted";
    } catch (const fb::Erro& e) {
        EXPECT_FALSE(e.violacaoUnica());
        // The check looks for part of the engine's own wording.
        EXPECT_TRUE(e.mensagem().contains("Token unknown")) << e.mensagem().toStdString();
    }
    fb::Transacao t(banco.conexao());
    fb::Comando c(t, "select * from MESAS where ID = :pID");
    // An unknown parameter is refused when it is defined, before anything runs.
    EXPECT_THROW(c.define("pOutro", 1), fb::ErroUso);
}

TEST_F(FbBanco, EscritaConcorrenteDaConflitoDepoisDaEspera) {
    executa(banco.conexao(), "insert into MESAS (ID, NUMERO_MESA) values (1, '1')");
    auto outra = banco.outraConexao();
    // Left uncommitted until the end of the test, so this attachment keeps its write on row 1.
    fb::Transacao segura(*outra);
    fb::Comando(segura, "update MESAS set DESCRICAO = 'B' where ID = 1").executa();
    try {
        // The same row from the main connection must end in an fb::Erro flagged as a conflict.
        executa(banco.conexao(), "update MESAS set DESCRICAO = 'A' where ID = 1");
        FAIL() << "concurrent update did not wait and fail";
    } catch (const fb::Erro& e) {
        EXPECT_TRUE(e.conflito()) << e.mensagem().toStdString();
    }
}

TEST(FbConexao, BancoInexistenteDizPorque) {
    // The directory in the path does not exist.
    fb::Conexao c({"/tmp/nao-existe/DADOS.GDB", "SYSDBA", "masterkey", 1});
    try {
        c.abre();
        FAIL() << "opened a database that does not exist";
    } catch (const fb::Erro& e) {
        EXPECT_TRUE(e.mensagem().contains("nao-existe")) << e.mensagem().toStdString();
    }
    // A failed open leaves the connection closed.
    EXPECT_FALSE(c.aberta());
}

// A statement kept by the connection is prepared once and runs again in later transactions with
// other values; one Comando at a time holds it (a second one of the same text at the same moment
// prepares its own), and closing or reconnecting the attachment drops what was kept.
TEST_F(FbBanco, ComandoGuardadoPreparadoUmaVezPorAnexo) {
    executa(banco.conexao(), "create table T_G (ID integer not null primary key, N varchar(9))");
    executa(banco.conexao(), "insert into T_G values (1, 'UM')");
    executa(banco.conexao(), "insert into T_G values (2, 'DOIS')");
    const QString sql = QStringLiteral("select n from T_G where id >= :pID order by id");
    // Reads the counter of prepares; the differences between two readings count the prepares done
    // in between.
    const auto preparos = [] { return fb::ContadorIdas().leitura().preparos; };
    // The rows read for one value, in a transaction of their own.
    const auto le = [&](int id) {
        fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Leitura);
        // Guardado asks the connection to keep this statement for later transactions.
        fb::Comando c(t, sql, fb::Preparo::Guardado);
        c.define("pID", id);
        c.executa();
        QStringList lidos;
        while (c.proxima()) {
            lidos << c.valor(0).toString();
        }
        t.commit();
        return lidos;
    };

    const quint64 antes = preparos();
    EXPECT_EQ(le(1), (QStringList{"UM", "DOIS"}));
    EXPECT_EQ(le(2), QStringList{"DOIS"});
    EXPECT_EQ(le(3), QStringList{});
    // Three runs in three transactions, but only one prepare.
    EXPECT_EQ(preparos() - antes, 1u);

    {
        fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Leitura);
        fb::Comando primeiro(t, sql, fb::Preparo::Guardado);
        primeiro.define("pID", 1);
        primeiro.executa();
        ASSERT_TRUE(primeiro.proxima());
        const quint64 meio = preparos();
        // The kept statement is still held by primeiro, so this one prepares its own.
        fb::Comando segundo(t, sql, fb::Preparo::Guardado);
        EXPECT_EQ(preparos() - meio, 1u) << "the kept one is in use";
        segundo.define("pID", 2);
        segundo.executa();
        ASSERT_TRUE(segundo.proxima());
        EXPECT_EQ(segundo.valor(0).toString(), QStringLiteral("DOIS"));
        // primeiro keeps its own cursor and position while segundo runs.
        EXPECT_EQ(primeiro.valor(0).toString(), QStringLiteral("UM"));
        ASSERT_TRUE(primeiro.proxima());
        EXPECT_EQ(primeiro.valor(0).toString(), QStringLiteral("DOIS"));
    }
    const quint64 depois = preparos();
    EXPECT_EQ(le(1).size(), 2);
    // Once primeiro is destroyed, the kept statement serves again with no new prepare.
    EXPECT_EQ(preparos(), depois) << "free again once its Comando is gone";

    // reconecta and then fecha with abre each drop what was kept, so each following read prepares
    // once: 2 in all.
    banco.conexao().reconecta();
    EXPECT_EQ(le(2), QStringList{"DOIS"});
    banco.conexao().fecha();
    banco.conexao().abre();
    EXPECT_EQ(le(2), QStringList{"DOIS"});
    EXPECT_EQ(preparos() - depois, 2u) << "prepared again on each new attachment";

    // Prepared for itself, a statement is never kept.
    for (int i = 0; i < 2; ++i) {
        fb::Transacao t(banco.conexao(), fb::Transacao::Modo::Leitura);
        // Without Guardado every Comando prepares for itself, bringing the total since depois to
        // 4.
        fb::Comando c(t, sql);
    }
    EXPECT_EQ(preparos() - depois, 4u);
}
