/*
 * Runs a simulation in two roles that share this program. The coordinator opens a session and tops
 * up the tables. It then starts one child of its own executable per workstation, giving each the
 * connection, a mark, a seed and a common start and end time. It collects each child's JSON report
 * from standard output, adds the reports up, checks the invariants against the run's prefix and
 * prints the result. A child runs ExecutaEstacao: it opens its own session with retries, waits for
 * the start time, works until the deadline and prints its report.
 */
#include "tools/simulador/uCoordenador.h"

#include "lib/uLibrary.h"
#include "platform/fb/FbErro.h"
#include "tools/simulador/uDiario.h"
#include "tools/simulador/uEstacaoSimulada.h"
#include "tools/simulador/uInvariantes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Time for the children to start and open their connections before they all set off together.
constexpr qint64 kPreparoMs = 3000;
// How long after the deadline a workstation may take to finish its last operation and report.
constexpr qint64 kFolgaMs = 120000;
// Between two attempts to connect.
constexpr unsigned long kEsperaConexaoMs = 500;

// Opens the connection as the session's one; until `ate` (ms since the epoch) a failed attempt is
// tried again, as a user would at the login window.
class Sessao {
public:
    // With the default ate of 0, the first failed attempt already rethrows, because the current
    // time is always at least 0; only a caller that passes a future deadline gets retries every
    // 500 ms.
    explicit Sessao(const fb::ParametrosConexao& parametros, qint64 ate = 0)
        : mConexao(parametros) {
        for (;;) {
            try {
                mConexao.abre();
                break;
            } catch (const fb::Erro&) {
                if (QDateTime::currentMSecsSinceEpoch() >= ate) {
                    throw;
                }
            }
            QThread::msleep(kEsperaConexaoMs);
        }
        // The global pointer is set only after a successful open, and the destructor clears it, so
        // it never points at a closed or destroyed connection.
        gConexao = &mConexao;
    }
    ~Sessao() { gConexao = nullptr; }
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;

private:
    fb::Conexao mConexao;
};

} // namespace

void PreparaMesas(int quantas) {
    // Only the shortfall is inserted. With 10 existing rows and quantas 12, the loop inserts
    // numbers 11 and 12; with 12 or more rows it inserts nothing.
    const int existentes = ConsultaValor(QStringLiteral("select count(*) from mesas")).toInt();
    for (int k = existentes + 1; k <= quantas; ++k) {
        // Each with its own description: the transfer chooser tells tables apart by it.
        ExecutaComando(QStringLiteral("insert into mesas (id, numero_mesa, descricao) "
                                      "values (:pID, :pNumero, :pDescricao)"),
                       {{QStringLiteral("pID"), GeraID(QStringLiteral("MESAS"))},
                        {QStringLiteral("pNumero"), QString::number(k)},
                        {QStringLiteral("pDescricao"), QStringLiteral("MESA %1").arg(k)}});
    }
}

namespace {

QStringList argumentosConexao(const fb::ParametrosConexao& c) {
    return {QStringLiteral("--banco"), c.banco, QStringLiteral("--usuario"), c.usuario,
            QStringLiteral("--senha"), c.senha};
}

RelatorioEstacao relatorioDoFilho(QProcess& filho, const QString& marca, qint64 prazo) {
    RelatorioEstacao r;
    // The wait is measured against an absolute deadline, so children waited on later get only the
    // time that is left. It is never less than 1 s, so a child that is already finished is still
    // read after the deadline has passed.
    const qint64 espera = std::max<qint64>(prazo - QDateTime::currentMSecsSinceEpoch(), 1000);
    if (!filho.waitForFinished(static_cast<int>(espera))) {
        filho.kill();
        // After a kill, the unbounded wait collects the process so that it does not linger.
        filho.waitForFinished();
        r.falhas << QStringLiteral("estação %1 não terminou no prazo").arg(marca);
        return r;
    }
    if (filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0) {
        r.falhas
            << QStringLiteral("estação %1 terminou com código %2").arg(marca).arg(filho.exitCode());
        return r;
    }
    QJsonParseError erro{};
    const QJsonDocument json = QJsonDocument::fromJson(filho.readAllStandardOutput(), &erro);
    // The report must be one JSON object on standard output; an empty or cut output counts as a
    // failure of that station, not as an empty report.
    if (erro.error != QJsonParseError::NoError || !json.isObject()) {
        r.falhas
            << QStringLiteral("estação %1 não deixou relatório: %2").arg(marca, erro.errorString());
        return r;
    }
    return RelatorioEstacao::deJson(json.object());
}

QString contador(const QMap<QString, qint64>& c) {
    QStringList partes;
    for (auto i = c.cbegin(); i != c.cend(); ++i) {
        partes << QStringLiteral("%1 %2").arg(i.key()).arg(i.value());
    }
    return partes.join(QStringLiteral(", "));
}

// The messages and the invariants in detail, then the summary line; answers how many held.
qsizetype imprime(const OpcoesSimulacao& opcoes, const RelatorioEstacao& total,
                  const QList<Invariante>& invariantes, QTextStream& saida) {
    // mensagens maps a message type to a map from text to count, so each line shows type, count
    // and text.
    for (auto tipo = total.mensagens.cbegin(); tipo != total.mensagens.cend(); ++tipo) {
        for (auto texto = tipo->cbegin(); texto != tipo->cend(); ++texto) {
            saida << "mensagem " << tipo.key() << " " << texto.value() << "x: " << texto.key()
                  << Qt::endl;
        }
    }
    // The count of invariants that held is returned so the caller can compare it with the total;
    // any violated one makes the run fail.
    qsizetype mantidos = 0;
    for (const Invariante& i : invariantes) {
        mantidos += i.mantido() ? 1 : 0;
        saida << "invariante " << i.nome << ": " << (i.mantido() ? "mantido" : "VIOLADO")
              << Qt::endl;
        for (const QString& v : i.violacoes) {
            saida << "    " << v << Qt::endl;
        }
    }
    QMap<QString, qint64> mensagensPorTipo;
    for (auto tipo = total.mensagens.cbegin(); tipo != total.mensagens.cend(); ++tipo) {
        mensagensPorTipo.insert(tipo.key(), RelatorioEstacao::total(tipo.value()));
    }
    saida << "RESUMO: " << opcoes.estacoes << " estações, " << opcoes.segundos << " s, semente "
          << opcoes.semente << "; operações " << RelatorioEstacao::total(total.operacoes) << " ("
          << contador(total.operacoes) << "), gravadas " << RelatorioEstacao::total(total.gravadas)
          << " (" << contador(total.gravadas) << "); conflitos repetidos "
          << total.conflitos - total.conflitosMostrados() << ", mostrados "
          << total.conflitosMostrados() << "; mensagens "
          << RelatorioEstacao::total(mensagensPorTipo) << " (" << contador(mensagensPorTipo)
          << "); inesperadas " << total.mensagensInesperadas() << "; invariantes mantidos "
          << mantidos << " de " << invariantes.size() << Qt::endl;
    return mantidos;
}

} // namespace

int ExecutaSimulacao(const OpcoesSimulacao& opcoes, QTextStream& saida) {
    // The session lives for the whole run; without a deadline, a server that cannot be reached
    // fails the run at once.
    const Sessao sessao(opcoes.conexao);
    PreparaMesas(opcoes.mesas);
    saida << "semente " << opcoes.semente << Qt::endl;

    // Every item of this run, and no other, starts with the run's own mark.
    const QString prefixo = QStringLiteral("R") +
                            QString::number(QDateTime::currentMSecsSinceEpoch(), 36) +
                            QLatin1Char('E');
    // All children get the same absolute start time, kPreparoMs from now, so their work begins
    // together after each has started and connected.
    const qint64 largada = QDateTime::currentMSecsSinceEpoch() + kPreparoMs;
    const qint64 fim = largada + qint64(opcoes.segundos) * 1000;
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (int e = 1; e <= opcoes.estacoes; ++e) {
        auto filho = std::make_unique<QProcess>();
        // Only standard error goes to this process's error output; standard output stays captured,
        // because it carries the report.
        filho->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        filho->start(QCoreApplication::applicationFilePath(),
                     argumentosConexao(opcoes.conexao)
                         << QStringLiteral("--estacao") << prefixo + QString::number(e)
                         << QStringLiteral("--semente") << QString::number(opcoes.semente + e)
                         << QStringLiteral("--largada") << QString::number(largada)
                         << QStringLiteral("--fim") << QString::number(fim)
                         << QStringLiteral("--pausa") << QString::number(opcoes.pausa));
        filhos.push_back(std::move(filho));
    }
    RelatorioEstacao total;
    // Reports are collected in order; all share the deadline fim+kFolgaMs, so a slow first child
    // does not extend the time the others get.
    for (int e = 1; e <= opcoes.estacoes; ++e) {
        total.soma(relatorioDoFilho(*filhos[e - 1], prefixo + QString::number(e), fim + kFolgaMs));
    }

    const QList<Invariante> invariantes = VerificaInvariantes(total, prefixo);
    return imprime(opcoes, total, invariantes, saida) == invariantes.size() ? 0 : 1;
}

int ExecutaEstacao(const fb::ParametrosConexao& conexao, const QString& marca, quint64 semente,
                   qint64 largada, qint64 fim, const QString& registro, int pausa,
                   QTextStream& saida) {
    std::optional<Diario> diario;
    if (!registro.isEmpty()) {
        diario.emplace(QDir(registro).filePath(QStringLiteral("estacao-%1.jsonl").arg(marca)));
    }
    // A station that starts while the server is down keeps retrying until its own deadline.
    const Sessao sessao(conexao, fim);
    RelatorioEstacao relatorio;
    {
        // The block ends the workstation's life before the report is written.
        EstacaoSimulada estacao(marca, semente, diario ? &*diario : nullptr);
        // A 1 ms busy wait holds each station until the common start.
        while (QDateTime::currentMSecsSinceEpoch() < largada) {
            QThread::msleep(1);
        }
        estacao.executa(fim, pausa);
        relatorio = estacao.relatorio();
    }
    // The compact form keeps the whole report on one line of standard output, which is what the
    // coordinator parses.
    saida << QJsonDocument(relatorio.paraJson()).toJson(QJsonDocument::Compact) << Qt::endl;
    return 0;
}
