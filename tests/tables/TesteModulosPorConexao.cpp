// Two data modules, each on its own attachment and with its own session, as an agent or a service
// beside the windows' module would have: the board logic, the registration and the corrections
// run on the module they are given, with no program connection at all.
#include "tables/uCorrecaoItem.h"
#include "tables/uQuadroMesas.h"
#include "tables/uRegistroItens.h"
#include "tests/tables/uAmbienteMesas.h"

#include <memory>

namespace {

using Resposta = Dialogos::Resposta;

class ModulosPorConexao : public AmbienteMesas {
protected:
    void TearDown() override {
        gConexao = &banco.conexao();
        AmbienteMesas::TearDown();
    }
};

TEST_F(ModulosPorConexao, UmRegistraEOQuadroDoOutroVeSemConexaoDoPrograma) {
    const int m1 = mesa("1");
    const int cafe = produtoAVenda("CAFE", 4.5);
    const int suco = produtoAVenda("SUCO", 3);
    const std::unique_ptr<fb::Conexao> outra = banco.outraConexao();
    TSessao sessaoA;
    sessaoA.IDEmpresa = 1;
    TSessao sessaoB;
    sessaoB.IDEmpresa = 2;

    // Whatever reaches for the program's connection now fails.
    gConexao = nullptr;
    TDmTrevalo a(&banco.conexao(), sessaoA);
    TDmTrevalo b(outra.get(), sessaoB);
    const QString kAnexo = QStringLiteral("select current_connection from rdb$database");
    EXPECT_NE(ConsultaValor(a.conexao(), kAnexo), ConsultaValor(b.conexao(), kAnexo));

    // A opens table 1 with two items, as the registration window does.
    ASSERT_TRUE(a.Dados_Mesa());
    a.Dados_MesasAbertas();
    ASSERT_TRUE(MesaEscolhidaLivre(a, 0, m1));
    ASSERT_TRUE(GravaItensMesa(a, 0, m1, {{cafe, "CAFE", 1, 4.5, 4.5}, {suco, "SUCO", 2, 3, 6}}));

    // B's board shows it, selects it and lists its items.
    ASSERT_TRUE(b.Dados_Mesa());
    TQuadroMesas quadroB(b);
    quadroB.AtualizaValoresMesas();
    EXPECT_EQ(quadroB.botoes()[0].caption, "1");
    EXPECT_EQ(quadroB.botoes()[0].cor, TQuadroMesas::kCorAberta);
    quadroB.SelecionaMesa("1");
    ASSERT_NE(quadroB.sIDMesa, 0);
    EXPECT_EQ(b.CdsMesasItens.quantidade(), 2);
    EXPECT_DOUBLE_EQ(b.CdsMesasAbertas.real("VALOR"), 10.5);

    // B cancels the juice; A's board takes the new total.
    ASSERT_TRUE(b.CdsMesasItens.localiza("DESCRICAO", "SUCO"));
    roteiro.responde(Resposta::Sim);
    roteiro.responde(Resposta(QStringLiteral("Erro de lançamento")));
    ASSERT_TRUE(CancelaItemAtual(b));
    TQuadroMesas quadroA(a);
    quadroA.AtualizaValoresMesas();
    ASSERT_TRUE(a.CdsMesasAbertas.localiza("ID", quadroB.sIDMesa));
    EXPECT_DOUBLE_EQ(a.CdsMesasAbertas.real("VALOR"), 4.5);

    // New rows draw their IDs on the module's attachment and take the company of its session.
    for (auto [modulo, empresa] : {std::pair{&a, 1}, std::pair{&b, 2}}) {
        modulo->Dados_DocECF(0);
        modulo->CdsControleDoc.acrescenta();
        EXPECT_GT(modulo->CdsControleDoc.inteiro("ID"), 0);
        EXPECT_EQ(modulo->CdsControleDoc.inteiro("IDEMPRESA"), empresa);
        modulo->CdsControleDoc.cancela();
    }
    EXPECT_EQ(gIDEmpresa, 0);
    // The only boxes were the cancellation's question and its reason.
    EXPECT_EQ(roteiro.textos(), (QStringList{"Confirma o cancelamendo do item selecionado?",
                                             "Motivo do cancelamento:"}));
}

} // namespace
