// The short run with faults: workstations, phones, the production agent and the order pad's
// service against a server in a network of its own, with a fault of each kind every ten seconds,
// and nothing violated at the end. Needs root (ip netns) and cupsd: without them it fails, it does
// not skip. CM_FALHAS_SEMENTE replays a run.
#include "tools/simulador/uComandoExterno.h"
#include "tools/simulador/uRedeIsolada.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

namespace {

constexpr int kSegundos = 60;
constexpr int kIntervalo = 10;

// The least confirmed work of each kind a short run must hold against the database: a run that
// spends its minute on failures and unknown outcomes checks almost nothing, whatever its checker
// says. Far below what a loaded machine does (abrir 20, vender 62, transferir 16, cancelar 27,
// fechar 25, enviar 18 at a load average of 20).
struct Minimo {
    const char* operacao;
    qint64 conferidas;
};
constexpr Minimo kMinimos[]{{"abrir", 8},    {"vender", 20}, {"transferir", 5},
                            {"cancelar", 8}, {"fechar", 8},  {"enviar", 6}};

// "conferidas: abrir 20, cancelar 27, ..." of the checker's figures: how many of that kind were
// confirmed and held against the database.
qint64 conferidas(const QString& saida, const char* operacao) {
    const QRegularExpression linha(QStringLiteral("^conferidas: (.*)$"),
                                   QRegularExpression::MultilineOption);
    for (const QString& parte : linha.match(saida).captured(1).split(QStringLiteral(", "))) {
        if (parte.section(' ', 0, -2) == QLatin1String(operacao)) {
            return parte.section(' ', -1).toLongLong();
        }
    }
    return 0;
}

TEST(Falhas, ExecucaoCurtaSemViolacoes) {
    ASSERT_EQ(geteuid(), 0u) << "a execução com falhas precisa de root (ip netns)";
    ASSERT_TRUE(QFile::exists(RedeIsolada::programaIp())) << "falta o pacote iproute2";
    const QByteArray semente = qEnvironmentVariableIsSet("CM_FALHAS_SEMENTE")
                                   ? qgetenv("CM_FALHAS_SEMENTE")
                                   : QByteArrayLiteral("2212");
    QTemporaryDir pasta;
    QProcess simulador;
    simulador.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulador.start(QStringLiteral(CM_SIMULADOR),
                    {"--falhas", "estacao,servidor,rede,impressora,telefone", "--intervalo",
                     QString::number(kIntervalo), "--estacoes", "4", "--telefones", "2",
                     "--segundos", QString::number(kSegundos), "--semente", semente, "--registro",
                     pasta.path(), "--agente-producao", CM_AGENTE_PRODUCAO, "--servico-web",
                     CM_SERVICO_WEB});
    ASSERT_TRUE(simulador.waitForFinished((kSegundos + 420) * 1000));
    const qint64 pid = simulador.processId();
    const QString saida = QString::fromUtf8(simulador.readAllStandardOutput());
    std::cout << saida.toStdString();

    EXPECT_EQ(simulador.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulador.exitCode(), 0) << "semente " << semente.constData();
    EXPECT_TRUE(saida.contains(QStringLiteral("semente ") + QString::fromLatin1(semente)));
    EXPECT_TRUE(saida.contains(QStringLiteral("; violações 0"))) << saida.toStdString();
    for (const Minimo& m : kMinimos) {
        EXPECT_GE(conferidas(saida, m.operacao), m.conferidas) << m.operacao;
    }

    // Every kind struck in every interval, each healed after it began.
    QMap<QString, int> porTipo;
    QFile falhas(QDir(pasta.path()).filePath("falhas.jsonl"));
    ASSERT_TRUE(falhas.open(QIODevice::ReadOnly));
    for (const QByteArray& linha : falhas.readAll().split('\n')) {
        if (linha.isEmpty()) {
            continue;
        }
        const QJsonObject f = QJsonDocument::fromJson(linha).object();
        ++porTipo[f.value("tipo").toString()];
        EXPECT_LE(f.value("inicio").toInteger(), f.value("fim").toInteger()) << linha.constData();
    }
    for (const char* tipo : {"estacao", "servidor", "rede", "impressora", "telefone"}) {
        EXPECT_EQ(porTipo.value(tipo), kSegundos / kIntervalo) << tipo;
    }
    // Tickets reached both sectors' printers.
    for (const char* setor : {"COZINHA", "BAR"}) {
        EXPECT_GT(
            QFileInfo(QDir(pasta.path())
                          .filePath(QStringLiteral("capturas/%1.prn").arg(QLatin1String(setor))))
                .size(),
            0)
            << setor;
    }
    // Nothing of the run's network is left behind.
    const QString redes = ExecutaComandoExterno(RedeIsolada::programaIp(), {"netns", "list"}).saida;
    EXPECT_FALSE(redes.contains(QStringLiteral("cmf-%1").arg(pid))) << redes.toStdString();
    // The records and logs of a failed run stay for a look.
    pasta.setAutoRemove(!HasFailure());
}

} // namespace
