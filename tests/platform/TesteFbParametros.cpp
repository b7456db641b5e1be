/*
 * Table-driven checks of two pure functions: translating named ":name" parameters in Firebird SQL
 * into positional "?" markers, and deciding from a database path alone whether it names a local
 * file or a file on a server. Each case pairs an input with its expected result, and every failure
 * prints the input.
 */
#include "platform/fb/FbConexao.h"
#include "platform/fb/FbParametros.h"

#include <gtest/gtest.h>

TEST(TraduzParametros, TrocaNomesPorMarcasForaDeTextosEComentarios) {
    struct Caso {
        const char* sql;
        const char* esperado;
        QStringList nomes;
    } casos[] = {
        {"select * from mesas where id = :pID", "select * from mesas where id = ?", {"pID"}},
        {"update t set a=:pA, b=:pB where id=:pA",
         "update t set a=?, b=? where id=?",
         {"pA", "pB", "pA"}},
        {"select ':pNao' from x where y = :pSim", "select ':pNao' from x where y = ?", {"pSim"}},
        {"select 'it''s :p' from x", "select 'it''s :p' from x", {}},
        {"select \"A:B\" from x -- :pComentario\nwhere a = :p1",
         "select \"A:B\" from x -- :pComentario\nwhere a = ?",
         {"p1"}},
        {"select /* :pNao */ a from x where b=:pB_2$",
         "select /* :pNao */ a from x where b=?",
         {"pB_2$"}},
        {"select gen_id(MESAS_ID,1) from rdb$database",
         "select gen_id(MESAS_ID,1) from rdb$database",
         {}},
        // A block's own variables, after its "as", stay as they are.
        {"execute block (a integer = :pA, basta varchar(9) = :pB) returns (x integer) as "
         "declare v integer; begin select :a from t where c = :pB into :x; suspend; end",
         "execute block (a integer = ?, basta varchar(9) = ?) returns (x integer) as "
         "declare v integer; begin select :a from t where c = :pB into :x; suspend; end",
         {"pA", "pB"}},
        {" EXECUTE BLOCK returns (x integer)\nAS begin x = 1; suspend; end",
         " EXECUTE BLOCK returns (x integer)\nAS begin x = 1; suspend; end",
         {}},
    };
    for (const Caso& c : casos) {
        const fb::SqlPosicional r = fb::TraduzParametros(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.sql, QString::fromUtf8(c.esperado)) << c.sql;
        EXPECT_EQ(r.nomes, c.nomes) << c.sql;
    }
    // Unlike the nomes list above, each name appears only once, in first-seen order: pA occurs
    // twice here but is listed once.
    EXPECT_EQ(fb::NomesParametros("a=:pA or b=:pB or c=:pA"), (QStringList{"pA", "pB"}));
}

TEST(Conexao, LocalOuServidorPeloNome) {
    struct Caso {
        const char* banco;
        bool local;
    } casos[] = {
        {"/var/lib/dados/DADOS.GDB", true},
        {"Dados/DADOS.GDB", true},
        {"./DADOS.GDB", true},
        {"C:\\Sistema\\Dados\\DADOS.GDB", true},
        {"servidor:/dados/DADOS.GDB", false},
        {"127.0.0.1/3051:/tmp/x.fdb", false},
        {"srv:C:\\Dados\\DADOS.GDB", false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(fb::Conexao::ehLocal(QString::fromUtf8(c.banco)), c.local) << c.banco;
    }
}
