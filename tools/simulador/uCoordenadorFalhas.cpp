/*
 * Runs a fault run. It builds the isolated environment, starts child processes of this program as
 * workstations and phones, and lets an injector apply and heal a planned series of faults through
 * the AlvosFalhas methods of ExecucaoFalhas. After the deadline it heals everything and waits for
 * the children. It then reconnects, waits for the printing to drain and has the checker verify the
 * run's folder and database. ExecucaoFalhas collects every violation seen along the way: children
 * that die or overrun, stopped services, stalled printing. A signal makes the next wait throw, and
 * the unwinding kills the children and removes the environment.
 */
#include "tools/simulador/uCoordenadorFalhas.h"

#include "lib/uLibrary.h"
#include "platform/fb/FbErro.h"
#include "tools/simulador/uAmbienteFalhas.h"
#include "tools/simulador/uCoordenador.h"
#include "tools/simulador/uVerificador.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <sys/prctl.h>
#include <vector>

namespace {

constexpr qint64 kPreparoMs = 3000; // for the children to start before they set off together
constexpr qint64 kFolgaMs = 120000; // for the children to end after the deadline
constexpr qint64 kEsperaImpressoMs = 180000; // for the printing to go on: fewer tickets left
constexpr qint64 kEsperaInicioMs = 2000;     // for a workstation to begin an action before its kill

// An atomic int written by the handler is the only state the signal path touches; the work happens
// later in confere.
std::atomic<int> gSinal{0};

// The handler only stores the signal number, so it stays async-signal-safe; the run notices it at
// its next wait.
void recebeSinal(int sinal) {
    gSinal = sinal;
}

// SIGINT, SIGTERM and SIGHUP end the run by unwinding it, which removes the environment.
class Interrupcao {
public:
    Interrupcao() {
        // sa_flags is left at zero, so no flags such as SA_RESTART are set for these signals.
        struct sigaction acao {};
        acao.sa_handler = recebeSinal;
        sigemptyset(&acao.sa_mask);
        for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
            // The previous actions are saved one per slot and put back in the destructor, so the
            // handlers apply only while the run lasts.
            sigaction(s, &acao, &mAntes[index(s)]);
        }
    }
    ~Interrupcao() {
        for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
            sigaction(s, &mAntes[index(s)], nullptr);
        }
    }
    Interrupcao(const Interrupcao&) = delete;
    Interrupcao& operator=(const Interrupcao&) = delete;

    static void confere() {
        if (gSinal != 0) {
            // Throwing here, from the waits of the main loop, turns a signal into ordinary
            // unwinding: ExecucaoFalhas kills its children and AmbienteFalhas tears itself down.
            throw std::runtime_error(
                QStringLiteral("interrompido pelo sinal %1").arg(gSinal.load()).toStdString());
        }
    }

private:
    // Maps the three handled signals onto slots 0 to 2 of mAntes; any other value falls into slot
    // 2.
    static int index(int sinal) { return sinal == SIGINT ? 0 : sinal == SIGTERM ? 1 : 2; }
    struct sigaction mAntes[3]{};
};

qint64 agora() {
    return QDateTime::currentMSecsSinceEpoch();
}

void espera(int ms) {
    Interrupcao::confere();
    // Events are processed on each wait because this thread runs no event loop of its own.
    QCoreApplication::processEvents();
    QThread::msleep(static_cast<unsigned long>(ms));
}

// One workstation or phone, played by a child process of this program; a restart gets a new
// marca ("E3", "E3r1", "E3r2", ...).
struct Filho {
    QString base;
    int numero = 0; // tells the children's seeds apart
    int reinicios = 0;
    bool telefone = false;
    std::unique_ptr<QProcess> processo;

    QString marca() const {
        return reinicios == 0 ? base : base + QStringLiteral("r%1").arg(reinicios);
    }
    bool rodando() const {
        // A zero-time waitForFinished polls, so an exit that already happened is noticed without
        // an event loop before the state is read.
        return processo != nullptr && !processo->waitForFinished(0) &&
               processo->state() != QProcess::NotRunning;
    }
};

class ExecucaoFalhas : public AlvosFalhas {
public:
    ExecucaoFalhas(const OpcoesFalhas& opcoes, AmbienteFalhas& ambiente, QString pasta)
        : mOpcoes(opcoes)
        , mAmbiente(ambiente)
        , mPasta(std::move(pasta)) {}
    // An interrupted run leaves no child behind.
    ~ExecucaoFalhas() override {
        // Only children that are still running are killed, each with up to 5 s to be collected.
        for (std::vector<Filho>* filhos : {&mEstacoes, &mTelefones}) {
            for (Filho& f : *filhos) {
                if (f.rodando()) {
                    f.processo->kill();
                    f.processo->waitForFinished(5000);
                }
            }
        }
    }
    ExecucaoFalhas(const ExecucaoFalhas&) = delete;
    ExecucaoFalhas& operator=(const ExecucaoFalhas&) = delete;

    void iniciaFilhos(qint64 largada, qint64 fim) {
        mFim = fim;
        // Workstation marks carry a base-36 time prefix so the records of different runs do not
        // share marks; phone marks are just T1, T2 and so on.
        const QString prefixo = QStringLiteral("R") + QString::number(agora(), 36);
        for (int e = 1; e <= mOpcoes.estacoes; ++e) {
            mEstacoes.push_back({prefixo + QStringLiteral("E%1").arg(e), e, 0, false, nullptr});
            inicia(mEstacoes.back(), largada);
        }
        for (int t = 1; t <= mOpcoes.telefones; ++t) {
            // Phones are numbered from 101 so their seeds never meet those of workstations, which
            // use numbers from 1.
            mTelefones.push_back({QStringLiteral("T%1").arg(t), 100 + t, 0, true, nullptr});
            inicia(mTelefones.back(), largada);
        }
    }

    // A child that ended before the deadline without being killed is a violation; it is started
    // again so that the run goes on.
    void vigia() {
        for (std::vector<Filho>* filhos : {&mEstacoes, &mTelefones}) {
            for (Filho& f : *filhos) {
                // After the deadline, children are left to end normally; esperaFilhos judges them
                // then.
                if (f.rodando() || agora() >= mFim) {
                    continue;
                }
                // The exit code is read before the restart replaces the process.
                mViolacoes << QStringLiteral(
                                  "%1 terminou sozinho antes do fim (código %2); veja %3")
                                  .arg(f.marca())
                                  .arg(f.processo->exitCode())
                                  .arg(saidaDe(f));
                ++f.reinicios;
                // The replacement starts at once, with the current time as its start, and its
                // restart count gives it a new mark and seed.
                inicia(f, agora());
            }
        }
        confereServicos();
    }

    // The production agent and the order pad's service must live through every fault.
    void confereServicos() {
        for (const QString& parado : mAmbiente.filhosParados()) {
            // filhosParados may report the same child on every call, so a message is added only
            // once.
            if (!mViolacoes.contains(parado)) {
                mViolacoes << parado;
            }
        }
    }

    // Waits for every child to end on its own, then kills those late.
    void esperaFilhos() {
        // One deadline, mFim+kFolgaMs, is shared by all children; those checked later get only
        // what is left of it.
        const QDeadlineTimer prazo(mFim + kFolgaMs - agora());
        for (std::vector<Filho>* filhos : {&mEstacoes, &mTelefones}) {
            for (Filho& f : *filhos) {
                while (f.rodando() && !prazo.hasExpired()) {
                    // Waiting through espera keeps a signal able to end this loop.
                    espera(50);
                }
                if (f.rodando()) {
                    f.processo->kill();
                    f.processo->waitForFinished(5000);
                    mViolacoes << QStringLiteral("%1 não terminou no prazo").arg(f.marca());
                } else if (f.processo->exitStatus() != QProcess::NormalExit ||
                           f.processo->exitCode() != 0) {
                    mViolacoes << QStringLiteral("%1 terminou com código %2; veja %3")
                                      .arg(f.marca())
                                      .arg(f.processo->exitCode())
                                      .arg(saidaDe(f));
                }
            }
        }
    }

    QString inicia(TipoFalha tipo, quint32 sorteio) override {
        const QString alvo = derruba(tipo, sorteio);
        // A target is counted only when the fault was applied: with no living workstation or
        // phone, the empty answer leaves the count unchanged.
        if (!alvo.isEmpty()) {
            ++mInjetadas[NomeFalha(tipo)];
        }
        return alvo;
    }

    QString derruba(TipoFalha tipo, quint32 sorteio) {
        switch (tipo) {
        case TipoFalha::Estacao:
            return derrubaEstacao(sorteio);
        case TipoFalha::Servidor:
            mAmbiente.servidor().mata();
            // Server and network faults have no single target, so "-" is answered; it is
            // non-empty, so the fault is counted.
            return QStringLiteral("-");
        case TipoFalha::Rede:
            mAmbiente.rede().corta();
            return QStringLiteral("-");
        case TipoFalha::Impressora: {
            const QStringList filas = mAmbiente.filas();
            // The queue is picked from the draw: with sectors A and B and a draw of 5, 5 % 2 = 1
            // picks B.
            const QString fila = filas[qsizetype(sorteio % quint32(filas.size()))];
            mAmbiente.paraFila(fila);
            return fila;
        }
        case TipoFalha::Telefone:
            return sinalizaTelefone(sorteio);
        }
        return {};
    }

    void cura(TipoFalha tipo, const QString& alvo) override {
        switch (tipo) {
        case TipoFalha::Servidor:
            mAmbiente.servidor().inicia();
            break;
        case TipoFalha::Rede:
            mAmbiente.rede().religa();
            break;
        case TipoFalha::Impressora:
            mAmbiente.retomaFila(alvo);
            break;
        // A killed workstation was already replaced in derrubaEstacao, and a phone was only
        // signalled, so neither needs healing.
        case TipoFalha::Estacao:
        case TipoFalha::Telefone:
            break;
        }
    }

    QStringList& violacoes() { return mViolacoes; }
    const QMap<QString, int>& injetadas() const { return mInjetadas; }

private:
    void inicia(Filho& f, qint64 largada) {
        f.processo = std::make_unique<QProcess>();
        // Output and error go to the same .saida file, which the violation messages point to;
        // standard input is empty.
        f.processo->setStandardInputFile(QProcess::nullDevice());
        f.processo->setStandardOutputFile(saidaDe(f));
        f.processo->setStandardErrorFile(saidaDe(f));
        // PR_SET_PDEATHSIG makes the kernel kill the child if this process dies, so even a crash
        // of the coordinator leaves no workstation running.
        f.processo->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        const fb::ParametrosConexao banco = mAmbiente.banco();
        QStringList argumentos{
            QStringLiteral("--semente"),
            QString::number(mOpcoes.semente + quint64(f.numero) * 1000 + quint64(f.reinicios)),
            QStringLiteral("--largada"),
            QString::number(largada),
            QStringLiteral("--fim"),
            QString::number(mFim),
            QStringLiteral("--registro"),
            mPasta};
        // Phones talk only to the web service with its fixed credentials; workstations get the
        // database and the pause.
        if (f.telefone) {
            argumentos << QStringLiteral("--telefone") << f.marca() << QStringLiteral("--web")
                       << mAmbiente.web() << QStringLiteral("--usuario-web")
                       << QLatin1String(AmbienteFalhas::kUsuarioWeb)
                       << QStringLiteral("--senha-web") << QLatin1String(AmbienteFalhas::kSenhaWeb);
        } else {
            argumentos << QStringLiteral("--estacao") << f.marca() << QStringLiteral("--banco")
                       << banco.banco << QStringLiteral("--usuario") << banco.usuario
                       << QStringLiteral("--senha") << banco.senha << QStringLiteral("--pausa")
                       << QString::number(mOpcoes.pausa);
        }
        f.processo->start(QCoreApplication::applicationFilePath(), argumentos);
        // A child that does not start within 15 s is recorded, and vigia will then find it not
        // running.
        if (!f.processo->waitForStarted(15000)) {
            mViolacoes
                << QStringLiteral("%1 não iniciou: %2").arg(f.marca(), f.processo->errorString());
        }
    }

    QString saidaDe(const Filho& f) const {
        return QDir(mPasta).filePath(
            QStringLiteral("%1-%2.saida")
                .arg(f.telefone ? QStringLiteral("telefone") : QStringLiteral("estacao"),
                     f.marca()));
    }

    // The last line of a workstation's record is of an action begun and not ended yet.
    bool emMeioDeAcao(const Filho& f) const {
        QFile registro(QDir(mPasta).filePath(QStringLiteral("estacao-%1.jsonl").arg(f.marca())));
        if (!registro.open(QIODevice::ReadOnly)) {
            return false;
        }
        const qint64 tamanho = registro.size();
        // Only the last 512 bytes are read, enough for the last line. A line still being written
        // fails to parse and gives false, as does an empty or missing file, so the caller polls
        // again.
        registro.seek(std::max<qint64>(0, tamanho - 512));
        const QList<QByteArray> linhas = registro.readAll().trimmed().split('\n');
        const QJsonValue fase =
            QJsonDocument::fromJson(linhas.last()).object().value(QStringLiteral("fase"));
        return fase == QStringLiteral("inicio") || fase == QStringLiteral("alvo");
    }

    // Kills a running workstation, as soon as its record shows an action begun (up to a moment
    // later), and starts a new one in its place.
    QString derrubaEstacao(quint32 sorteio) {
        std::vector<Filho*> vivas;
        for (Filho& f : mEstacoes) {
            if (f.rodando()) {
                vivas.push_back(&f);
            }
        }
        if (vivas.empty()) {
            return {};
        }
        // The draw picks among running stations only: with three alive and a draw of 10, 10 % 3 =
        // 1 picks the second.
        Filho& alvo = *vivas[sorteio % vivas.size()];
        const QDeadlineTimer prazo(kEsperaInicioMs);
        // The kill waits up to 2 s for an action to be under way, so most kills fall in the middle
        // of an action; once the time is up it kills anyway.
        while (!prazo.hasExpired() && !emMeioDeAcao(alvo)) {
            QThread::msleep(2);
        }
        // The mark is taken before the restart count goes up, so the answer names the process that
        // was killed.
        const QString marca = alvo.marca();
        alvo.processo->kill();
        alvo.processo->waitForFinished(5000);
        ++alvo.reinicios;
        inicia(alvo, agora());
        return marca;
    }

    QString sinalizaTelefone(quint32 sorteio) {
        std::vector<Filho*> vivos;
        for (Filho& f : mTelefones) {
            if (f.rodando()) {
                vivos.push_back(&f);
            }
        }
        if (vivos.empty()) {
            return {};
        }
        Filho& alvo = *vivos[sorteio % vivos.size()];
        ::kill(static_cast<pid_t>(alvo.processo->processId()), SIGUSR1);
        return alvo.marca();
    }

    const OpcoesFalhas& mOpcoes;
    AmbienteFalhas& mAmbiente;
    QString mPasta;
    qint64 mFim = 0;
    std::vector<Filho> mEstacoes;
    std::vector<Filho> mTelefones;
    QStringList mViolacoes;
    QMap<QString, int> mInjetadas;
};

// The connection of the check, opened again and again while the server comes back.
std::unique_ptr<fb::Conexao> conectaDepois(const fb::ParametrosConexao& banco) {
    // Each attempt uses a new connection object, and attempts go on every 500 ms for up to 60 s
    // after the faults were healed.
    const QDeadlineTimer prazo(60000);
    for (;;) {
        auto c = std::make_unique<fb::Conexao>(banco);
        try {
            c->abre();
            return c;
        } catch (const fb::Erro&) {
            if (prazo.hasExpired()) {
                throw;
            }
        }
        espera(500);
    }
}

// Waits until every production ticket was printed and no job waits in the scheduler.
bool esperaImpressao(fb::Conexao& conexao, const AmbienteFalhas& ambiente) {
    // A long run leaves more tickets than a few minutes print: the wait goes on while the agent
    // gets on with them, and gives up when it stopped.
    QDeadlineTimer prazo(kEsperaImpressoMs);
    qlonglong antes = -1;
    while (!prazo.hasExpired()) {
        // Any ticket whose estado is not 'I' counts as pending.
        const qlonglong pendentes =
            ConsultaValor(
                conexao, QStringLiteral("select count(*) from producao_ticket where estado <> 'I'"))
                .toLongLong();
        if (pendentes == 0 && ambiente.filasVazias()) {
            return true;
        }
        // Each drop in the pending count gives the full 180 s again. With 500 then 480 pending,
        // the wait restarts; if the count stays at 480 for 180 s, the wait gives up. The first
        // pass has antes at -1 and never resets.
        if (antes >= 0 && pendentes < antes) {
            prazo.setRemainingTime(kEsperaImpressoMs);
        }
        antes = pendentes;
        espera(250);
    }
    return false;
}

// What the checker must find checked: each kind of action the workstations and phones take that
// writes, and each kind of fault.
QJsonObject exercicio(const OpcoesFalhas& opcoes) {
    QJsonArray operacoes;
    // Workstation and phone actions are listed only when such children take part, so the checker
    // does not demand actions that nothing performed.
    if (opcoes.estacoes > 0) {
        for (const char* op : {"abrir", "vender", "transferir", "cancelar", "fechar"}) {
            operacoes.append(QLatin1String(op));
        }
    }
    if (opcoes.telefones > 0) {
        operacoes.append(QStringLiteral("enviar"));
    }
    QJsonArray falhas;
    for (const TipoFalha tipo : opcoes.tipos) {
        falhas.append(NomeFalha(tipo));
    }
    return {{QStringLiteral("operacoes"), operacoes}, {QStringLiteral("falhas"), falhas}};
}

QString contador(const QMap<QString, int>& c) {
    QStringList partes;
    int total = 0;
    for (auto i = c.cbegin(); i != c.cend(); ++i) {
        partes << QStringLiteral("%1 %2").arg(i.key()).arg(i.value());
        total += i.value();
    }
    // Gives the sum and then the parts, in key order: {a: 2, b: 3} gives "5 (a 2, b 3)"; an empty
    // map gives "0 ()".
    return QStringLiteral("%1 (%2)").arg(total).arg(partes.join(QStringLiteral(", ")));
}

} // namespace

int ExecutaFalhas(const OpcoesFalhas& opcoes, QTextStream& saida) {
    const Interrupcao interrupcao;
    QTemporaryDir temporaria(QDir::temp().filePath(QStringLiteral("cm_falhas-XXXXXX")));
    // The folder is kept after the run so its records can be read; when a registro folder is
    // given, the unused temporary one is removed at once.
    temporaria.setAutoRemove(false);
    const QString pasta = opcoes.registro.isEmpty() ? temporaria.path() : opcoes.registro;
    if (!opcoes.registro.isEmpty()) {
        temporaria.remove();
    }
    // The printers' backend runs as lp and writes the capture files under it.
    if (!QDir().mkpath(pasta) ||
        !QFile::setPermissions(pasta, QFile::permissions(pasta) | QFile::ReadOther |
                                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup)) {
        throw std::runtime_error("não foi possível criar a pasta " + pasta.toStdString());
    }
    saida << "semente " << opcoes.semente << Qt::endl;
    saida << "pasta " << pasta << Qt::endl;

    // Declared after interrupcao and before execucao: on unwinding, the children die first, then
    // the environment goes, then the signal handlers are put back.
    AmbienteFalhas ambiente({pasta, opcoes.agenteProducao, opcoes.servicoWeb});
    {
        fb::Conexao conexao(ambiente.banco());
        conexao.abre();
        // The global connection is set only for the table set-up and cleared before this
        // connection closes at the end of the block.
        gConexao = &conexao;
        PreparaMesas(opcoes.mesas);
        gConexao = nullptr;
    }
    {
        QFile descricao(QDir(pasta).filePath(QStringLiteral("ambiente.json")));
        descricao.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QJsonObject texto = ambiente.descricao(opcoes.semente);
        // The exercicio list goes into ambiente.json so the checker knows which actions and faults
        // it must find covered.
        texto.insert(QStringLiteral("exercicio"), exercicio(opcoes));
        descricao.write(QJsonDocument(texto).toJson());
    }
    saida << "rede " << ambiente.rede().nome() << ", banco " << ambiente.banco().banco << ", web "
          << ambiente.web() << Qt::endl;

    const qint64 largada = agora() + kPreparoMs;
    const qint64 fim = largada + qint64(opcoes.segundos) * 1000;
    ExecucaoFalhas execucao(opcoes, ambiente, pasta);
    execucao.iniciaFilhos(largada, fim);
    InjetorFalhas injetor(
        PlanejaFalhas(opcoes.tipos, opcoes.intervalo, opcoes.segundos, opcoes.semente), largada,
        opcoes.semente, execucao, QDir(pasta).filePath(QStringLiteral("falhas.jsonl")), agora);
    // The main loop takes 20 ms steps: the injector applies or heals what is due, and dead
    // children are restarted.
    while (agora() < fim) {
        injetor.passo();
        execucao.vigia();
        espera(20);
    }
    // Every fault is healed before the children are awaited, so the server, network and queues are
    // back for their last operations.
    injetor.curaTudo();
    execucao.esperaFilhos();

    // The check opens a fresh connection, since the server may only just have come back.
    const std::unique_ptr<fb::Conexao> conexao = conectaDepois(ambiente.banco());
    if (!esperaImpressao(*conexao, ambiente)) {
        execucao.violacoes() << QStringLiteral("pedidos de produção parados sem imprimir por %1 s")
                                    .arg(kEsperaImpressoMs / 1000);
    }
    // Services are checked once more after the printing wait, so an agent or service that died
    // during the drain is caught too.
    execucao.confereServicos();
    const ResultadoVerificacao verificacao = VerificaExecucao(pasta, *conexao);

    saida << "falhas injetadas " << contador(execucao.injetadas()) << Qt::endl;
    for (const QString& linha : verificacao.texto()) {
        saida << linha << Qt::endl;
    }
    for (const QString& v : execucao.violacoes()) {
        saida << "VIOLAÇÃO: " << v << Qt::endl;
    }
    // Approval needs both the checker's verdict and no violation recorded during the run.
    const bool aprovada = verificacao.aprovado() && execucao.violacoes().isEmpty();
    saida << "RESUMO: " << opcoes.estacoes << " estações, " << opcoes.telefones << " telefones, "
          << opcoes.segundos << " s, uma falha de cada tipo a cada " << opcoes.intervalo
          << " s, semente " << opcoes.semente << "; falhas " << contador(execucao.injetadas())
          << "; violações " << execucao.violacoes().size() + verificacao.violacoes.size()
          << "; verificação " << (aprovada ? "aprovada" : "REPROVADA") << Qt::endl;
    return aprovada ? 0 : 1;
}
