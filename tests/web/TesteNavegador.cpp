// The order pad in a real browser: Debian's chromium, driven by puppeteer-core, against the
// service and a private Firebird server on 127.0.0.1; what the waiter sent is then read through
// the board's own views.
#include "tests/apoio/uServidorFirebird.h"
#include "tests/web/uAmbienteWeb.h"
#include "web/uServidorWeb.h"

#include <QFileInfo>
#include <QProcess>

namespace {

TEST(Navegador, GarcomAbreMesaComPratoCompostoEPesoEAcrescentaNumaMesaAberta) {
    if (!QFileInfo::exists(QStringLiteral(CM_CHROMIUM)) ||
        !QFileInfo::exists(QStringLiteral(CM_NAVEGADOR "/node_modules/puppeteer-core"))) {
        GTEST_SKIP() << "chromium or puppeteer-core missing (scripts/dependencias.sh)";
    }
    ServidorFirebird firebird;
    const std::unique_ptr<fb::Conexao> conexao = firebird.conexao();
    gConexao = conexao.get();
    gIDEmpresa = 1;
    const CardapioWeb cardapio = CardapioWeb::cria();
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

    QProcess node;
    node.setProcessChannelMode(QProcess::MergedChannels);
    node.setWorkingDirectory(QStringLiteral(CM_NAVEGADOR));
    QStringList argumentos = {QStringLiteral(CM_SCRIPT_PEDIDO),
                              QStringLiteral("http://127.0.0.1:%1").arg(servidor.porta()),
                              QStringLiteral(CM_CHROMIUM)};
    if (qEnvironmentVariableIsSet("CM_TELAS_WEB")) {
        argumentos << qEnvironmentVariable("CM_TELAS_WEB");
    }
    node.start(QStringLiteral("node"), argumentos);
    ASSERT_TRUE(node.waitForFinished(180000));
    const QByteArray saida = node.readAll();
    ASSERT_EQ(node.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains("OK")) << saida.toStdString();
    servidor.para();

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
    EXPECT_DOUBLE_EQ(SomaItensMesa(conta12), 32 + 3 + 11.98 + 31.47);
    gIDEmpresa = 0;
    gConexao = nullptr;
}

} // namespace
