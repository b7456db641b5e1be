// The simulated phone over the order pad's real HTTP service on 127.0.0.1: orders whose answer
// was cut go again under the same key, and the checker finds each order on the table once.
#include "tests/web/uServidorWebTeste.h"
#include "tools/simulador/uTelefoneSimulado.h"
#include "tools/simulador/uVerificador.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using TelefoneSimulado = AmbienteServidorWeb;

// The end lines of the orders in a phone's record.
QList<QJsonObject> pedidosRegistrados(const QString& arquivo) {
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QJsonObject> fins;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(linha).object();
        if (o.value("op") == "enviar" && o.value("fase") == "fim") {
            fins << o;
        }
    }
    return fins;
}

TEST_F(TelefoneSimulado, PedidoSemRespostaVoltaComAMesmaChaveEFicaUmaVezNaMesa) {
    QTemporaryDir pasta;
    CortaProximaResposta();
    CortaProximaResposta();
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    QString resumo;
    QTextStream saida(&resumo);
    ASSERT_EQ(ExecutaTelefone({"T1", QStringLiteral("http://127.0.0.1:%1").arg(servidor->porta()),
                               "GARCOM", "segredo", agora, agora + 7000, 7, pasta.path()},
                              saida),
              0);
    servidor->para();

    const QList<QJsonObject> pedidos =
        pedidosRegistrados(QDir(pasta.path()).filePath("telefone-T1.jsonl"));
    ASSERT_GE(pedidos.size(), 3) << resumo.toStdString();
    int repetidos = 0;
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        const QJsonObject& p = pedidos[i];
        EXPECT_EQ(p.value("resultado"), "confirmado") << QJsonDocument(p).toJson().toStdString();
        // The first two answers were cut: each order went again.
        EXPECT_EQ(p.value("tentativas").toInt(), i < 2 ? 2 : 1);
        repetidos += p.value("repetido").toBool() ? 1 : 0;
    }
    EXPECT_GE(repetidos, 1) << "an order sent again is answered as it was written the first time";

    // The run exercised the phones' orders and no printer.
    QFile ambiente(QDir(pasta.path()).filePath(QStringLiteral("ambiente.json")));
    ASSERT_TRUE(ambiente.open(QIODevice::WriteOnly));
    ambiente.write(
        QJsonDocument(QJsonObject{{"capturas", QJsonObject{}},
                                  {"exercicio", QJsonObject{{"operacoes", QJsonArray{"enviar"}}}}})
            .toJson());
    ambiente.close();
    const ResultadoVerificacao r = VerificaExecucao(pasta.path(), banco.conexao());
    EXPECT_TRUE(r.aprovado()) << r.texto().join('\n').toStdString();
    EXPECT_EQ(r.operacoes.value("enviar").value("confirmado"), pedidos.size());
    EXPECT_EQ(contar("select count(*) from mesas_pedidos_web"), pedidos.size());
}

} // namespace
