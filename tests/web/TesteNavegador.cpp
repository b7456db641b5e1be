// The order pad in a real browser: Debian's chromium, driven by puppeteer-core, against the
// service and a private Firebird server on 127.0.0.1; what the waiter sent is then read through
// the board's own views, and on the tickets the printing agent sent to the kitchen's and the
// bar's queues of a private CUPS scheduler.
#include "data/uAgenteProducao.h"
#include "tests/apoio/uFilaCupsTeste.h"
#include "tests/apoio/uServidorFirebird.h"
#include "tests/ui/uImpressaoQt.h"
#include "tests/web/uAmbienteWeb.h"
#include "web/uServidorWeb.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kCozinha = QStringLiteral("COZINHA_WEB");
const QString kBar = QStringLiteral("BAR_WEB");

// The tickets in a queue's capture file as the printer shows them, the printer's commands left
// out: each as its first line (sector and number), table, waiter and items, without its time.
QList<QStringList> ticketsImpressos(QByteArray capturado) {
    for (const QByteArray& comando :
         {QByteArray("\x1Bt\x10", 3),
          QByteArray("\x1B"
                     "E\x01",
                     3),
          QByteArray("\x1B"
                     "E\x00",
                     3),
          QByteArray("\x1D!\x11", 3), QByteArray("\x1D!\x00", 3), QByteArray("\x1DV\x42\x00", 4)}) {
        capturado.replace(comando, QByteArray());
    }
    QList<QStringList> tickets;
    const QString regua(42, QLatin1Char('-'));
    for (const QByteArray& bytes : capturado.split('\x1B')) {
        if (!bytes.startsWith('@')) {
            continue;
        }
        QStringList linhas = QString::fromLatin1(bytes.mid(1)).split(QLatin1Char('\n'));
        linhas.removeAll(QString());
        linhas.removeAt(3); // the time it was made
        linhas.removeAll(regua);
        linhas[0].remove(QRegularExpression(QStringLiteral("\\s+PEDIDO \\d+$")));
        tickets << linhas;
    }
    return tickets;
}

bool semNavegador() {
    return !QFileInfo::exists(QStringLiteral(CM_CHROMIUM)) ||
           !QFileInfo::exists(QStringLiteral(CM_NAVEGADOR "/node_modules/puppeteer-core"));
}

// Runs one of the driver's rounds against the service on porta; an empty answer when it went
// to its end, else what it printed.
QString rodaNoNavegador(const QString& roteiro, int porta) {
    QProcess node;
    node.setProcessChannelMode(QProcess::MergedChannels);
    node.setWorkingDirectory(QStringLiteral(CM_NAVEGADOR));
    QStringList argumentos = {QStringLiteral(CM_NAVEGADOR "/") + roteiro,
                              QStringLiteral("http://127.0.0.1:%1").arg(porta),
                              QStringLiteral(CM_CHROMIUM)};
    if (qEnvironmentVariableIsSet("CM_TELAS_WEB")) {
        argumentos << qEnvironmentVariable("CM_TELAS_WEB");
    }
    node.start(QStringLiteral("node"), argumentos);
    if (!node.waitForFinished(180000)) {
        node.kill();
        node.waitForFinished();
        return QStringLiteral("the round did not end: ") + QString::fromUtf8(node.readAll());
    }
    const QString saida = QString::fromUtf8(node.readAll());
    return node.exitCode() == 0 && saida.contains(QLatin1String("OK")) ? QString() : saida;
}

// The live items of the open account of the table numbered numero, in the board's view: each as
// its description and quantity.
QList<std::pair<QString, double>> itensDaMesa(TDmTrevalo& trevalo, const QString& numero) {
    QList<std::pair<QString, double>> lista;
    if (!trevalo.Dados_MesasAbertas()) {
        return lista;
    }
    const int conta = trevalo.LocalizaIDMesa(numero);
    if (conta <= 0 || !trevalo.Dados_MesasItens(conta)) {
        return lista;
    }
    dataset::ClientDataSet& itens = trevalo.CdsMesasItens;
    itens.primeiro();
    for (qsizetype i = 0; i < itens.quantidade(); ++i, itens.proximo()) {
        if (itens.texto(QStringLiteral("CANCELADO")) != QLatin1String("S")) {
            lista.append({itens.texto(QStringLiteral("DESCRICAO")),
                          itens.valor(QStringLiteral("QUANT")).toDouble()});
        }
    }
    return lista;
}

TEST(Navegador, GarcomAbreMesaComPratoCompostoEPesoEAcrescentaNumaMesaAberta) {
    if (semNavegador()) {
        GTEST_SKIP() << "chromium or puppeteer-core missing (scripts/dependencias.sh)";
    }
    ServidorFirebird firebird;
    const std::unique_ptr<fb::Conexao> conexao = firebird.conexao();
    gConexao = conexao.get();
    gIDEmpresa = 1;
    const CardapioWeb cardapio = CardapioWeb::cria();
    FilaCupsTeste filas(QStringLiteral("CONTA_WEB"));
    ASSERT_TRUE(filas.erro().isEmpty()) << filas.erro().toStdString();
    const QString erroFilas = filas.adicionaFila(kCozinha) + filas.adicionaFila(kBar);
    ASSERT_TRUE(erroFilas.isEmpty()) << erroFilas.toStdString();
    const auto setor = [](int id, const QString& nome, const QString& fila,
                          const QList<int>& produtos) {
        ExecutaComando(QStringLiteral("insert into producao_setor (id, nome, impressora) values "
                                      "(:pID, :pNome, :pFila)"),
                       {{"pID", id}, {"pNome", nome}, {"pFila", fila}});
        for (const int produto : produtos) {
            ExecutaComando(QStringLiteral("insert into producao_setor_produto (id_produto, "
                                          "id_setor) values (:pProduto, :pSetor)"),
                           {{"pProduto", produto}, {"pSetor", id}});
        }
    };
    // The weighed salad has a sector of its own, and still prints under the plate it is added to.
    setor(1, QStringLiteral("COZINHA"), kCozinha, {cardapio.prato, cardapio.picanha});
    setor(2, QStringLiteral("BAR"), kBar, {cardapio.cerveja, cardapio.salada});
    // Table 13 is open already, with one item sent from a workstation.
    TDmTrevalo trevalo;
    const int conta13 =
        trevalo.AbreMesaComItens(cardapio.mesa13, {{cardapio.ovo, QStringLiteral("OVO"), 1, 3, 3}});
    ASSERT_GT(conta13, 0);

    AjustesWeb ajustes;
    ajustes.endereco = QStringLiteral("127.0.0.1");
    ajustes.porta = 0;
    ServidorWeb servidor(ajustes, conexao->parametros());
    servidor.inicia();
    AgenteProducao::Opcoes opcoes;
    opcoes.banco = conexao->parametros();
    AgenteProducao agente(opcoes);
    agente.Inicia();

    const QString falha = rodaNoNavegador(QStringLiteral("pedido.mjs"), servidor.porta());
    servidor.para();
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();

    // The board's views: the table opened from the phone and its items, the open table's new
    // item and total.
    ASSERT_TRUE(trevalo.Dados_MesasAbertas());
    const int conta12 = trevalo.LocalizaIDMesa(QStringLiteral("12"));
    ASSERT_GT(conta12, 0);
    ASSERT_TRUE(trevalo.Dados_MesasItens(conta12));
    dataset::ClientDataSet& itens = trevalo.CdsMesasItens;
    struct Linha {
        int produto;
        QString descricao;
        double quant;
    };
    const QList<Linha> esperadas = {{cardapio.prato, "PRATO EXECUTIVO DO D", 1},
                                    {cardapio.ovo, "OVO FRITO", 1},
                                    {cardapio.salada, "SALADA A PESO", 0.2},
                                    {cardapio.picanha, "PICANHA NA CHAPA AO ALHO", 0.35}};
    ASSERT_EQ(itens.quantidade(), esperadas.size());
    itens.primeiro();
    for (const Linha& l : esperadas) {
        EXPECT_EQ(itens.inteiro(QStringLiteral("ID_PRODUTO")), l.produto);
        EXPECT_EQ(itens.texto(QStringLiteral("DESCRICAO")), l.descricao);
        EXPECT_DOUBLE_EQ(itens.valor(QStringLiteral("QUANT")).toDouble(), l.quant);
        itens.proximo();
    }
    EXPECT_EQ(trevalo.LocalizaIDMesa(QStringLiteral("13")), conta13);
    ASSERT_TRUE(trevalo.Dados_MesasItens(conta13));
    EXPECT_EQ(itens.quantidade(), 2);
    EXPECT_DOUBLE_EQ(SomaItensMesa(conta13), 3 + 17);
    EXPECT_DOUBLE_EQ(SomaItensMesa(conta12), 32 + 3 + 11.98 + 31.46);

    // Each sector's printer got its lines once, the additions under their plate.
    QElapsedTimer relogio;
    relogio.start();
    while (ConsultaValor(QStringLiteral("select count(*) from producao_ticket where estado <> "
                                        "'I'"))
                   .toInt() > 0 &&
           relogio.elapsed() < 20000) {
        QTest::qWait(100);
    }
    QTest::qWait(1500); // anything sent twice would be there by now
    const QList<QStringList> cozinha{QStringList{
        "COZINHA", "MESA 12", "GARÇOM: GARCOM", "1 PRATO EXECUTIVO DO DIA COMPLETO",
        "    + OVO FRITO", "    + 0,200 SALADA A PESO", "0,350 PICANHA NA CHAPA AO ALHO"}};
    const QList<QStringList> bar{QStringList{"BAR", "MESA 13", "GARÇOM: GARCOM", "2 CERVEJA LATA"}};
    EXPECT_EQ(ticketsImpressos(filas.capturado(kCozinha, 0, 0)), cozinha);
    EXPECT_EQ(ticketsImpressos(filas.capturado(kBar, 0, 0)), bar);
    gIDEmpresa = 0;
    gConexao = nullptr;
}

// Orders whose answer was lost on the way back (written, and the phone cannot know it), and
// orders left waiting on the phone across a reload, a discarded tab, an ended session and "Sair":
// each reaches its table once, and what the waiter discarded never does.
TEST(Navegador, PedidoSemRespostaOuGuardadoNoAparelhoChegaUmaVezAMesa) {
    if (semNavegador()) {
        GTEST_SKIP() << "chromium or puppeteer-core missing (scripts/dependencias.sh)";
    }
    ServidorFirebird firebird;
    const std::unique_ptr<fb::Conexao> conexao = firebird.conexao();
    gConexao = conexao.get();
    gIDEmpresa = 1;
    CardapioWeb::cria();
    AjustesWeb ajustes;
    ajustes.endereco = QStringLiteral("127.0.0.1");
    ajustes.porta = 0;
    ServidorWeb servidor(ajustes, conexao->parametros());
    servidor.inicia();

    const QString falha = rodaNoNavegador(QStringLiteral("reenvio.mjs"), servidor.porta());
    servidor.para();
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();

    TDmTrevalo trevalo;
    using Itens = QList<std::pair<QString, double>>;
    EXPECT_EQ(itensDaMesa(trevalo, QStringLiteral("12")),
              (Itens{{"CERVEJA LATA", 2}, {"PICANHA NA CHAPA AO ALHO", 0.35}}));
    EXPECT_EQ(itensDaMesa(trevalo, QStringLiteral("13")),
              (Itens{{"CERVEJA LATA", 3}, {"PICANHA NA CHAPA AO ALHO", 0.1}}));
    EXPECT_EQ(ConsultaValor(QStringLiteral("select count(*) from mesas_pedidos_web")).toInt(), 4);
    gIDEmpresa = 0;
    gConexao = nullptr;
}

} // namespace
