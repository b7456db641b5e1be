// The "Produção" window over tickets the real agent sent to receipt printers standing on this
// machine's devices: why a send failed, in Portuguese first, and what a reprint says and keeps.
#include "data/uAgenteProducao.h"
#include "lib/uFormatacao.h"
#include "tables/uFrmProducao.h"
#include "tests/apoio/uDispositivoTeste.h"
#include "tests/producao/uAmbienteProducao.h"
#include "tests/producao/uBytesTicket.h"
#include "tests/tables/uAmbienteMesas.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>

using namespace producao;
using Dialogos::Resposta;
using Item = TDmTrevalo::ItemMesa;

namespace {

constexpr int kLanches = 1;
// The tests read grid cells by these indexes, so the enum follows the order of the window's
// columns, from the ticket number to the item list.
enum Coluna { kPedido, kSetor, kMesa, kTipo, kHora, kEstado, kImpresso, kMotivo, kItens };

class FrmProducao : public AmbienteMesas {
protected:
    // The kitchen sector is created with the test device's path before group 1 is tied to it and
    // products are added, and the agent is built last with this database's connection parameters,
    // so it reads the tickets these tests produce.
    void SetUp() override {
        AmbienteMesas::SetUp();
        ASSERT_FALSE(impressora.caminho().isEmpty());
        idCozinha = setor(QStringLiteral("COZINHA"), impressora.caminho());
        setorDoGrupo(kLanches, idCozinha);
        burguer = produtoDoGrupo(QStringLiteral("X-BURGUER"), kLanches);
        pao = produtoDoGrupo(QStringLiteral("PÃO DE QUEIJO"), kLanches);
        // BACON is in group 0, not tied to a sector here, and is sold only as an addition of the
        // burger.
        bacon = produtoDoGrupo(QStringLiteral("BACON"), 0);
        AgenteProducao::Opcoes opcoes;
        opcoes.banco = banco.conexao().parametros();
        agente = std::make_unique<AgenteProducao>(opcoes);
    }
    void TearDown() override {
        // The agent is released first, while the database it was opened on still stands.
        agente.reset();
        AmbienteMesas::TearDown();
    }
    // The fields after the description are quantity, unit price and total, as in 2 × 5 = 10
    // elsewhere; here 1 × 10 = 10.
    static Item item(int idProduto, const QString& descricao, bool adicional = false) {
        return {idProduto, descricao, 1, 10, 10, adicional};
    }
    // The window's row of ticket pID, cell by cell.
    static QStringList linhaDoPedido(TFrmProducao& j, int pID) {
        // Rows are matched on the text of the ticket-number column. The empty list when no row
        // matches lets callers assert emptiness or use value(), which yields an empty string.
        for (int r = 0; r < j.GridTickets->rowCount(); ++r) {
            if (j.GridTickets->item(r, kPedido)->text() == QString::number(pID)) {
                QStringList celulas;
                for (int c = 0; c < j.GridTickets->columnCount(); ++c) {
                    celulas << j.GridTickets->item(r, c)->text();
                }
                return celulas;
            }
        }
        return {};
    }
    static QDateTime momento(const char* coluna, int pID) {
        // The column name is spliced into the SQL and the id is bound. A null column comes back as
        // an invalid QDateTime, which the tests check with isValid.
        return ConsultaValor(QStringLiteral("select %1 from producao_ticket where id = :pID")
                                 .arg(QLatin1String(coluna)),
                             {{"pID", pID}})
            .toDateTime();
    }
    // Every ticket printed until `cortes` paper cuts came.
    QByteArray tickets(int cortes) {
        // Reads the device until the bytes hold at least `cortes` cuts; tickets(2) waits for two
        // whole tickets.
        return impressora.leAte(
            [cortes](const QByteArray& b) { return b.count(kCorte) >= cortes; });
    }

    DispositivoTeste impressora;
    std::unique_ptr<AgenteProducao> agente;
    int idCozinha = 0, burguer = 0, pao = 0, bacon = 0;
};

// An addition cancelled after its ticket went out is marked on the reprint and in the window,
// and the ticket keeps when it was first printed beside when it was printed again.
TEST_F(FrmProducao, ReimprimirMarcaOAdicionalCanceladoEGuardaAPrimeiraImpressao) {
    const int idConta = trevalo.AbreMesaComItens(
        mesa(QStringLiteral("12")), {item(burguer, "X-BURGUER"), item(bacon, "BACON", true)});
    ASSERT_GT(idConta, 0);
    // Trabalha returns how many tickets it sent: one kitchen ticket, the burger with its addition,
    // which becomes ticket 1.
    ASSERT_EQ(agente->Trabalha(), 1);
    const QByteArray primeira = tickets(1);
    EXPECT_TRUE(primeira.contains("    + BACON\n")) << primeira.toStdString();
    const QDateTime impresso = momento("impresso_em", 1);
    ASSERT_TRUE(impresso.isValid());

    // Finds the table item of the addition so it can be cancelled after printing.
    const int idBacon = ConsultaValor(QStringLiteral("select id from mesas_itens where "
                                                     "id_produto = :pProduto"),
                                      {{"pProduto", bacon}})
                            .toInt();
    ASSERT_EQ(trevalo.CancelaItemMesa(idBacon, idConta).resultado,
              TDmTrevalo::ResultadoCancelamento::Cancelado);

    TFrmProducao janela;
    janela.show();
    QStringList linha = linhaDoPedido(janela, 1);
    ASSERT_FALSE(linha.isEmpty());
    EXPECT_EQ(linha[kItens], QStringLiteral("1 X-BURGUER, + 1 BACON (CANCELADO)"));
    EXPECT_EQ(linha[kImpresso], FormataHoraBR(impresso.time()));
    // Cancelling an already printed item makes ticket 2, which lists the bacon without the marker.
    EXPECT_EQ(linhaDoPedido(janela, 2).value(kItens), QStringLiteral("1 BACON"))
        << "the cancellation's own ticket names the item plainly";

    // An exact match on "1" skips cells such as "12" or "1 BACON", so it lands on ticket 1's row.
    janela.GridTickets->selectRow(janela.GridTickets->findItems("1", Qt::MatchExactly)[0]->row());
    // The Yes answer is queued before the click, so the confirmation asked by the reprint button
    // takes it.
    roteiro.responde(Resposta::Sim);
    QTest::mouseClick(janela.BtnReimprimir, Qt::LeftButton);
    // Two sends: the reprint of ticket 1 and the cancellation ticket 2.
    ASSERT_EQ(agente->Trabalha(), 2);
    const QByteArray saida = tickets(2);
    // The output is split after the first cut: the reprint comes first, and everything after it
    // belongs to the cancellation ticket.
    const QByteArray reimpresso = saida.left(saida.indexOf(kCorte) + kCorte.size());
    EXPECT_TRUE(reimpresso.contains("REIMPRESS\xC3O")) << reimpresso.toStdString();
    EXPECT_TRUE(reimpresso.contains("    + BACON (CANCELADO)\n")) << reimpresso.toStdString();
    EXPECT_TRUE(reimpresso.contains(kNegrito + "1 X-BURGUER\n"));
    const QByteArray cancelamento = saida.mid(reimpresso.size());
    EXPECT_TRUE(cancelamento.contains("CANCELADO" + kGrandeDesliga));
    EXPECT_FALSE(cancelamento.contains("(CANCELADO)")) << cancelamento.toStdString();

    // primeira_impressao keeps the first time, while impresso_em moves to the reprint.
    EXPECT_EQ(momento("primeira_impressao", 1), impresso) << "the first printing is kept";
    const QDateTime reimpressao = momento("impresso_em", 1);
    ASSERT_TRUE(reimpressao.isValid());
    // The grid only reflects the reprint after it is reloaded.
    janela.Atualiza();
    linha = linhaDoPedido(janela, 1);
    EXPECT_EQ(linha.value(kImpresso),
              QStringLiteral("%1, reimpresso %2")
                  .arg(FormataHoraBR(impresso.time()), FormataHoraBR(reimpressao.time())));
    EXPECT_EQ(linha.value(kEstado), QStringLiteral("impresso"));
}

// A failed send names what happened in Portuguese, the system's own words after it; a plain file
// a sector names (as a database written before this check may hold) is never written.
TEST_F(FrmProducao, MotivoDaFalhaComecaEmPortugues) {
    // A port that was listened on and then closed has nobody behind it, so a send there finds no
    // connection.
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const QString semNinguem = QStringLiteral("127.0.0.1:%1").arg(fechado.serverPort());
    fechado.close();
    // The file's content is checked again at the end to show that no send wrote into it.
    const QString arquivo = pasta.filePath(QStringLiteral("config.ini"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[BANCO]\n");
    }
    const struct {
        QString impressora;
        QString inicio;
    } casos[]{
        {QStringLiteral("/dev/nao-existe-lp9"),
         QStringLiteral("Impressora não encontrada: /dev/nao-existe-lp9 (")},
        {semNinguem, QStringLiteral("Sem conexão com a impressora %1: ").arg(semNinguem)},
        {arquivo, QStringLiteral("A impressora %1 não é um dispositivo: uma impressora ligada à "
                                 "máquina fica em /dev/, como /dev/usb/lp0.")
                      .arg(arquivo)},
    };
    int pedido = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.impressora.toStdString());
        // Every sector gets the case's printer, so the ticket fails on it.
        ExecutaComando(QStringLiteral("update producao_setor set impressora = :pImpressora"),
                       {{"pImpressora", c.impressora}});
        // A new table per case (20, 21, 22) gives one new ticket each, numbered 1, 2, 3 by
        // `pedido`.
        ASSERT_GT(trevalo.AbreMesaComItens(mesa(QString::number(20 + pedido)),
                                           {item(burguer, "X-BURGUER")}),
                  0);
        ++pedido;
        // Nothing reaches a printer, so the count is 0 and the ticket is left as failed.
        EXPECT_EQ(agente->Trabalha(), 0);
        // A fresh window per case loads the state after that send.
        TFrmProducao janela;
        janela.show();
        const QStringList linha = linhaDoPedido(janela, pedido);
        EXPECT_EQ(linha.value(kEstado), QStringLiteral("falhou"));
        // Only the start is compared, because the system's own message follows it.
        EXPECT_TRUE(linha.value(kMotivo).startsWith(c.inicio))
            << linha.value(kMotivo).toStdString();
    }
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), "[BANCO]\n");
}

// A sector whose printer lacks the Windows-1252 table gets its accents folded as the bill does,
// without the command that picks the table; the others, as before, in that table.
TEST_F(FrmProducao, AcentosSeguemAEscolhaDoSetor) {
    const struct {
        const char* semAcentos;
        QByteArray inicio;
        QByteArray linha;
    } casos[]{
        {"N", kInicio, kNegrito + "1 P\xC3O DE QUEIJO\n"},
        {"S", QByteArray("\x1B@", 2), kNegrito + "1 PAO DE QUEIJO\n"},
    };
    int pedido = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.semAcentos);
        ExecutaComando(QStringLiteral("update producao_setor set sem_acentos = :pSem"),
                       {{"pSem", QString::fromLatin1(c.semAcentos)}});
        // Tables 30 and 31 keep the two cases' tickets apart.
        ASSERT_GT(trevalo.AbreMesaComItens(mesa(QString::number(30 + pedido++)),
                                           {item(pao, "PÃO DE QUEIJO")}),
                  0);
        ASSERT_EQ(agente->Trabalha(), 1);
        const QByteArray ticket = tickets(1);
        EXPECT_TRUE(ticket.startsWith(c.inicio + kNegrito + "COZINHA")) << ticket.toStdString();
        EXPECT_TRUE(ticket.contains(c.linha)) << ticket.toStdString();
        // When accents are folded, every byte of the ticket must be below 0x80.
        if (QLatin1String(c.semAcentos) == QLatin1String("S")) {
            EXPECT_TRUE(std::all_of(ticket.begin(), ticket.end(), [](char b) {
                return static_cast<unsigned char>(b) < 0x80;
            })) << ticket.toStdString();
        }
    }
}

} // namespace
