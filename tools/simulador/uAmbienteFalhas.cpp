/*
 * Builds and tears down the environment of a fault run: a Firebird server in a network of its own,
 * a private CUPS spooler with one capturing queue per sector, a database seeded with one company,
 * one web user, two sectors and eight products, and the production agent and web service as child
 * processes. The constructor does it in a fixed order and returns only once the web service
 * accepts connections; the destructor undoes it in reverse. In between, callers can stop a
 * sector's queue in the middle of a job and resume it, ask whether the queues are empty or a child
 * has ended, and get a JSON description of the run.
 */
#include "tools/simulador/uAmbienteFalhas.h"

#include "lib/uAjustes.h"
#include "lib/uCriaBanco.h"
#include "lib/uCriptografia.h"
#include "platform/fb/FbComando.h"
#include "platform/fb/FbTransacao.h"
#include "tools/simulador/uComandoExterno.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <array>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace {

// Path of the capture script, set at build time; it is run with "inicia", "fila" and "para".
const QString kScriptCups = QStringLiteral(CM_CUPSD_CAPTURA);
const QString kCupsDisable = QStringLiteral("/usr/sbin/cupsdisable");
const QString kCupsEnable = QStringLiteral("/usr/sbin/cupsenable");
const QString kLpstat = QStringLiteral("/usr/bin/lpstat");
// Bounds a child's start, a child's stop and the wait for the web service to answer.
constexpr int kEsperaFilhoMs = 15000;
// How long a queue's stop waits for a job to be halfway. Beside a capture file, "<file>.lenta"
// makes the printer pause in the middle of each job, and "<file>.meio" is there while it does
// (tools/cupsd-captura.sh).
constexpr int kEsperaImpressaoMs = 2000;

// The two sectors and the product groups they make.
struct Setor {
    // Used both as the group ID and the sector ID, so group n is produced by sector n.
    int id;
    const char* nome;
    const char* fila;
};
// fila is the CUPS queue name stored as the sector's printer; nome also names its capture file.
constexpr std::array<Setor, 2> kSetores{{{1, "COZINHA", "CMF_COZINHA"}, {2, "BAR", "CMF_BAR"}}};

// The workstations sell products 1 to 6 by their IDs; the phones choose among all, the composite
// sale (7 with its addition 8) included.
struct Produto {
    // Fields map onto produtos columns; setor is written as the product's grupo, which routes it
    // to the sector of the same ID.
    int id;
    const char* descricao;
    int setor;
    double preco;
    const char* aGranel;
    int tipo;           // 1: a composite sale's main product
    const char* compor; // "S": an addition
};
// Products 4 and 6 are sold by weight (aGranel "S"); 7 is the composite sale's main product and 8
// its addition.
constexpr std::array<Produto, 8> kProdutos{{
    {1, "CERVEJA", 2, 8.5, "N", 0, "N"},
    {2, "REFRIGERANTE", 2, 6, "N", 0, "N"},
    {3, "PORCAO DE FRITAS", 1, 29.9, "N", 0, "N"},
    {4, "BUFFET POR QUILO", 1, 54.9, "S", 0, "N"},
    {5, "AGUA", 2, 4.25, "N", 0, "N"},
    {6, "PICANHA POR QUILO", 1, 119.9, "S", 0, "N"},
    {7, "PRATO EXECUTIVO", 1, 32, "N", 1, "N"},
    {8, "OVO FRITO", 1, 3, "N", 0, "S"},
}};

// Listening on port 0 lets the system choose a free port; the listener closes when it goes out of
// scope, releasing the port for the caller to hand out.
quint16 portaLivre() {
    QTcpServer escuta;
    if (!escuta.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("AmbienteFalhas: sem porta livre em 127.0.0.1");
    }
    return escuta.serverPort();
}

// True only if a connection is made within 200 ms; refusal and timeout both give false.
bool aceita(quint16 porta) {
    QTcpSocket sonda;
    sonda.connectToHost(QHostAddress::LocalHost, porta);
    return sonda.waitForConnected(200);
}

// Binds each named parameter in order and runs the statement inside the caller's transaction.
void executa(fb::Transacao& t, const QString& sql, const QList<QPair<QString, QVariant>>& valores) {
    fb::Comando c(t, sql);
    for (const auto& [nome, valor] : valores) {
        c.define(nome, valor);
    }
    c.executa();
}

} // namespace

// The two programs are checked before anything is created, so a wrong path fails without starting
// a server.
AmbienteFalhas::AmbienteFalhas(OpcoesAmbiente opcoes)
    : mOpcoes(std::move(opcoes)) {
    for (const QString& p : {mOpcoes.agenteProducao, mOpcoes.servicoWeb}) {
        if (!QFileInfo(p).isExecutable()) {
            throw std::runtime_error(
                QStringLiteral("AmbienteFalhas: %1 não é um programa").arg(p).toStdString());
        }
    }
    QDir().mkpath(arquivo(QStringLiteral("servidor")));
    QDir().mkpath(arquivo(QStringLiteral("programa")));
    mServidor = std::make_unique<ServidorIsolado>(mRede, arquivo(QStringLiteral("servidor")));
    // The schema without demo data; the seed rows come from preparaBanco.
    CriaBanco(banco(), false);
    // CUPS must run before the children start, since iniciaFilho hands mCups to them in
    // CUPS_SERVER.
    iniciaCups();
    preparaBanco();
    // The web port must be chosen before escreveConfig, which writes it as [WEB] PORTA.
    mPortaWeb = portaLivre();
    escreveConfig();
    // Reserve of 10 s and scan of 2 s, against the agent's defaults of 60 and 30, so interrupted
    // tickets are reprinted within a short run.
    mAgente = iniciaFilho(mOpcoes.agenteProducao,
                          {QStringLiteral("--reserva"), QStringLiteral("10"),
                           QStringLiteral("--varredura"), QStringLiteral("2"),
                           QStringLiteral("--nome"), QStringLiteral("simulador")},
                          QStringLiteral("producao"));
    mWeb = iniciaFilho(mOpcoes.servicoWeb, {}, QStringLiteral("web"));
    const QDeadlineTimer prazo(kEsperaFilhoMs);
    // Polls every 50 ms for up to 15 s, and gives up at once if the web service has already
    // exited.
    while (!aceita(mPortaWeb)) {
        if (prazo.hasExpired() || mWeb->state() == QProcess::NotRunning) {
            throw std::runtime_error("AmbienteFalhas: o serviço web não atendeu; veja " +
                                     arquivo(QStringLiteral("web.log")).toStdString());
        }
        QThread::msleep(50);
    }
}

// Children stop first, while the database and spooler they use still run; the spooler is stopped
// only if iniciaCups got as far as setting mCups; the server goes last.
AmbienteFalhas::~AmbienteFalhas() {
    paraFilho(mWeb);
    paraFilho(mAgente);
    if (!mCups.isEmpty()) {
        ExecutaComandoExterno(kScriptCups,
                              {QStringLiteral("para"), arquivo(QStringLiteral("cups"))});
    }
    mServidor.reset();
}

QString AmbienteFalhas::arquivo(const QString& nome) const {
    return QDir(mOpcoes.pasta).filePath(nome);
}

// The server's fixed administrator credentials; escreveConfig copies them into config.ini.
fb::ParametrosConexao AmbienteFalhas::banco() const {
    return {mServidor->banco(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
}

QString AmbienteFalhas::web() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(mPortaWeb);
}

// Both queues share one spooler and one port: the first sector's command starts cupsd with its
// queue ("inicia"), the second only adds a queue ("fila").
void AmbienteFalhas::iniciaCups() {
    const QString porta = QString::number(portaLivre());
    const QString pasta = arquivo(QStringLiteral("cups"));
    QDir().mkpath(pasta);
    for (const Setor& s : kSetores) {
        const QString fila = QLatin1String(s.fila);
        const QString captura =
            arquivo(QStringLiteral("capturas/%1.prn").arg(QLatin1String(s.nome)));
        ExigeComandoExterno(
            kScriptCups, {mCapturas.isEmpty() ? QStringLiteral("inicia") : QStringLiteral("fila"),
                          pasta, porta, fila, captura});
        // Set after the first command succeeds, so if that command throws mCups stays empty and
        // the destructor does not try to stop a spooler.
        mCups = QStringLiteral("127.0.0.1:") + porta;
        mCapturas.insert(fila, captura);
    }
}

// All rows go in one transaction committed at the end.
void AmbienteFalhas::preparaBanco() const {
    fb::Conexao conexao(banco());
    conexao.abre();
    fb::Transacao t(conexao);
    executa(t,
            QStringLiteral("insert into empresa (id, razao_social, crt, cod_assin, perfil_pafecf) "
                           "values (1, :pNome, 1, 0, 'N')"),
            {{QStringLiteral("pNome"), QStringLiteral("RESTAURANTE SIMULADO")}});
    executa(t,
            QStringLiteral("insert into usuarios (id, usuario, senha, ativo, tipo_usuario, "
                           "id_perfil) values (1, :pNome, :pSenha, 'T', 0, 0)"),
            {{QStringLiteral("pNome"), QLatin1String(kUsuarioWeb)},
             {QStringLiteral("pSenha"),
              CriptografaTexto(QLatin1String(kSenhaWeb), AjustesSistema().chaveSenha)}});
    for (const Setor& s : kSetores) {
        executa(t,
                QStringLiteral("insert into grupo (id, descricao, ativo, ativo_venda) "
                               "values (:pID, :pNome, 'T', 'T')"),
                {{QStringLiteral("pID"), s.id}, {QStringLiteral("pNome"), QLatin1String(s.nome)}});
        executa(t,
                QStringLiteral("insert into producao_setor (id, nome, impressora) "
                               "values (:pID, :pNome, :pFila)"),
                {{QStringLiteral("pID"), s.id},
                 {QStringLiteral("pNome"), QLatin1String(s.nome)},
                 {QStringLiteral("pFila"), QLatin1String(s.fila)}});
        // The one value under pID fills both columns, linking group n to sector n.
        executa(t,
                QStringLiteral("insert into producao_setor_grupo (id_grupo, id_setor) "
                               "values (:pID, :pID)"),
                {{QStringLiteral("pID"), s.id}});
    }
    // Every product gets the same NCM code and unit "UN".
    for (const Produto& p : kProdutos) {
        executa(t,
                QStringLiteral("insert into produtos (id, descricao, grupo, unidade, preco_venda, "
                               "ativo, codigo_ncm, edita_desc_ped, bens_consumo, prod_componente, "
                               "a_granel, item_a_compor, tipoprod) values (:pID, :pDescricao, "
                               ":pGrupo, 'UN', :pPreco, 'T', '09012100', 'N', 'N', 'N', :pGranel, "
                               ":pCompor, :pTipo)"),
                {{QStringLiteral("pID"), p.id},
                 {QStringLiteral("pDescricao"), QLatin1String(p.descricao)},
                 {QStringLiteral("pGrupo"), p.setor},
                 {QStringLiteral("pPreco"), p.preco},
                 {QStringLiteral("pGranel"), QLatin1String(p.aGranel)},
                 {QStringLiteral("pCompor"), QLatin1String(p.compor)},
                 {QStringLiteral("pTipo"), p.tipo}});
    }
    t.commit();
}

// Written into the "programa" folder, which each child receives as CONTROLE_MESAS_PASTA.
void AmbienteFalhas::escreveConfig() const {
    QFile config(arquivo(QStringLiteral("programa/config.ini")));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error(("AmbienteFalhas: " + config.errorString()).toStdString());
    }
    const fb::ParametrosConexao b = banco();
    // [DADOS] carries the keys the production agent reads with bancoDoConfig; [WEB] PORTA is
    // mPortaWeb, the same port web() and the constructor's wait use.
    config.write(QStringLiteral("[DADOS]\nPATH=%1\nUSUARIO=%2\nSENHA=%3\n\n"
                                "[WEB]\nATIVO=S\nENDERECO=127.0.0.1\nPORTA=%4\n")
                     .arg(b.banco, b.usuario, b.senha)
                     .arg(mPortaWeb)
                     .toUtf8());
}

// Both outputs of a child append to one log, "<nome>.log" in the run's folder, and stdin is the
// null device.
std::unique_ptr<QProcess> AmbienteFalhas::iniciaFilho(const QString& programa,
                                                      const QStringList& argumentos,
                                                      const QString& nome) const {
    auto filho = std::make_unique<QProcess>();
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("CONTROLE_MESAS_PASTA"), arquivo(QStringLiteral("programa")));
    amb.insert(QStringLiteral("CUPS_SERVER"), mCups);
    filho->setProcessEnvironment(amb);
    filho->setStandardInputFile(QProcess::nullDevice());
    filho->setStandardOutputFile(arquivo(nome + QStringLiteral(".log")), QIODevice::Append);
    filho->setStandardErrorFile(arquivo(nome + QStringLiteral(".log")), QIODevice::Append);
    // Runs in the child between fork and exec: if the simulator dies, the system kills the child
    // too.
    filho->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    filho->start(programa, argumentos);
    if (!filho->waitForStarted(kEsperaFilhoMs)) {
        throw std::runtime_error(QStringLiteral("AmbienteFalhas: %1: %2")
                                     .arg(programa, filho->errorString())
                                     .toStdString());
    }
    return filho;
}

// SIGTERM first, up to 15 s to exit, then SIGKILL with up to 5 s more; a null pointer is accepted,
// and the pointer is always reset.
void AmbienteFalhas::paraFilho(std::unique_ptr<QProcess>& filho) const {
    if (filho == nullptr) {
        return;
    }
    if (filho->state() != QProcess::NotRunning) {
        filho->terminate();
        if (!filho->waitForFinished(kEsperaFilhoMs)) {
            filho->kill();
            filho->waitForFinished(5000);
        }
    }
    filho.reset();
}

void AmbienteFalhas::paraFila(const QString& fila) const {
    // The printer turns slow for the jobs it starts now (half a ticket, a pause, the rest), and
    // the queue is stopped as soon as one is halfway (up to 2 s later): the spooler puts the job
    // back to wait and would send it again from its start, so the agent has to notice and print it
    // again as a reprint.
    const QString captura = mCapturas.value(fila);
    // A leftover ".meio" from an earlier stop is removed so it cannot end the wait below at once.
    const QString meio = captura + QStringLiteral(".meio");
    QFile::remove(meio);
    QFile lenta(captura + QStringLiteral(".lenta"));
    if (lenta.open(QIODevice::WriteOnly)) {
        lenta.write("1");
        lenta.close();
    }
    // If no job reaches its middle within 2 s, the queue is disabled anyway, with no job cut in
    // half.
    const QDeadlineTimer prazo(kEsperaImpressaoMs);
    while (!prazo.hasExpired() && !QFile::exists(meio)) {
        QThread::msleep(10);
    }
    ExigeComandoExterno(kCupsDisable, {QStringLiteral("-h"), mCups, fila});
    // The slow marker is removed only after the stop, so jobs printed after retomaFila run at full
    // speed.
    QFile::remove(lenta.fileName());
    QFile::remove(meio);
}

void AmbienteFalhas::retomaFila(const QString& fila) const {
    ExigeComandoExterno(kCupsEnable, {QStringLiteral("-h"), mCups, fila});
}

// lpstat -o lists the jobs still waiting; a failed lpstat counts as not empty.
bool AmbienteFalhas::filasVazias() const {
    const ResultadoComando r =
        ExecutaComandoExterno(kLpstat, {QStringLiteral("-h"), mCups, QStringLiteral("-o")});
    return r.ok() && r.saida.isEmpty();
}

QStringList AmbienteFalhas::filhosParados() const {
    QStringList parados;
    const std::array<std::pair<const char*, QProcess*>, 2> filhos{
        {{"controle-mesas-producao", mAgente.get()}, {"controle-mesas-web", mWeb.get()}}};
    for (const auto& [nome, p] : filhos) {
        // waitForFinished(0) lets QProcess take note of a child that has already exited, so its
        // exit code can be reported.
        if (p != nullptr && (p->waitForFinished(0) || p->state() == QProcess::NotRunning)) {
            parados << QStringLiteral("%1 terminou (código %2)")
                           .arg(QLatin1String(nome))
                           .arg(p->exitCode());
        }
    }
    return parados;
}

QJsonObject AmbienteFalhas::descricao(quint64 semente) const {
    QJsonObject capturas;
    for (const Setor& s : kSetores) {
        capturas.insert(QLatin1String(s.nome), captura(QLatin1String(s.fila)));
    }
    // The seed goes in as a string: a JSON number is a double, and a quint64 above 2^53 would lose
    // digits.
    return {{QStringLiteral("semente"), QString::number(semente)},
            {QStringLiteral("banco"), mServidor->banco()},
            {QStringLiteral("capturas"), capturas},
            {QStringLiteral("web"), web()}};
}
