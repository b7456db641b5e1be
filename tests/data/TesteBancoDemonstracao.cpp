// The demo database that criabanco makes: its products carry the digest that the program, and the
// suite's checks of stored rows, compute for them through the product view; the user the program
// makes at its first start may set up production there.
#include "data/uDmClientes.h"
#include "data/uDmProdutos.h"
#include "data/uDmSetoresProducao.h"
#include "data/uDmTrevalo.h"
#include "data/uVerificaLogin.h"
#include "lib/uAjustes.h"
#include "lib/uLibrary.h"
#include "lib/uSessao.h"
#include "platform/fb/FbConexao.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class BancoDemonstracao : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sPasta = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(sPasta->isValid());
        QProcess criabanco;
        criabanco.start(QStringLiteral(CM_CRIABANCO),
                        {banco(), QStringLiteral("--demo"), QStringLiteral("--senha"),
                         QStringLiteral("masterkey")});
        ASSERT_TRUE(criabanco.waitForFinished(120000));
        ASSERT_EQ(criabanco.exitCode(), 0) << criabanco.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() { sPasta.reset(); }
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(banco()));
        conexao = std::make_unique<fb::Conexao>(fb::ParametrosConexao{
            banco(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), 5});
        conexao->abre();
        gConexao = conexao.get();
    }
    void TearDown() override {
        gConexao = nullptr;
        conexao.reset();
    }
    static QString banco() { return sPasta->filePath(QStringLiteral("DADOS.GDB")); }

    std::unique_ptr<fb::Conexao> conexao;
    static inline std::unique_ptr<QTemporaryDir> sPasta;
};

TEST_F(BancoDemonstracao, ProdutosTrazemODigestoQueOProgramaCalcula) {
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

// The first start makes ADMIN; logged in with the factory password, ADMIN opens the register of
// the production sectors, which needs a right of its profile.
TEST_F(BancoDemonstracao, AdminDoPrimeiroInicioCadastraOsSetores) {
    TDmClientes clientes;
    ASSERT_FALSE(clientes.Dados_Usuarios());
    clientes.Adciona_UsuarioPadrao();
    const LoginVerificado login =
        VerificaLogin(clientes, QStringLiteral("ADMIN"), AjustesSistema().senhaPadraoUsuario);
    ASSERT_EQ(login.resultado, LoginVerificado::Resultado::Aceito);
    gIDPerfil = login.idPerfil;
    TDmSetoresProducao setores;
    EXPECT_NO_THROW(setores.Dados_Setores());
    gIDPerfil = 0;
}

} // namespace
