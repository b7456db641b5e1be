// Cancelling on the real board an item the kitchen may already be preparing, at a workstation
// that asks for a manager's authorisation: the kitchen hears of the cancel once, and only of one
// that happened.
#include "data/uDmClientes.h"
#include "lib/uSessao.h"
#include "platform/ini/uArquivoIni.h"
#include "tests/producao/uAmbienteProducao.h"
#include "tests/tables/uAmbienteQuadro.h"

using namespace producao;
using Dialogos::Resposta;

namespace {

constexpr int kLanches = 1;

class CancelamentoProducao : public AmbienteQuadro {
protected:
    void SetUp() override {
        AmbienteQuadro::SetUp();
        DmClientes = &clientes;
        gUsuario = QStringLiteral("JOAO");
        ArquivoIni ajustes(pasta.filePath(QStringLiteral("mesas.ini")));
        ajustes.escreveTexto(QStringLiteral("CANCELAMENTO"), QStringLiteral("EXIGE_GERENTE"),
                             QStringLiteral("S"));
        ajustes.escreveTexto(QStringLiteral("CANCELAMENTO"), QStringLiteral("GERENTE_PARA"),
                             QStringLiteral("ENVIADOS"));
        clientes.Dados_Usuarios();
        dataset::ClientDataSet& u = clientes.CdsUsuarios;
        u.acrescenta();
        u.define("USUARIO", "GERENTE");
        u.define("SENHA", "321");
        u.define("ATIVO", "T");
        u.define("ID_PERFIL", 5);
        ASSERT_TRUE(GravaAlteracoes(u));
        ExecutaComando("insert into mesas_direitos_perfil (id_perfil, direito) values (5, "
                       "'AUTORIZA_CANCELAMENTO')");
        setorDoGrupo(kLanches, setor(QStringLiteral("COZINHA"), QStringLiteral("COZINHA_TESTE")));
        burguer = produtoDoGrupo(QStringLiteral("X-BURGUER"), kLanches);
        pudim = produtoDoGrupo(QStringLiteral("PUDIM"), 0);
        conta1 = trevalo.AbreMesaComItens(mesa(QStringLiteral("1")), {{pudim, "PUDIM", 1, 5, 5}});
        ASSERT_GT(conta1, 0);
    }
    void TearDown() override {
        gUsuario.clear();
        DmClientes = nullptr;
        AmbienteQuadro::TearDown();
    }
    // A sale of the product on table 1 through the registration routine; answers its item.
    int vende(int idProduto, const QString& descricao) {
        EXPECT_TRUE(trevalo.RegistraItensMesa(conta1, {{idProduto, descricao, 1, 10, 10}}));
        return ConsultaValor("select max(id) from mesas_itens").toInt();
    }
    // The item chosen on the board, then F7 with the answers given.
    void cancela(int idItem, const QList<Resposta>& respostas) {
        if (!janela) {
            abre();
        }
        clicaMesa(*janela, "1");
        ASSERT_TRUE(trevalo.CdsMesasItens.localiza("ID", idItem));
        roteiro.limpa();
        for (const Resposta& r : respostas) {
            roteiro.responde(r);
        }
        QTest::keyClick(janela.get(), Qt::Key_F7);
    }
    static QString cancelado(int idItem) {
        return ConsultaValor("select cancelado from mesas_itens where id = :p", {{"p", idItem}})
            .toString();
    }
    // The cancellation tickets of the item, as "SECTOR TABLE LINE".
    static QStringList cancelamentos(int idItem) {
        QStringList t;
        for (const QVariantList& l : consultaLinhas(
                 "select s.nome, t.numero_mesa, i.quant, i.descricao from producao_ticket t "
                 "join producao_setor s on s.id = t.id_setor join producao_ticket_item i on "
                 "i.id_ticket = t.id where t.tipo = 'C' and i.id_item = :p",
                 {{"p", idItem}})) {
            t << QStringLiteral("%1 %2 %3 %4")
                     .arg(l[0].toString(), l[1].toString())
                     .arg(l[2].toDouble())
                     .arg(l[3].toString());
        }
        return t;
    }
    bool pediuGerente() const {
        for (const Dialogos::Dialogo& d : roteiro.mostrados()) {
            if (d.texto == QStringLiteral("Usuário que autoriza o cancelamento:")) {
                return true;
            }
        }
        return false;
    }

    TDmClientes clientes;
    int burguer = 0, pudim = 0, conta1 = 0;
};

TEST_F(CancelamentoProducao, SoOCancelamentoAutorizadoDeItemEnviadoVaiAoSetorEUmaVez) {
    const Resposta sim = Resposta::Sim;
    const Resposta demora(QStringLiteral("Demora"));
    const auto r = [](const char* t) { return Resposta(QString::fromUtf8(t)); };
    struct Caso {
        const char* nome;
        bool enviado; // an item of a product whose group prints in the kitchen
        QList<Resposta> respostas;
        bool gerente; // the manager was asked
        bool cancelou;
    };
    const QList<Caso> casos{
        {"manager authorises", true, {sim, demora, r("gerente"), r("321")}, true, true},
        {"wrong password three times",
         true,
         {sim, demora, r("gerente"), r("1"), r("gerente"), r("2"), r("gerente"), r("3")},
         true,
         false},
        {"manager's name cancelled", true, {sim, demora, Resposta::Cancelar}, true, false},
        {"item never sent: no manager, no ticket", false, {sim, demora}, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = c.enviado ? vende(burguer, "X-BURGUER") : vende(pudim, "PUDIM");
        cancela(id, c.respostas);
        EXPECT_EQ(pediuGerente(), c.gerente);
        EXPECT_EQ(cancelado(id), c.cancelou ? "S" : "N");
        EXPECT_EQ(cancelamentos(id),
                  c.enviado && c.cancelou ? QStringList{"COZINHA 1 1 X-BURGUER"} : QStringList{});
        if (!c.cancelou || !c.enviado) {
            continue;
        }
        // Cancelled already: F7 again is told so at once and tells the kitchen nothing more.
        cancela(id, {});
        EXPECT_EQ(roteiro.textos(), QStringList{QStringLiteral("O item já está cancelado.")});
        EXPECT_EQ(cancelamentos(id), QStringList{"COZINHA 1 1 X-BURGUER"});
    }
}

// Which cancels need the manager is the setting's: every one when it names none or says TODOS,
// even of an item no sector was sent (a drink from the fridge); only those of items already sent
// when it says ENVIADOS.
TEST_F(CancelamentoProducao, AjusteDizQuaisCancelamentosPedemOGerente) {
    const Resposta sim = Resposta::Sim;
    const Resposta demora(QStringLiteral("Demora"));
    const Resposta gerente(QStringLiteral("gerente"));
    const Resposta senha(QStringLiteral("321"));
    const struct {
        const char* nome;
        QString ajuste; // GERENTE_PARA
        bool enviado;
        bool pedeGerente;
    } casos[]{
        {"missing, item never sent", "", false, true},
        {"TODOS, item never sent", "TODOS", false, true},
        {"TODOS, item sent", "TODOS", true, true},
        {"ENVIADOS, item never sent", "ENVIADOS", false, false},
        {"ENVIADOS, item sent", "ENVIADOS", true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ArquivoIni(pasta.filePath(QStringLiteral("mesas.ini")))
            .escreveTexto(QStringLiteral("CANCELAMENTO"), QStringLiteral("GERENTE_PARA"), c.ajuste);
        const int id = c.enviado ? vende(burguer, "X-BURGUER") : vende(pudim, "PUDIM");
        QList<Resposta> respostas{sim, demora};
        if (c.pedeGerente) {
            respostas << gerente << senha;
        }
        cancela(id, respostas);
        EXPECT_EQ(pediuGerente(), c.pedeGerente);
        EXPECT_EQ(cancelado(id), "S");
    }
}

} // namespace
