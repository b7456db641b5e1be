// Several workstations work the same tables at once through a private server, each a process of
// the simulator, and every invariant must hold at the end. CM_SIMULADOR_ESTACOES and
// CM_SIMULADOR_SEGUNDOS make a longer run by hand (docs/reliability.md). A workstation killed in
// the middle of an action leaves a record the checker reads.
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"
#include "tests/apoio/uServidorFirebird.h"
#include "tools/simulador/uVerificador.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>

namespace {

int doAmbiente(const char* nome, int padrao) {
    bool ok = false;
    const int valor = qEnvironmentVariableIntValue(nome, &ok);
    return ok && valor > 0 ? valor : padrao;
}

// "abrir 12, cancelar 3" of the summary's count of operations that wrote.
QMap<QString, int> gravadasPorTipo(const QString& resumo) {
    QMap<QString, int> porTipo;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("gravadas \\d+ \\(([^)]*)\\)")).match(resumo);
    for (const QString& parte : m.captured(1).split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        porTipo.insert(parte.section(' ', 0, 0), parte.section(' ', 1, 1).toInt());
    }
    return porTipo;
}

TEST(Simulador, EstacoesAoMesmoTempoMantemAsInvariantes) {
    const int estacoes = doAmbiente("CM_SIMULADOR_ESTACOES", 4);
    const int segundos = doAmbiente("CM_SIMULADOR_SEGUNDOS", 60);
    ServidorFirebird servidor;
    QProcess simulador;
    simulador.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulador.start(QStringLiteral(CM_SIMULADOR),
                    {"--banco", servidor.caminhoBanco(), "--estacoes", QString::number(estacoes),
                     "--segundos", QString::number(segundos)});
    ASSERT_TRUE(simulador.waitForFinished((segundos + 240) * 1000));
    const QString saida = QString::fromUtf8(simulador.readAllStandardOutput());
    std::cout << saida.toStdString();

    EXPECT_EQ(simulador.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulador.exitCode(), 0);
    const QString resumo = saida.section(QStringLiteral("RESUMO: "), 1);
    EXPECT_TRUE(resumo.contains(QStringLiteral("invariantes mantidos 8 de 8")))
        << resumo.toStdString();
    // A run that wrote nothing would hold every invariant.
    const QMap<QString, int> gravadas = gravadasPorTipo(resumo);
    for (const char* tipo : {"abrir", "vender", "transferir", "cancelar", "fechar"}) {
        EXPECT_GT(gravadas.value(QString::fromLatin1(tipo)), 0) << tipo;
    }
}

// A waiter who waits an hour on average between two actions does nothing in a run of seconds:
// the wait reaches every workstation, and ends with the run.
TEST(Simulador, PausaChegaAsEstacoes) {
    ServidorFirebird servidor;
    QProcess simulador;
    simulador.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulador.start(QStringLiteral(CM_SIMULADOR),
                    {"--banco", servidor.caminhoBanco(), "--estacoes", "2", "--segundos", "3",
                     "--semente", "5", "--pausa", "3600000"});
    ASSERT_TRUE(simulador.waitForFinished(240 * 1000));
    const QString saida = QString::fromUtf8(simulador.readAllStandardOutput());
    EXPECT_EQ(simulador.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("; operações 0 ()"))) << saida.toStdString();
}

// What the run was asked to exercise, as the fault run writes it for the checker: no printer.
void descreveExecucao(const QString& pasta, const QJsonArray& operacoes,
                      const QJsonArray& falhas = {}) {
    QFile f(QDir(pasta).filePath(QStringLiteral("ambiente.json")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(QJsonObject{{"capturas", QJsonObject{}},
                                      {"exercicio",
                                       QJsonObject{{"operacoes", operacoes}, {"falhas", falhas}}}})
                .toJson());
}

// The records of one process, one JSON object a line.
QList<QJsonObject> linhasDoRegistro(const QString& arquivo) {
    QList<QJsonObject> linhas;
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& l : f.readAll().split('\n')) {
            if (!l.trimmed().isEmpty()) {
                linhas << QJsonDocument::fromJson(l).object();
            }
        }
    }
    return linhas;
}

// The last line of a record: "inicio" while an action is under way.
QString ultimaFase(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> linhas = f.readAll().trimmed().split('\n');
    return QJsonDocument::fromJson(linhas.last()).object().value(QStringLiteral("fase")).toString();
}

// Registered tables 1 to `quantas`, each with a description of its own.
void cadastraMesas(fb::Conexao& conexao, int quantas) {
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("insert into mesas (id, numero_mesa, descricao) values "
                                    "(:pID, :pNumero, :pDescricao)"));
    for (int m = 1; m <= quantas; ++m) {
        c.define(QStringLiteral("pID"), m);
        c.define(QStringLiteral("pNumero"), QString::number(m));
        c.define(QStringLiteral("pDescricao"), QStringLiteral("MESA %1").arg(m));
        c.executa();
    }
    t.commit();
}

// A workstation child process of the simulator recording to `registro`.
void iniciaEstacao(QProcess& estacao, ServidorFirebird& servidor, const QString& marca, int semente,
                   qint64 largada, qint64 fim, const QString& registro) {
    estacao.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    estacao.start(QStringLiteral(CM_SIMULADOR),
                  {"--banco", servidor.caminhoBanco(), "--estacao", marca, "--semente",
                   QString::number(semente), "--largada", QString::number(largada), "--fim",
                   QString::number(fim), "--registro", registro});
    ASSERT_TRUE(estacao.waitForStarted());
}

TEST(Simulador, EstacaoMortaNoMeioDeUmaAcaoDeixaUmRegistroQueOVerificadorLe) {
    constexpr int kMortes = 3;
    ServidorFirebird servidor;
    const std::unique_ptr<fb::Conexao> conexao = servidor.conexao();
    cadastraMesas(*conexao, 6);
    QTemporaryDir registro;
    // The workstation and those started in its place: each but the last killed with SIGKILL while
    // its record shows an action under way.
    for (int vez = 0; vez <= kMortes; ++vez) {
        const QString marca =
            QStringLiteral("RkE1") + (vez == 0 ? QString() : QStringLiteral("r%1").arg(vez));
        const qint64 agora = QDateTime::currentMSecsSinceEpoch();
        QProcess estacao;
        iniciaEstacao(estacao, servidor, marca, vez + 1, agora, agora + 4000, registro.path());
        const QString arquivo =
            QDir(registro.path()).filePath(QStringLiteral("estacao-%1.jsonl").arg(marca));
        if (vez == kMortes) {
            ASSERT_TRUE(estacao.waitForFinished(60000));
            EXPECT_EQ(estacao.exitCode(), 0);
            continue;
        }
        QThread::msleep(1500);
        while (ultimaFase(arquivo) != QLatin1String("inicio")) {
            QThread::usleep(200);
        }
        ::kill(static_cast<pid_t>(estacao.processId()), SIGKILL);
        ASSERT_TRUE(estacao.waitForFinished(10000));
        ASSERT_EQ(ultimaFase(arquivo), QStringLiteral("inicio"));
    }

    descreveExecucao(registro.path(), {"abrir", "vender"});
    const ResultadoVerificacao r = VerificaExecucao(registro.path(), *conexao);
    std::cout << r.texto().join('\n').toStdString() << std::endl;
    EXPECT_TRUE(r.aprovado()) << r.texto().join('\n').toStdString();
    qint64 interrompidas = 0;
    qint64 confirmadas = 0;
    for (const QMap<QString, qint64>& porResultado : r.operacoes) {
        interrompidas += porResultado.value(QStringLiteral("interrompida"));
        confirmadas += porResultado.value(QStringLiteral("confirmado"));
    }
    EXPECT_EQ(interrompidas, kMortes);
    EXPECT_GT(confirmadas, 0);
}

// Workstations that live through server restarts go on without being restarted: each kind of
// action works again soon after, nothing confirmed is lost and nothing unknown is half there.
TEST(Simulador, EstacoesAtravessamReiniciosDoServidor) {
    constexpr int kEstacoes = 3;
    constexpr int kReinicios = 2;
    constexpr qint64 kIntervaloMs = 6000;
    ServidorFirebird servidor;
    cadastraMesas(*servidor.conexao(), 10);
    QTemporaryDir registro;
    const qint64 largada = QDateTime::currentMSecsSinceEpoch() + 2000;
    const qint64 fim = largada + (kReinicios + 1) * kIntervaloMs;
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int e = 1; e <= kEstacoes; ++e) {
        estacoes.push_back(std::make_unique<QProcess>());
        iniciaEstacao(*estacoes.back(), servidor, QStringLiteral("RsE%1").arg(e), e, largada, fim,
                      registro.path());
    }
    QFile falhas(QDir(registro.path()).filePath(QStringLiteral("falhas.jsonl")));
    ASSERT_TRUE(falhas.open(QIODevice::WriteOnly));
    for (int k = 1; k <= kReinicios; ++k) {
        QThread::msleep(static_cast<unsigned long>(
            std::max<qint64>(0, largada + k * kIntervaloMs - QDateTime::currentMSecsSinceEpoch())));
        const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
        servidor.reinicia();
        falhas.write(QJsonDocument(QJsonObject{{"tipo", "servidor"},
                                               {"alvo", "-"},
                                               {"inicio", inicio},
                                               {"fim", QDateTime::currentMSecsSinceEpoch()}})
                         .toJson(QJsonDocument::Compact) +
                     '\n');
    }
    falhas.close();
    for (const auto& estacao : estacoes) {
        ASSERT_TRUE(estacao->waitForFinished(120000));
        EXPECT_EQ(estacao->exitCode(), 0);
    }

    descreveExecucao(registro.path(), {"abrir", "vender", "cancelar", "fechar"}, {"servidor"});
    const ResultadoVerificacao r = VerificaExecucao(registro.path(), *servidor.conexao());
    std::cout << r.texto().join('\n').toStdString() << std::endl;
    EXPECT_TRUE(r.aprovado());
    for (const char* acao : {"abrir", "vender", "cancelar", "fechar"}) {
        EXPECT_EQ(r.recuperacao.value("servidor").value(acao).size(), kReinicios) << acao;
        // Only the tries that met the server still starting fail; the windows' views come back.
        EXPECT_LE(r.operacoes.value(acao).value("falhou"), kEstacoes * kReinicios) << acao;
    }
}

// An action taken while the server is gone never reached it: it failed, it is not left unknown.
TEST(Simulador, AcaoSemServidorFalhou) {
    ServidorFirebird servidor;
    cadastraMesas(*servidor.conexao(), 6);
    QTemporaryDir registro;
    const qint64 largada = QDateTime::currentMSecsSinceEpoch();
    QProcess estacao;
    iniciaEstacao(estacao, servidor, QStringLiteral("RfE1"), 1, largada, largada + 8000,
                  registro.path());
    const QString arquivo = QDir(registro.path()).filePath(QStringLiteral("estacao-RfE1.jsonl"));
    // Some actions done, then the server stops for good.
    while (linhasDoRegistro(arquivo).size() < 20 && estacao.state() != QProcess::NotRunning) {
        QThread::msleep(20);
    }
    servidor.para();
    const qint64 parado = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(estacao.waitForFinished(60000));
    EXPECT_EQ(estacao.exitCode(), 0);

    QMap<QString, QString> depois; // the outcome of each action begun with the server gone
    for (const QJsonObject& l : linhasDoRegistro(arquivo)) {
        const QString id = l.value("id").toString();
        if (l.value("fase") == "inicio" && l.value("t").toInteger() > parado) {
            depois.insert(id, QString());
        } else if (l.value("fase") == "fim" && depois.contains(id)) {
            depois.insert(id, l.value("resultado").toString());
        }
    }
    EXPECT_FALSE(depois.isEmpty());
    for (auto a = depois.cbegin(); a != depois.cend(); ++a) {
        EXPECT_EQ(a.value().toStdString(), "falhou") << a.key().toStdString();
    }
}

} // namespace
