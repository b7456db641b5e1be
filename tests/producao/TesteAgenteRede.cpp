// The printing agent and a sector whose printer is a receipt printer's network port: the ticket
// reaches it once, a refused connection keeps it pending with its reason, and the agent runs
// inside the program on the workstation whose ajustes.ini asks for it.
#include "app/uAgenteLocal.h"
#include "data/uTicketProducao.h"
#include "lib/uRelogio.h"
#include "platform/ini/uArquivoIni.h"
#include "tests/producao/uAmbienteProducao.h"
#include "tests/tables/uAmbienteMesas.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <future>

using namespace producao;

namespace {

constexpr int kLanches = 1;
// The clock stays fixed during each test and is cleared in TearDown.
const QDateTime kAgora(QDate(2026, 12, 13), QTime(20, 5, 9));

class AgenteRede : public AmbienteMesas {
protected:
    void SetUp() override {
        AmbienteMesas::SetUp();
        DefineRelogio([] { return kAgora; });
        // The server must already be listening before the sector is made, because serverPort() is
        // 0 until then; the OS picks a free localhost port.
        ASSERT_TRUE(impressora.listen(QHostAddress::LocalHost));
        cozinha = setor(QStringLiteral("COZINHA"),
                        QStringLiteral("127.0.0.1:%1").arg(impressora.serverPort()));
        // Group kLanches prints on COZINHA, so every X-BURGUER sold makes a ticket for this port.
        setorDoGrupo(kLanches, cozinha);
        burguer = produtoDoGrupo(QStringLiteral("X-BURGUER"), kLanches);
    }
    void TearDown() override {
        DefineRelogio({});
        AmbienteMesas::TearDown();
    }
    AgenteProducao::Opcoes opcoes() {
        AgenteProducao::Opcoes o;
        // Only the database parameters are set; the agent connects to the fixture's database
        // through them.
        o.banco = banco.conexao().parametros();
        return o;
    }
    static void impressoraDoSetor(int idSetor, const QString& nome) {
        ExecutaComando(QStringLiteral("update producao_setor set impressora = :pNome where id = "
                                      ":pID"),
                       {{"pNome", nome}, {"pID", idSetor}});
    }
    void venda(const QString& mesa) {
        // Quantity 2 matches the single line that bytesDoTicket rebuilds.
        ASSERT_GT(trevalo.AbreMesaComItens(this->mesa(mesa), {{burguer, "X-BURGUER", 2, 10, 20}}),
                  0);
    }
    // The bytes of ticket pID as the agent prints it the first time.
    static QByteArray bytesDoTicket(int pID) {
        // Reads back the sector name, table, waiter and creation time the agent's ticket carries,
        // so the bytes can be compared byte for byte with what it sent.
        const QVariantList l = consultaLinhas(QStringLiteral("select s.nome, t.numero_mesa, "
                                                             "t.garcom, t.criado_em from "
                                                             "producao_ticket t join "
                                                             "producao_setor s on s.id = "
                                                             "t.id_setor where t.id = :pID"),
                                              {{"pID", pID}})
                                   .value(0);
        TicketProducao t;
        t.id = pID;
        t.setor = l.value(0).toString();
        t.numeroMesa = l.value(1).toString();
        t.garcom = l.value(2).toString();
        t.criadoEm = l.value(3).toDateTime();
        t.linhas = {{2, QStringLiteral("X-BURGUER"), false}};
        return BytesTicketProducao(t);
    }
    // Everything one connection to the printer brought; empty when none came in time.
    QByteArray recebe(int ms = 10000) {
        // A connection may already be queued from before, in which case there is no wait.
        if (!impressora.hasPendingConnections() && !impressora.waitForNewConnection(ms)) {
            return {};
        }
        QTcpSocket* conexao = impressora.nextPendingConnection();
        QByteArray recebidos;
        // Reads until the peer has closed and nothing is left to read; 5 s with no data also ends
        // the loop, with whatever arrived so far.
        while (conexao->state() == QAbstractSocket::ConnectedState || conexao->bytesAvailable()) {
            if (!conexao->bytesAvailable() && !conexao->waitForReadyRead(5000)) {
                break;
            }
            recebidos += conexao->readAll();
        }
        delete conexao;
        return recebidos;
    }
    static QString estado() {
        // One row per ticket, joined by commas by list(). "I1 0" is state I, impressoes 1,
        // tentativas 0, with no motivo.
        return ConsultaValor(QStringLiteral("select list(estado || impressoes || ' ' || "
                                            "tentativas || coalesce(' ' || motivo, '')) from "
                                            "producao_ticket"))
            .toString();
    }

    QTcpServer impressora;
    int cozinha = 0, burguer = 0;
};

TEST_F(AgenteRede, PortaDaImpressoraRecebeOPedidoUmaVez) {
    for (const char* forma : {"127.0.0.1:%1", "socket://127.0.0.1:%1"}) {
        SCOPED_TRACE(forma);
        impressoraDoSetor(cozinha, QString::fromLatin1(forma).arg(impressora.serverPort()));
        // The new ticket's id, and the table number it is sold on, are antes + 1.
        const int antes =
            ConsultaValor(QStringLiteral("select count(*) from producao_ticket")).toInt();
        venda(QString::number(antes + 1));
        AgenteProducao agente(opcoes());
        // The send waits for the printer to take every byte and close: it reads meanwhile.
        auto trabalho = std::async(std::launch::async, [&agente] { return agente.Trabalha(); });
        EXPECT_EQ(recebe(), bytesDoTicket(antes + 1));
        EXPECT_EQ(trabalho.get(), 1);
        // A second pass finds nothing left to print.
        EXPECT_EQ(agente.Trabalha(), 0);
        EXPECT_TRUE(recebe(300).isEmpty()) << "one connection, one ticket";
    }
    EXPECT_EQ(estado(), "I1 0,I1 0");
}

TEST_F(AgenteRede, ConexaoRecusadaDeixaOPedidoPendenteComOMotivoAteAImpressoraVoltar) {
    QTcpServer desligada;
    // Listening and then closing gives a port nothing listens on, so connecting to it is refused.
    ASSERT_TRUE(desligada.listen(QHostAddress::LocalHost));
    impressoraDoSetor(cozinha, QStringLiteral("127.0.0.1:%1").arg(desligada.serverPort()));
    desligada.close();
    venda(QStringLiteral("7"));
    AgenteProducao agente(opcoes());
    EXPECT_EQ(agente.Trabalha(), 0);
    EXPECT_EQ(agente.Trabalha(), 0) << "the next try waits";
    const QString falhou = estado();
    // Pending, not printed, with one attempt and the connection error as the reason.
    EXPECT_TRUE(falhou.startsWith("P0 1 ")) << falhou.toStdString();
    EXPECT_TRUE(falhou.contains("refused", Qt::CaseInsensitive)) << falhou.toStdString();

    impressoraDoSetor(cozinha, QStringLiteral("127.0.0.1:%1").arg(impressora.serverPort()));
    // Waits past the pause that made the second pass do nothing, before the third pass runs.
    QTest::qWait(1100);
    auto trabalho = std::async(std::launch::async, [&agente] { return agente.Trabalha(); });
    EXPECT_EQ(recebe(), bytesDoTicket(1));
    EXPECT_EQ(trabalho.get(), 1);
    EXPECT_EQ(agente.Trabalha(), 0);
    EXPECT_TRUE(recebe(300).isEmpty());
    // The reason and the attempt count are gone once the ticket has printed.
    EXPECT_EQ(estado(), "I1 0") << "the reason goes with the failure";
}

TEST_F(AgenteRede, AgenteDentroDoProgramaSoNaEstacaoComAgenteS) {
    struct Caso {
        const char* ajuste; // nullptr: no ajustes.ini
        bool inicia;
    };
    // Only S starts the agent, with case and surrounding blanks ignored; a missing file, N and an
    // empty value do not.
    for (const Caso& c : {Caso{nullptr, false}, Caso{"N", false}, Caso{"", false}, Caso{"S", true},
                          Caso{" s ", true}}) {
        SCOPED_TRACE(c.ajuste == nullptr ? "no file" : c.ajuste);
        // Each case starts with no ajustes.ini from the case before it.
        QFile::remove(pasta.filePath(QStringLiteral("ajustes.ini")));
        if (c.ajuste != nullptr) {
            ArquivoIni(pasta.filePath(QStringLiteral("ajustes.ini")))
                .escreveTexto(QStringLiteral("PRODUCAO"), QStringLiteral("AGENTE"),
                              QString::fromLatin1(c.ajuste));
        }
        const std::unique_ptr<AgenteProducao> agente = IniciaAgenteProducao(banco.conexao());
        EXPECT_EQ(agente != nullptr, c.inicia);
        if (!agente) {
            continue;
        }
        // Woken by the commit of the sale, not by a pass asked for.
        const int numero =
            ConsultaValor(QStringLiteral("select count(*) from producao_ticket")).toInt() + 1;
        venda(QString::number(numero));
        EXPECT_EQ(recebe(), bytesDoTicket(numero));
        EXPECT_TRUE(recebe(300).isEmpty());
    }
    // Two tickets, one from each of the S cases.
    EXPECT_EQ(estado(), "I1 0,I1 0");
}

} // namespace
