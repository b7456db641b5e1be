// Production tickets end to end: sales made on the real board and registration windows, the
// printing agent woken by the database, two sectors printing to two queues of a private CUPS
// scheduler whose backends write what they receive to files.
#include "data/uAgenteProducao.h"
#include "data/uDmClientes.h"
#include "data/uDmProdutos.h"
#include "lib/uRelogio.h"
#include "lib/uSessao.h"
#include "products/uFrmProdutos.h"
#include "products/uFrmProdutos_Multiplos.h"
#include "tables/uAvisoProducao.h"
#include "tables/uFrmAbreRegistra.h"
#include "tables/uFrmAbreRegistra_multiplos.h"
#include "tables/uFrmProducao.h"
#include "tests/apoio/uRegistroTeste.h"
#include "tests/producao/uAmbienteProducao.h"
#include "tests/producao/uBytesTicket.h"
#include "tests/producao/uFilasProducao.h"
#include "tests/tables/uAmbienteQuadro.h"
#include "tests/tables/uVendaMesas.h"
#include "tests/ui/uQuandoAbrir.h"
#include "ui/dados/uDbLookupCombo.h"
#include "ui/uFrameConfirmaCancela.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace producao;
using Dialogos::Resposta;

namespace {

constexpr int kLanches = 1;
constexpr int kBebidas = 2;

// The head of a ticket of table 12 made by ANA at 20:05:09 on 13/12/2026.
QByteArray cabecalho(const QByteArray& setor, int numero) {
    return kInicio + kNegrito + setor + kNormal + "  PEDIDO " + QByteArray::number(numero) + "\n" +
           kGrandeLiga + "MESA 12" + kGrandeDesliga + "\nGAR\xC7OM: ANA\n13/12/2026 20:05:09\n" +
           kRegua;
}
QByteArray fim() {
    return kRegua + "\n\n\n" + kCorte;
}

class ProducaoCups : public AmbienteQuadro {
protected:
    static void SetUpTestSuite() { sFila = std::make_unique<FilasProducao>(); }
    static void TearDownTestSuite() { sFila.reset(); }

    void SetUp() override {
        AmbienteQuadro::SetUp();
        ASSERT_TRUE(sFila->erroFilas().isEmpty()) << sFila->erroFilas().toStdString();
        sFila->limpa();
        ligaVenda(trevalo, produtos);
        DefineRelogio([] { return QDateTime(QDate(2026, 12, 13), QTime(20, 5, 9)); });
        ExecutaComando(QStringLiteral("insert into usuarios (id, usuario, senha, ativo, "
                                      "id_perfil, tipo_usuario) values (1, 'ANA', 'x', 'T', 0, "
                                      "0)"));
        DmClientes = &clientes;
        clientes.Dados_Usuarios(QStringLiteral("ANA"));
        gUsuario = QStringLiteral("ANA");
        setorDoGrupo(kLanches, setor(QStringLiteral("COZINHA"), kFilaCozinha));
        setorDoGrupo(kBebidas, setor(QStringLiteral("BAR"), kFilaBar));
        burguer = produtoDoGrupo(QStringLiteral("X-BURGUER"), kLanches);
        bacon = produtoDoGrupo(QStringLiteral("BACON"), 0);
        queijo = produtoDoGrupo(QStringLiteral("QUEIJO"), kLanches);
        suco = produtoDoGrupo(QStringLiteral("SUCO DE LARANJA"), kBebidas);
        idMesa12 = mesa(QStringLiteral("12"), QStringLiteral("MESA DOZE"));
    }
    void TearDown() override {
        agente.reset();
        janela.reset();
        DmClientes = nullptr;
        DefineRelogio({});
        desligaVenda();
        for (const QString& nome : {kFilaCozinha, kFilaLenta}) {
            fila("cupsenable", nome);
        }
        AmbienteQuadro::TearDown();
    }

    AgenteProducao& iniciaAgente() {
        AgenteProducao::Opcoes opcoes;
        opcoes.banco = banco.conexao().parametros();
        opcoes.registro = registro.escritor();
        agente = std::make_unique<AgenteProducao>(opcoes);
        return *agente;
    }
    static void fila(const char* comando, const QString& nome, const QStringList& args = {}) {
        QProcess p;
        p.start(QStringLiteral("/usr/sbin/") + comando,
                QStringList{QStringLiteral("-h"), sFila->servidor()} + args + QStringList{nome});
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // What the queue's file holds after `tamanho` bytes came or the wait ended, and then after
    // the agent had time to send anything more.
    static QByteArray capturaEstavel(const QString& nome, qsizetype tamanho) {
        sFila->capturado(nome, tamanho, 10000);
        QTest::qWait(1500);
        return sFila->capturado(nome, 0, 0);
    }

    TDmProdutos produtos;
    TDmClientes clientes;
    std::unique_ptr<AgenteProducao> agente;
    RegistroTeste registro;
    int burguer = 0, bacon = 0, queijo = 0, suco = 0, idMesa12 = 0;
    static inline std::unique_ptr<FilasProducao> sFila;
};

TEST_F(ProducaoCups, VendaCompostaNoQuadroChegaACadaSetorByteAByteUmaVez) {
    iniciaAgente().Inicia();
    abre();
    roteiro.responde(Resposta::Sim); // composite
    roteiro.responde(Resposta::Sim); // confirm
    quandoAbrir<TFrmAbreRegistra_multiplos>([&](TFrmAbreRegistra_multiplos& j) {
        escolheMesa(j.ComboMesa, "MESA DOZE");
        multiploEscolhe({burguer, bacon, queijo});
        QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
        QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
    });
    janela->ActAbreMesa->trigger();
    clicaMesa(*janela, "12");
    roteiro.responde(Resposta::Nao); // simple
    roteiro.responde(Resposta::Sim); // confirm
    quandoAbrir<TFrmProdutos>([this](TFrmProdutos& j) {
        j.sIDProd = suco;
        j.close();
    });
    quandoAbrir<TFrmAbreRegistra>([&](TFrmAbreRegistra& j) {
        j.DbQuant->setText("2");
        QTest::mouseClick(j.Frame->BtnConfirmar, Qt::LeftButton);
    });
    janela->ActVendeItem->trigger();

    const QByteArray cozinha = cabecalho("COZINHA", 1) + kNegrito + "1 X-BURGUER\n" + kNormal +
                               "    + BACON\n    + QUEIJO\n" + fim();
    const QByteArray bar = cabecalho("BAR", 2) + kNegrito + "2 SUCO DE LARANJA\n" + kNormal + fim();
    EXPECT_EQ(capturaEstavel(kFilaCozinha, cozinha.size()), cozinha);
    EXPECT_EQ(capturaEstavel(kFilaBar, bar.size()), bar);
    EXPECT_EQ(ConsultaValor("select list(estado || impressoes) from producao_ticket").toString(),
              "I1,I1");
}

TEST_F(ProducaoCups, ImpressoraParadaGuardaOPedidoEOEntregaUmaVezAoVoltar) {
    fila("cupsdisable", kFilaCozinha, {QStringLiteral("-r"), QStringLiteral("sem papel")});
    AgenteProducao& a = iniciaAgente();
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa12, {{burguer, "X-BURGUER", 1, 10, 10}}), 0);
    EXPECT_EQ(a.Trabalha(), 0);
    EXPECT_EQ(a.Trabalha(), 0) << "the next try waits";
    EXPECT_EQ(ConsultaValor("select estado || tentativas || ' ' || motivo from producao_ticket")
                  .toString(),
              "P1 sem papel");
    EXPECT_TRUE(sFila->capturado(kFilaCozinha, 1, 0).isEmpty());
    abre();
    EXPECT_FALSE(janela->AvisoProducao->isVisible()) << "not late yet";
    DefineRelogio([] { return QDateTime(QDate(2026, 12, 13), QTime(20, 6, 10)); });
    janela->AvisoProducao->Confere();
    EXPECT_TRUE(janela->AvisoProducao->isVisible());
    EXPECT_TRUE(janela->AvisoProducao->text().startsWith("1 PEDIDO(S) DE PRODUÇÃO"));

    fila("cupsenable", kFilaCozinha);
    QTest::qWait(1100);
    EXPECT_EQ(a.Trabalha(), 1);
    EXPECT_EQ(a.Trabalha(), 0);
    const QByteArray esperado =
        cabecalho("COZINHA", 1) + kNegrito + "1 X-BURGUER\n" + kNormal + fim();
    EXPECT_EQ(capturaEstavel(kFilaCozinha, esperado.size()), esperado);
    EXPECT_EQ(ConsultaValor("select estado || impressoes || tentativas || coalesce(motivo, '') "
                            "from producao_ticket")
                  .toString(),
              "I10");
    janela->AvisoProducao->Confere();
    EXPECT_FALSE(janela->AvisoProducao->isVisible());
}

// A queue paused while its printer is halfway through a ticket: once the queue starts again the
// spooler would send the whole job again, unmarked. The agent replaces it there with the ticket
// headed as a reprint; the ticket queued behind it, not yet begun, prints once as it is.
TEST_F(ProducaoCups, FilaParadaNoMeioDeUmPedidoOImprimeDeNovoComoReimpressao) {
    ExecutaComando(QStringLiteral("update producao_setor set impressora = :pFila"),
                   {{QStringLiteral("pFila"), kFilaLenta}});
    iniciaAgente().Inicia();
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa12, {{burguer, "X-BURGUER", 1, 10, 10},
                                                  {suco, "SUCO DE LARANJA", 2, 5, 10}}),
              0);
    const QByteArray cozinha =
        cabecalho("COZINHA", 1) + kNegrito + "1 X-BURGUER\n" + kNormal + fim();
    const QByteArray bar = cabecalho("BAR", 2) + kNegrito + "2 SUCO DE LARANJA\n" + kNormal + fim();
    const QByteArray metade = cozinha.left(cozinha.size() / 2);
    ASSERT_EQ(sFila->capturado(kFilaLenta, metade.size(), 10000), metade);

    fila("cupsdisable", kFilaLenta);
    ASSERT_TRUE(registro.espera("Pedido 1 interrompido na fila LENTA_TESTE"));
    fila("cupsenable", kFilaLenta);

    const QByteArray reimpresso = kInicio + kGrandeLiga + "REIMPRESS\xC3O" + kGrandeDesliga + "\n" +
                                  cozinha.mid(kInicio.size());
    const QByteArray esperado = metade + bar + reimpresso;
    EXPECT_EQ(capturaEstavel(kFilaLenta, esperado.size()), esperado);
}

TEST_F(ProducaoCups, ReimprimirNaJanelaProducaoSaiComOTituloDeReimpressao) {
    AgenteProducao& a = iniciaAgente();
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa12, {{suco, "SUCO DE LARANJA", 2, 5, 10}}), 0);
    ASSERT_EQ(a.Trabalha(), 1);
    const QByteArray ticket =
        cabecalho("BAR", 1) + kNegrito + "2 SUCO DE LARANJA\n" + kNormal + fim();
    ASSERT_EQ(sFila->capturado(kFilaBar, ticket.size()), ticket);

    abre();
    QStringList linha;
    roteiro.responde(Resposta::Sim);
    quandoAbrir<TFrmProducao>([&](TFrmProducao& j) {
        ASSERT_EQ(j.GridTickets->rowCount(), 1);
        for (int c = 0; c < j.GridTickets->columnCount(); ++c) {
            linha << j.GridTickets->item(0, c)->text();
        }
        j.GridTickets->selectRow(0);
        QTest::mouseClick(j.BtnReimprimir, Qt::LeftButton);
        j.close();
    });
    QTest::keyClick(janela.get(), Qt::Key_F9);
    EXPECT_EQ(linha, (QStringList{"1", "BAR", "12", "VENDA", "20:05:09", "impresso", "",
                                  "2 SUCO DE LARANJA"}));
    EXPECT_EQ(roteiro.mostrados().value(0).texto,
              QStringLiteral("Reimprimir o pedido 1? Ele sairá com o título REIMPRESSÃO."));
    ASSERT_EQ(a.Trabalha(), 1);
    const QByteArray reimpresso = kInicio + kGrandeLiga + "REIMPRESS\xC3O" + kGrandeDesliga + "\n" +
                                  ticket.mid(kInicio.size());
    EXPECT_EQ(capturaEstavel(kFilaBar, 2 * ticket.size()), ticket + reimpresso);
}

} // namespace
