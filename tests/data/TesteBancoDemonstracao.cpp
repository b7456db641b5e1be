// The demo database that criabanco makes: its products carry the digest that the program, and the
// suite's checks of stored rows, compute for them through the product view.
#include "data/uDmProdutos.h"
#include "data/uDmTrevalo.h"
#include "lib/uLibrary.h"
#include "platform/fb/FbConexao.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(BancoDemonstracao, ProdutosTrazemODigestoQueOProgramaCalcula) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString banco = pasta.filePath(QStringLiteral("DADOS.GDB"));
    QProcess criabanco;
    criabanco.start(
        QStringLiteral(CM_CRIABANCO),
        {banco, QStringLiteral("--demo"), QStringLiteral("--senha"), QStringLiteral("masterkey")});
    ASSERT_TRUE(criabanco.waitForFinished(120000));
    ASSERT_EQ(criabanco.exitCode(), 0) << criabanco.readAllStandardError().toStdString();

    fb::Conexao conexao(
        fb::ParametrosConexao{banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 5});
    conexao.abre();
    gConexao = &conexao;
    {
        TDmTrevalo trevalo;
        DmTrevalo = &trevalo;
        TDmProdutos produtos;
        const QStringList ids =
            ConsultaValor("select list(id, ',') from (select id from produtos order by id)")
                .toString()
                .split(',');
        ASSERT_GT(ids.size(), 50);
        const QRegularExpression hexa(QStringLiteral("^[0-9A-F]{32}$"));
        for (const QString& id : ids) {
            SCOPED_TRACE(id.toStdString());
            ASSERT_TRUE(produtos.Dados_Produto(id.toInt()));
            const QString guardado = produtos.CdsProdutos.texto(QStringLiteral("MD5REGISTRO"));
            EXPECT_TRUE(hexa.match(guardado).hasMatch()) << guardado.toStdString();
            EXPECT_EQ(guardado, CalculaMD5Registro(produtos.CdsProdutos));
        }
        DmTrevalo = nullptr;
    }
    gConexao = nullptr;
}

} // namespace
