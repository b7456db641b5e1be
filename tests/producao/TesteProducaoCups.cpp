// Production tickets end to end: sales made on the real board and registration windows, the
// printing agent woken by the database, two sectors printing to two queues of a private CUPS
// scheduler whose backends write what they receive to files.
#include "data/uAgenteProducao.h"
#include "data/uConsultaProducao.h"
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
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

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
        for (const QString& nome : {kFilaCozinha, kFilaLenta, kFilaBar}) {
            fila("cupsenable", nome);
        }
        AmbienteQuadro::TearDown();
    }

    AgenteProducao::Opcoes opcoes(const QString& nome = {}) {
        AgenteProducao::Opcoes o;
        o.banco = banco.conexao().parametros();
        o.registro = registro.escritor();
        o.nome = nome;
        return o;
    }
    AgenteProducao& iniciaAgente() {
        agente = std::make_unique<AgenteProducao>(opcoes());
        return *agente;
    }
    // Follows the agent's jobs until the spooler ended every one (ten seconds at most).
    static bool semTrabalhos(AgenteProducao& a) {
        for (int i = 0; i < 100; ++i) {
            if (a.Acompanha() == 0) {
                return true;
            }
            QTest::qWait(100);
        }
        return false;
    }
    static void impressoraDaCozinha(const QString& fila) {
        ExecutaComando(QStringLiteral("update producao_setor set impressora = :pFila where nome = "
                                      "'COZINHA'"),
                       {{QStringLiteral("pFila"), fila}});
    }
    // A printer that fails every job until the file goes.
    static std::unique_ptr<QFile> falhaNaFila(const QString& fila) {
        auto f = std::make_unique<QFile>(sFila->captura(fila) + QStringLiteral(".falha"));
        f->open(QIODevice::WriteOnly);
        f->close();
        return f;
    }
    static QString situacao() {
        return ConsultaValor(QStringLiteral("select list(estado || impressoes || tentativas || "
                                            "reimpressao) from producao_ticket"))
            .toString();
    }
    static void fila(const char* comando, const QString& nome, const QStringList& args = {}) {
        QProcess p;
        p.start(QStringLiteral("/usr/sbin/") + comando,
                QStringList{QStringLiteral("-h"), sFila->servidor()} + args + QStringList{nome});
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // What the queue's file holds after `tamanho` bytes came or the wait ended, and then after
    // the agent had time to send anything more. The wait covers two tickets on the slow printer
    // (each with its pause) and the agent's wait before a reprint, on a loaded machine.
    static QByteArray capturaEstavel(const QString& nome, qsizetype tamanho) {
        sFila->capturado(nome, tamanho, 30000);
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
              "P1 Fila da impressora parada: sem papel");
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
    EXPECT_TRUE(semTrabalhos(a));
    EXPECT_EQ(ConsultaValor("select estado || impressoes || tentativas || coalesce(motivo, '') "
                            "from producao_ticket")
                  .toString(),
              "I10");
    janela->AvisoProducao->Confere();
    EXPECT_FALSE(janela->AvisoProducao->isVisible());
}

// A queue paused while its printer is halfway through a ticket: once the queue starts again the
// spooler would send the whole job again, unmarked. The agent cancels it and prints the ticket
// again headed as a reprint; the ticket behind it, not yet begun, prints once as it is.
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
    ASSERT_TRUE(registro.espera("da fila LENTA_TESTE interrompido"));
    fila("cupsenable", kFilaLenta);

    const QByteArray reimpresso = kInicio + kCabecalhoReimpressao + cozinha.mid(kInicio.size());
    const QByteArray tudo =
        capturaEstavel(kFilaLenta, metade.size() + bar.size() + reimpresso.size());
    ASSERT_TRUE(tudo.startsWith(metade)) << tudo.toStdString();
    // The bar's ticket reached the queue before it stopped, or was refused by the stopped queue
    // and sent again after it: either way once, and unmarked.
    const QByteArray resto = tudo.mid(metade.size());
    EXPECT_TRUE(resto == bar + reimpresso || resto == reimpresso + bar) << tudo.toStdString();
}

TEST_F(ProducaoCups, ReimprimirNaJanelaProducaoSaiComOTituloDeReimpressao) {
    AgenteProducao& a = iniciaAgente();
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa12, {{suco, "SUCO DE LARANJA", 2, 5, 10}}), 0);
    ASSERT_EQ(a.Trabalha(), 1);
    const QByteArray ticket =
        cabecalho("BAR", 1) + kNegrito + "2 SUCO DE LARANJA\n" + kNormal + fim();
    ASSERT_EQ(sFila->capturado(kFilaBar, ticket.size()), ticket);
    ASSERT_TRUE(semTrabalhos(a));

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
    // The printing time is the database's clock, not the test's.
    EXPECT_EQ(linha.mid(0, 6), (QStringList{"1", "BAR", "12", "VENDA", "20:05:09", "impresso"}));
    EXPECT_EQ(linha.mid(7), (QStringList{"", "2 SUCO DE LARANJA"}));
    EXPECT_EQ(roteiro.mostrados().value(0).texto,
              QStringLiteral("Reimprimir o pedido 1? Ele sairá com o título REIMPRESSÃO."));
    ASSERT_EQ(a.Trabalha(), 1);
    const QByteArray reimpresso = kInicio + kCabecalhoReimpressao + ticket.mid(kInicio.size());
    EXPECT_EQ(capturaEstavel(kFilaBar, 2 * ticket.size()), ticket + reimpresso);
}

TEST_F(ProducaoCups, ReimprimirUmPedidoQueNaoExisteMaisAvisa) {
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa12, {{suco, "SUCO DE LARANJA", 2, 5, 10}}), 0);
    abre();
    roteiro.responde(Resposta::Sim);
    quandoAbrir<TFrmProducao>([&](TFrmProducao& j) {
        ASSERT_EQ(j.GridTickets->rowCount(), 1);
        j.GridTickets->selectRow(0);
        ExecutaComando(QStringLiteral("delete from producao_ticket_item"));
        ExecutaComando(QStringLiteral("delete from producao_ticket"));
        QTest::mouseClick(j.BtnReimprimir, Qt::LeftButton);
        j.close();
    });
    QTest::keyClick(janela.get(), Qt::Key_F9);
    ASSERT_EQ(roteiro.mostrados().size(), 2);
    EXPECT_EQ(roteiro.mostrados().value(1).texto, QStringLiteral("O pedido 1 não existe mais."));
}

// A queue whose policy gives up a job its printer failed: the spooler took the ticket, but it is
// not printed. It goes back to the queue with the spooler's reason and, when the printer works
// again, comes out once, headed as a reprint since some of it may have reached the paper.
TEST_F(ProducaoCups, TrabalhoAbandonadoPeloSpoolerVoltaAoPedidoEImprimeComoReimpressao) {
    impressoraDaCozinha(kFilaDesiste);
    std::unique_ptr<QFile> falha = falhaNaFila(kFilaDesiste);
    AgenteProducao& a = iniciaAgente();
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa12, {{burguer, "X-BURGUER", 1, 10, 10}}), 0);
    ASSERT_EQ(a.Trabalha(), 1);
    ASSERT_TRUE(semTrabalhos(a));
    EXPECT_EQ(situacao(), "P01S");
    const QString motivo =
        ConsultaValor(QStringLiteral("select motivo from producao_ticket")).toString();
    EXPECT_TRUE(motivo.startsWith("o spooler desistiu do trabalho")) << motivo.toStdString();
    EXPECT_TRUE(registro.espera("pedido 1 (COZINHA) não impresso: o spooler desistiu"));
    EXPECT_TRUE(sFila->capturado(kFilaDesiste, 1, 0).isEmpty());

    falha->remove();
    ExecutaComando(QStringLiteral("update producao_ticket set proxima_tentativa = null"));
    ASSERT_EQ(a.Trabalha(), 1);
    ASSERT_TRUE(semTrabalhos(a));
    const QByteArray cozinha =
        cabecalho("COZINHA", 1) + kNegrito + "1 X-BURGUER\n" + kNormal + fim();
    const QByteArray reimpresso = kInicio + kCabecalhoReimpressao + cozinha.mid(kInicio.size());
    EXPECT_EQ(capturaEstavel(kFilaDesiste, reimpresso.size()), reimpresso);
    EXPECT_EQ(situacao(), "I10N");
}

// Forty failures in a row (about half an hour of a printer out of paper) and more: the ticket
// stays pending, shown as failed with its reason, tried again every minute, and prints once,
// unmarked, when the printer comes back.
TEST_F(ProducaoCups, PedidoQueFalhaHaMuitoTempoSegueFalhandoEImprimeUmaVezAoVoltar) {
    fila("cupsdisable", kFilaCozinha, {QStringLiteral("-r"), QStringLiteral("sem papel")});
    AgenteProducao& a = iniciaAgente();
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa12, {{burguer, "X-BURGUER", 1, 10, 10}}), 0);
    for (const int tentativas : {40, 1000}) {
        SCOPED_TRACE(tentativas);
        ExecutaComando(QStringLiteral("update producao_ticket set tentativas = :pTentativas, "
                                      "proxima_tentativa = null"),
                       {{QStringLiteral("pTentativas"), tentativas}});
        EXPECT_EQ(a.Trabalha(), 0);
        EXPECT_EQ(ConsultaValor(QStringLiteral("select estado || tentativas || ' ' || motivo from "
                                               "producao_ticket"))
                      .toString(),
                  QStringLiteral("P%1 Fila da impressora parada: sem papel").arg(tentativas + 1));
        const int espera =
            ConsultaValor(QStringLiteral("select datediff(second from current_timestamp to "
                                         "proxima_tentativa) from producao_ticket"))
                .toInt();
        EXPECT_GE(espera, 59);
        EXPECT_LE(espera, 60);
    }
    const QList<ResumoTicketProducao> lista =
        TicketsProducaoRecentes(QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].estado, QStringLiteral("falhou"));
    EXPECT_EQ(lista[0].motivo, QStringLiteral("Fila da impressora parada: sem papel"));

    fila("cupsenable", kFilaCozinha);
    ExecutaComando(QStringLiteral("update producao_ticket set proxima_tentativa = null"));
    EXPECT_EQ(a.Trabalha(), 1);
    ASSERT_TRUE(semTrabalhos(a));
    const QByteArray esperado =
        cabecalho("COZINHA", 1) + kNegrito + "1 X-BURGUER\n" + kNormal + fim();
    EXPECT_EQ(capturaEstavel(kFilaCozinha, esperado.size()), esperado);
    EXPECT_EQ(situacao(), "I10N");
}

// An agent frozen after its claim (a machine suspended, a debugger) while another agent takes the
// claim over and prints the ticket as a reprint: woken, it finds the claim gone and sends
// nothing.
TEST_F(ProducaoCups, AgenteQuePerdeuAReservaNaoEnviaNada) {
    AgenteProducao::Opcoes outra = opcoes(QStringLiteral("outro"));
    outra.segundosReserva = 1;
    AgenteProducao outro(outra);
    int enviadosPeloOutro = 0;
    AgenteProducao::Opcoes congelada = opcoes(QStringLiteral("congelado"));
    congelada.antesDeEnviar = [&](int) {
        for (int i = 0; i < 100 && enviadosPeloOutro == 0; ++i) {
            QTest::qWait(100);
            enviadosPeloOutro = outro.Trabalha();
        }
    };
    AgenteProducao congelado(congelada);
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa12, {{suco, "SUCO DE LARANJA", 2, 5, 10}}), 0);
    EXPECT_EQ(congelado.Trabalha(), 0);
    ASSERT_EQ(enviadosPeloOutro, 1);
    EXPECT_TRUE(registro.espera("pedido 1 (BAR) não enviado: outro agente o assumiu"));
    ASSERT_TRUE(semTrabalhos(outro));
    const QByteArray ticket =
        cabecalho("BAR", 1) + kNegrito + "2 SUCO DE LARANJA\n" + kNormal + fim();
    const QByteArray reimpresso = kInicio + kCabecalhoReimpressao + ticket.mid(kInicio.size());
    EXPECT_EQ(capturaEstavel(kFilaBar, reimpresso.size()), reimpresso);
    EXPECT_EQ(situacao(), "I10N");
}

// A queue that tries a failed job again by itself: each time the spooler puts the job back, the
// agent cancels it and sends the ticket again after its own growing wait, one job per
// interruption.
TEST_F(ProducaoCups, FilaQueRepeteOTrabalhoNaoGeraUmaEnxurradaDeTrabalhos) {
    impressoraDaCozinha(kFilaRepete);
    std::unique_ptr<QFile> falha = falhaNaFila(kFilaRepete);
    const int antes = sFila->trabalhos(kFilaRepete);
    iniciaAgente().Inicia();
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa12, {{burguer, "X-BURGUER", 1, 10, 10}}), 0);
    int tentativas = 0;
    for (int i = 0; i < 300 && tentativas < 3; ++i) {
        QTest::qWait(100);
        tentativas =
            ConsultaValor(QStringLiteral("select tentativas from producao_ticket")).toInt();
    }
    ASSERT_GE(tentativas, 3);
    EXPECT_LE(sFila->trabalhos(kFilaRepete) - antes, tentativas + 1);
    EXPECT_EQ(ConsultaValor(QStringLiteral("select reimpressao from producao_ticket")).toString(),
              "S");
    agente.reset();
}

// The spooler restarted (a service restart, an update) while a ticket is halfway out: it sends
// the job again from its start once it is back. The agent, which could not ask about the job
// meanwhile, cancels it and prints the ticket again as a reprint.
TEST_F(ProducaoCups, SpoolerReiniciadoNoMeioDeUmPedidoOImprimeDeNovoComoReimpressao) {
    impressoraDaCozinha(kFilaLenta);
    iniciaAgente().Inicia();
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa12, {{burguer, "X-BURGUER", 1, 10, 10}}), 0);
    const QByteArray cozinha =
        cabecalho("COZINHA", 1) + kNegrito + "1 X-BURGUER\n" + kNormal + fim();
    const QByteArray metade = cozinha.left(cozinha.size() / 2);
    ASSERT_EQ(sFila->capturado(kFilaLenta, metade.size(), 10000), metade);
    ASSERT_EQ(sFila->reinicia(), QString());

    const QByteArray reimpresso = kInicio + kCabecalhoReimpressao + cozinha.mid(kInicio.size());
    bool impresso = false;
    for (int i = 0; i < 200 && !impresso; ++i) {
        QTest::qWait(100);
        impresso = situacao() == QLatin1String("I10N");
    }
    EXPECT_TRUE(impresso) << situacao().toStdString();
    const QByteArray tudo = capturaEstavel(kFilaLenta, metade.size() + reimpresso.size());
    EXPECT_TRUE(tudo.startsWith(metade));
    EXPECT_TRUE(tudo.endsWith(reimpresso)) << tudo.toStdString();
    EXPECT_FALSE(tudo.contains(cozinha)) << "no whole copy without the heading";
}

// A receipt printer on a device that takes nothing more (a USB printer out of paper): the bar's
// tickets still go out, and the agent ends while the kitchen's send still hangs.
TEST_F(ProducaoCups, ImpressoraTravadaNaoSeguraOsOutrosSetoresNemOFim) {
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(grantpt(mestre), 0);
    ASSERT_EQ(unlockpt(mestre), 0);
    const QByteArray dispositivo = ptsname(mestre);
    const int escravo = ::open(dispositivo.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(escravo, 0);
    termios modo{};
    tcgetattr(escravo, &modo);
    cfmakeraw(&modo);
    tcsetattr(escravo, TCSANOW, &modo);
    // Nobody reads the other end: once the terminal's buffer is full, a write waits.
    // The terminal moves what it holds to the other end's buffer a little later: filled until
    // it stays full.
    const QByteArray bloco(512, 'x');
    for (int i = 0; i < 40; ++i) {
        while (::write(escravo, bloco.constData(), bloco.size()) > 0) {
        }
        QTest::qWait(25);
    }
    impressoraDaCozinha(QString::fromLocal8Bit(dispositivo));
    iniciaAgente().Inicia();
    ASSERT_GT(trevalo.AbreMesaComItens(idMesa12, {{burguer, "X-BURGUER", 1, 10, 10},
                                                  {suco, "SUCO DE LARANJA", 2, 5, 10}}),
              0);
    const QByteArray bar = cabecalho("BAR", 2) + kNegrito + "2 SUCO DE LARANJA\n" + kNormal + fim();
    EXPECT_EQ(sFila->capturado(kFilaBar, bar.size(), 10000), bar);
    agente.reset();
    EXPECT_TRUE(registro.espera("pedido 1 (COZINHA): a impressora"));
    EXPECT_EQ(
        ConsultaValor(QStringLiteral("select estado from producao_ticket where id = 1")).toString(),
        "R")
        << "claimed, to be printed again once the claim runs out";
    // The send left behind ends.
    QByteArray lixo(4096, '\0');
    for (int i = 0; i < 100; ++i) {
        while (::read(mestre, lixo.data(), lixo.size()) > 0) {
        }
        QTest::qWait(20);
    }
    ::close(escravo);
    ::close(mestre);
}

} // namespace
