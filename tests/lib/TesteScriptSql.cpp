/*
 * Tests DivideScriptSql, which cuts an SQL script into statements without their terminators, and
 * EhComandoEstrutura, which tells schema statements from data statements.
 */
#include "lib/uScriptSql.h"

#include <gtest/gtest.h>

TEST(DivideScriptSql, TerminadoresTextosEComentarios) {
    // Semicolons inside comments, inside quoted text or after a doubled quote do not end a
    // statement. SET TERM switches the terminator to "^", so the procedure's inner ';' survive.
    // The SET TERM lines and comments themselves produce no statement.
    const QString script =
        QStringLiteral("-- cabeçalho; com ponto e vírgula\n"
                       "create table A (X varchar(10));\n"
                       "insert into A values ('a;b');  /* ; */ insert into A values ('it''s;');\n"
                       "SET TERM ^ ;\n"
                       "create procedure P returns (O integer) as\n"
                       "begin\n  O = 1;\n  suspend;\nend^\n"
                       "SET TERM ; ^\n"
                       "commit;\n");
    EXPECT_EQ(DivideScriptSql(script),
              (QStringList{"create table A (X varchar(10))", "insert into A values ('a;b')",
                           "insert into A values ('it''s;')",
                           "create procedure P returns (O integer) as\nbegin\n  O = 1;\n  "
                           "suspend;\nend",
                           "commit"}));
}

TEST(DivideScriptSql, ComandosDeEstrutura) {
    // The first word after leading blanks decides, in any case; a table named CREATED does not
    // make an update count.
    EXPECT_TRUE(EhComandoEstrutura("  create table X (A integer)"));
    EXPECT_TRUE(EhComandoEstrutura("ALTER SEQUENCE MESAS_ID RESTART WITH 20"));
    EXPECT_FALSE(EhComandoEstrutura("insert into X values (1)"));
    EXPECT_FALSE(EhComandoEstrutura("update CREATED set A = 1"));
}
