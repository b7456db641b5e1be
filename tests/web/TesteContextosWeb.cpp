// The order pad's database contexts: opened ahead in the background, lent one per request and
// given back open, a failed one closed instead of lent again.
#include "tests/web/uAmbienteWeb.h"
#include "web/uContextosWeb.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

class ContextosWebTeste : public AmbienteWeb {
protected:
    // Waits for the background opening to reach `quantos`.
    static bool esperaAbertos(const ContextosWeb& contextos, int quantos) {
        const QDeadlineTimer prazo(20000);
        while (contextos.abertos() < quantos && !prazo.hasExpired()) {
            QThread::msleep(20);
        }
        return contextos.abertos() == quantos;
    }
};

TEST_F(ContextosWebTeste, AbertosAntesServemSemAbrirOutrosEUmAMaisQuandoFaltam) {
    fb::Conexao* daSessao = gConexao;
    const int mesas = contar(QStringLiteral("select count(*) from mesas"));
    ContextosWeb contextos(banco.conexao().parametros(), 2);
    ASSERT_TRUE(esperaAbertos(contextos, 2));
    {
        ContextosWeb::Emprestimo a = contextos.empresta();
        fb::Conexao* deA = &a.modulos().trevalo.conexao();
        ContextosWeb::Emprestimo b = contextos.empresta();
        fb::Conexao* deB = &b.modulos().trevalo.conexao();
        EXPECT_NE(deB, deA);
        EXPECT_NE(deB, daSessao);
        EXPECT_EQ(contextos.abertos(), 2);
        ContextosWeb::Emprestimo c = contextos.empresta();
        EXPECT_EQ(contextos.abertos(), 3);
        // What a request reads goes through the lent connection, the users' module's too; the
        // thread's session connection is left alone.
        fb::Conexao& deC = c.modulos().trevalo.conexao();
        EXPECT_EQ(&c.modulos().clientes.conexao(), &deC);
        EXPECT_EQ(ConsultaValor(deC, QStringLiteral("select count(*) from mesas")).toInt(), mesas);
        EXPECT_EQ(gConexao, daSessao);
    }
    EXPECT_EQ(gConexao, daSessao);
    {
        ContextosWeb::Emprestimo a = contextos.empresta();
        ContextosWeb::Emprestimo b = contextos.empresta();
        ContextosWeb::Emprestimo c = contextos.empresta();
    }
    EXPECT_EQ(contextos.abertos(), 3);
}

TEST_F(ContextosWebTeste, ODescartadoEFechadoEOProximoPedidoAbreOutro) {
    const int produtos = contar(QStringLiteral("select count(*) from produtos"));
    ContextosWeb contextos(banco.conexao().parametros(), 1);
    ASSERT_TRUE(esperaAbertos(contextos, 1));
    {
        ContextosWeb::Emprestimo a = contextos.empresta();
        a.descarta();
    }
    EXPECT_EQ(contextos.abertos(), 0);
    {
        ContextosWeb::Emprestimo b = contextos.empresta();
        EXPECT_EQ(contextos.abertos(), 1);
        EXPECT_EQ(contar(QStringLiteral("select count(*) from produtos")), produtos);
    }
}

TEST_F(ContextosWebTeste, SemBancoOPedidoRecebeOErroENadaFicaAberto) {
    fb::ParametrosConexao semBanco = banco.conexao().parametros();
    semBanco.banco = banco.pasta() + QStringLiteral("/NAO-EXISTE.FDB");
    ContextosWeb contextos(semBanco, 2);
    EXPECT_THROW((void)contextos.empresta(), fb::Erro);
    EXPECT_EQ(contextos.abertos(), 0);
}

} // namespace
